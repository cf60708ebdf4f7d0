/*
 * Works the file list screen with scripted keys and clicks, then looks at the files on disk to see
 * what was copied, moved or deleted. A test queues its marks, commands, answers and screen checks
 * in the order the user would meet them; Run adds the closing Esc and only then opens the screen,
 * so nothing happens before it. Marks are set by place in the list, which ties the tests to the
 * set of files made in SetUp.
 */
#include "shell/directory_utilities.h"

#include <sys/stat.h>

#include <fstream>
#include <sstream>

#include "screen_fixture.h"

namespace shell_test {
namespace {

constexpr const char* kTopLine =
    " Directory Utilities: <Space>: Mark File  F3:Select All  F4:Clear All";
constexpr const char* kBottomLine =
    " Alt-C: Copy   Alt-D: Delete  Alt-M:Move  Ctrl-D: Chg Dir Tree  Esc: Done ";

// A file that cannot be opened gives an empty string, the same as an empty file, so tests that
// care whether a file is there ask Exists.
std::string Contents(const std::string& path) {
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// The list holds ../ dest/ it's "q".txt naïve.txt one.txt two words.txt
// x\xff.bin and the drives; hidden and system files are not listed. "dest"
// already holds a "two words.txt" of its own.
class UtilitiesTest : public ScreenTest {
 protected:
  void SetUp() override {
    ScreenTest::SetUp();
    MakeDir("dest");
    MakeFile("dest/two words.txt", "old");
    // The names try quotes, a blank, a letter outside ASCII and a byte that is not valid UTF-8.
    // Each file holds its own name, so a copy can be traced to its source. Adding a file here
    // shifts the places that Mark and entryRow count by.
    for (const char* f : {"it's \"q\".txt", "naïve.txt", "one.txt", "two words.txt", "x\xff.bin"})
      MakeFile(f, std::string("data of ") + f);
    MakeFile(".hidden");
    ASSERT_EQ(::mkfifo(at("pipe").c_str(), 0644), 0);
  }
  // The name column of the list row of entry i.
  std::string entryRow(int i) { return row(4 + i, 10, 40); }
  // Marks entries by their places in the list (1-based after "../").
  void Mark(std::initializer_list<int> entries) {
    // Home puts the bar on "../", place 0, and from there it only moves down, so the places must
    // be given in rising order. Mark({4, 5}) sends four Downs, Space, one Down, Space. A smaller
    // number after a larger one would send no Down and toggle the same entry again.
    term.keys({terminal::kbHome});
    int at = 0;
    for (int e : entries) {
      for (; at < e; ++at) term.keys({terminal::kbDown});
      term.keys({terminal::kbSpace});
    }
  }
  void ExpectNoMarks() {
    term.then([&] {
      for (int i = 0; i < 8; ++i) EXPECT_NE(entryRow(i)[0], '<') << entryRow(i);
    });
  }
  void Answer(const std::string& text) {
    term.type(text);
    term.keys({terminal::kbEnter});
  }
  // Must come after everything else is queued, because the screen returns only once Esc has been
  // read. The check for a finished script catches keys or screen checks that were never reached.
  void Run() {
    term.keys({terminal::kbEsc});
    shell::DirectoryUtilities("*.*");
    EXPECT_TRUE(term.scriptDone());
  }
};

TEST_F(UtilitiesTest, ShowsTheListWithItsLinesFrameAndHeader) {
  term.then([&] {
    EXPECT_EQ(row(1, 1, 69), kTopLine);
    EXPECT_EQ(row(25, 1, 74), kBottomLine);
    EXPECT_EQ(screen().at(9, 3).ch, U'╔');
    EXPECT_EQ(screen().at(71, 16).ch, U'╝');
    EXPECT_NE(row(3, 10, 70).find(" " + root() + "/*.* "), std::string::npos) << row(3);
    EXPECT_EQ(entryRow(0), " ../                           ");
    EXPECT_EQ(entryRow(1), " dest/                         ");
    EXPECT_EQ(entryRow(5), " two words.txt                 ");
    EXPECT_EQ(entryRow(7), " [-C-]                         ");
    // List rows start at screen row 4, so row 6 is entry 2, the first file, and column 12 lies
    // within its name.
    EXPECT_EQ(screen().at(12, 6).attr, 0x70);  // a file, grey set
  });
  Run();
}

TEST_F(UtilitiesTest, CopiesMarkedFilesAskingBeforeOverwriting) {
  Mark({4, 5});
  // The bar still stands on entry 5, so the first Enter takes its mark away and the second puts it
  // back; both files are copied.
  term.keys({terminal::kbEnter, terminal::kbEnter});  // Enter toggles the mark as Space does
  term.keys({terminal::kbAltC});
  term.then([&] { EXPECT_TRUE(Shows(" Copy to Dir: ")) << Everything(); });
  Answer("dest");
  term.then([&] {
    EXPECT_TRUE(Shows("File Exists, Overwrite? <Y/N>:")) << Everything();
    EXPECT_TRUE(Shows("│    COPYIN│")) << Everything();  // the notice, under the question
  });
  // One answer is enough for two files: "dest" holds only "two words.txt", so one.txt is copied
  // without a question.
  Answer("y");
  ExpectNoMarks();
  Run();
  EXPECT_EQ(Contents(at("dest/one.txt")), "data of one.txt");
  EXPECT_EQ(Contents(at("dest/two words.txt")), "data of two words.txt");
  EXPECT_TRUE(Exists(at("one.txt")));
}

TEST_F(UtilitiesTest, TheNoticeNamesTheFilesInTheirOwnSpelling) {
  MakeDir("Mixed Case");
  MakeFile("Mixed Case/one.txt", "old");
  Mark({4});
  term.keys({terminal::kbAltC});
  Answer("Mixed Case");
  term.then([&] { EXPECT_TRUE(Shows("Mixed Case/ ")) << Everything(); });  // beside the question
  Answer("n");
  Run();
}

TEST_F(UtilitiesTest, CopyAnsweredNoKeepsTheExistingFile) {
  Mark({5});
  term.keys({terminal::kbAltC});
  Answer(root() + "//dest");  // a doubled separator is cleaned away
  Answer("n");
  ExpectNoMarks();
  Run();
  EXPECT_EQ(Contents(at("dest/two words.txt")), "old");
}

TEST_F(UtilitiesTest, MovesMarkedFilesAndKeepsAFileWhoseCopyWasRefused) {
  Mark({2, 4, 5, 6});
  term.keys({terminal::kbAltM});
  term.then([&] { EXPECT_TRUE(Shows(" Move to Dir: ")) << Everything(); });
  Answer("dest");
  Answer("n");  // "two words.txt" exists there
  ExpectMessage("COPY ERROR: FILE NOT DELETED", "File Error");
  ExpectNoMarks();
  Run();
  // x\xff.bin comes after the refused file in the list, so its move shows that one refusal does
  // not end the run.
  for (const char* moved : {"it's \"q\".txt", "one.txt", "x\xff.bin"}) {
    EXPECT_FALSE(Exists(at(moved))) << moved;
    EXPECT_EQ(Contents(at(std::string("dest/") + moved)), std::string("data of ") + moved);
  }
  EXPECT_EQ(Contents(at("two words.txt")), "data of two words.txt");
  EXPECT_EQ(Contents(at("dest/two words.txt")), "old");
}

TEST_F(UtilitiesTest, AMoveIntoItsOwnDirectoryKeepsTheFile) {
  Mark({4});
  term.keys({terminal::kbAltM});
  Answer(".");
  // Agreeing must not cost the file its contents: the copy onto itself fails, and since a move
  // deletes the source only after a good copy, the second message follows and the file stays.
  Answer("y");  // "File Exists, Overwrite?": it is the file itself
  ExpectMessage("ERROR COPYING FILE...", " FILE ERROR ");
  ExpectMessage("COPY ERROR: FILE NOT DELETED", "File Error");
  Run();
  EXPECT_EQ(Contents(at("one.txt")), "data of one.txt");
}

TEST_F(UtilitiesTest, AnInvalidDestinationMovesAndCopiesNothing) {
  struct Case {
    terminal::Key key;
    const char* title;
  };
  // The two commands title the same message differently, the copy's with a blank on either side.
  for (const Case& c :
       {Case{terminal::kbAltC, " Selection Error "}, Case{terminal::kbAltM, "Selection Error"}}) {
    Mark({4});
    term.keys({c.key});
    Answer("missing");
    ExpectMessage("NOT A VALID DIRECTORY", c.title);
    ExpectNoMarks();
    // Marking again works only because the failed command cleared the mark; Space on a marked
    // entry would remove it.
    Mark({4});
    term.keys({c.key, terminal::kbEsc});  // an empty answer names no directory either
    ExpectMessage("NOT A VALID DIRECTORY", c.title);
    Run();
    EXPECT_TRUE(Exists(at("one.txt")));
    EXPECT_FALSE(Exists(at("missing")));
  }
}

TEST_F(UtilitiesTest, DeletesAfterYesAndNothingAfterEsc) {
  Mark({2, 3});
  term.keys({terminal::kbAltD});
  term.then([&] { EXPECT_TRUE(Shows(" Deleting File(s), Continue? <Y/N>:")) << Everything(); });
  term.keys({terminal::kbEsc});
  ExpectNoMarks();
  // The same places still fit, since Esc deleted nothing.
  Mark({2, 3, 6});
  term.keys({terminal::kbAltD});
  Answer("Y");
  ExpectNoMarks();
  // With entries 2 and 3 gone, one.txt has moved up from place 4 to place 2.
  term.then([&] { EXPECT_EQ(entryRow(2), " one.txt                       "); });
  Run();
  EXPECT_FALSE(Exists(at("it's \"q\".txt")));
  EXPECT_FALSE(Exists(at("naïve.txt")));
  EXPECT_FALSE(Exists(at("x\xff.bin")));
  EXPECT_TRUE(Exists(at("one.txt")));
}

TEST_F(UtilitiesTest, MarkAllAndClearAll) {
  term.keys({terminal::kbF3});
  term.then([&] {
    EXPECT_EQ(entryRow(1)[0], ' ');  // a directory takes no mark
    for (int i = 2; i <= 6; ++i) EXPECT_EQ(entryRow(i)[0], '<') << i;
  });
  term.keys({terminal::kbF4});
  ExpectNoMarks();
  Run();
}

TEST_F(UtilitiesTest, ARightClickOrACtrlClickMarksAFileAndAgainUnmarksIt) {
  terminal::Key ctrlClick = terminal::Click(12, 8);  // one.txt
  ctrlClick.mouse.ctrl = true;
  // Rows 7 and 8 are entries 3 and 4. The right click leaves naïve.txt marked, while the two Ctrl
  // clicks on one.txt cancel out.
  term.keys({terminal::Click(12, 7, terminal::MouseEvent::Button::Right), ctrlClick, ctrlClick});
  term.then([&] {
    EXPECT_EQ(entryRow(3)[0], '<');
    EXPECT_EQ(entryRow(4)[0], ' ');
  });
  Run();
}

TEST_F(UtilitiesTest, KeepsLongNamesWhole) {
  MakeDir("a-directory-name-longer-than-eight");
  // At 40 characters the name is wider than the 31 columns read by entryRow, so the copy has to
  // work from the full name and not from what the row can show.
  MakeFile("a-file-name-longer-than-eight.characters", "long");
  term.keys({terminal::kbF3, terminal::kbAltC});
  Answer("a-directory-name-longer-than-eight");
  Run();
  EXPECT_EQ(
      Contents(at("a-directory-name-longer-than-eight/a-file-name-longer-than-eight.characters")),
      "long");
  // Each run of separators shrinks to one, and a single one at the end is kept.
  EXPECT_EQ(shell::CleanDestination("/a//b///c/"), "/a/b/c/");
  EXPECT_EQ(shell::CleanDestination("rel//x"), "rel/x");
}

TEST_F(UtilitiesTest, CtrlDMovesTheListAsideAndListsEverythingAfter) {
  term.keys({terminal::kbCtrlD});
  term.then([&] {
    EXPECT_EQ(row(1, 1, 34), " Change Directory: Enter to Select");
    // The list's frame shrinks to columns 1 to 46, which leaves room for the tree from column 49.
    EXPECT_EQ(screen().at(1, 2).ch, U'╔');
    EXPECT_EQ(screen().at(46, 21).ch, U'╝');
    EXPECT_EQ(screen().at(49, 2).ch, U'╒');
  });
  term.keys({terminal::kbEsc});
  ExpectMessage("ERROR SELECTING DIRECTORY", "Error");
  term.then([&] {
    EXPECT_EQ(screen().at(9, 3).ch, U'╔');
    EXPECT_EQ(screen().at(71, 16).ch, U'╝');
    EXPECT_EQ(row(1, 1, 69), kTopLine);
    EXPECT_EQ(row(25, 1, 74), kBottomLine);
    EXPECT_TRUE(Shows(" .hidden ")) << Everything();
    EXPECT_TRUE(Shows(" pipe ")) << Everything();
  });
  Run();
  EXPECT_EQ(os::CurrentDirectory(), root());
}

}  // namespace
}  // namespace shell_test
