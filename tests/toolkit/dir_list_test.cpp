/*
 * Drives a directory list over a scratch directory through a headless terminal and checks its
 * entries, its marks, its reports and the cells it draws. A test makes its files, reads the
 * directory into the list, then queues keys, clicks and callbacks, which process() works through
 * in order until the list reports a pick, a command or a cancel. Screen checks sit in queued
 * callbacks, so they see the list as the input before them left it. Checks after the run look at
 * the list object itself. The fixture's console, list and scratch directory are made anew for each
 * test.
 */
#include "toolkit/dir_list.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <climits>
#include <string>
#include <vector>

#include "os/drives.h"
#include "terminal/console.h"
#include "terminal/headless_backend.h"
#include "tests/os/scratch_tree.h"

namespace toolkit {
namespace {

// A command with no meaning to the list itself, so pressing its key must end process() and hand it
// to the caller.
constexpr terminal::Command kOwnersKey = terminal::UserCommand(1);

// The first attribute differs between the five item roles, so a single cell tells how its entry
// was drawn: 0x1E a file, 0x1B a directory, 0x1F a marked entry, 0x3F the focused one, 0x3E one
// both focused and marked.
ComponentLook ListLook() {
  screen::ColourSet set;
  set[screen::Role::Frame] = {0x13, 0x07};
  set[screen::Role::Title] = {0x3F, 0x70};
  set[screen::Role::ListItem] = {0x1E, 0x07};
  set[screen::Role::SelectedItem] = {0x3F, 0x70};
  set[screen::Role::MarkedItem] = {0x1F, 0x0F};
  set[screen::Role::SelectedMarkedItem] = {0x3E, 0x78};
  set[screen::Role::DirectoryItem] = {0x1B, 0x0F};
  return {set, kSingleFrame, false, ""};
}

// A list over the interior columns 2 to 38, rows 4 to 22, of a scratch
// directory.
class DirListTest : public os_test::ScratchTree {
 protected:
  const screen::Screen& screen() { return terminal::TheConsole().screen(); }
  // The name column of a row: the mark cell, the name and the closing mark.
  std::string nameColumn(int row) { return screen().rowText(row, 2, 24); }
  // In list order, with the parent entry first and the drives last. Tests that compare whole lists
  // cut the drives off, as their number depends on the machine.
  std::vector<std::string> names() {
    std::vector<std::string> out;
    for (size_t i = 0; i < list.count(); ++i) out.push_back(list.entry(i).file.name);
    return out;
  }
  // A failed ASSERT_TRUE returns from this helper only; the calling test is marked as failed but
  // runs on.
  void read(const std::string& mask = "*.*", uint8_t filter = os::kAnyFile) {
    ASSERT_TRUE(list.read(root(), mask, filter));
  }
  // The keys go behind whatever the test has queued already with term.keys, term.type or
  // term.then. The last one has to make the list report, which is why so many runs end in Esc.
  PickReport run(std::initializer_list<terminal::Key> keys) {
    term.keys(keys);
    return list.process();
  }
  // The drives come last, one entry each.
  size_t driveCount() { return os::Drives().size(); }

  // The order of these three matters: the scope refers to the backend and the list is built with
  // the console in place. Destruction runs the other way, so the list goes first and the backend
  // last.
  terminal::HeadlessBackend term;
  terminal::ConsoleScope scope{term};
  DirList list{screen::Rect{2, 4, 38, 22}, ListLook()};
};

// Names sort without regard to case: in byte order "B.TXT" would come before "a.txt".
TEST_F(DirListTest, ShowsParentDirectoriesFilesAndDrivesInThatOrder) {
  for (const char* d : {"beta", "Alpha"}) MakeDir(d);
  for (const char* f : {"c.dat", "B.TXT", "a.txt"}) MakeFile(f);
  read();
  term.then([&] {
    EXPECT_EQ(nameColumn(4), " ../                   ");
    EXPECT_EQ(nameColumn(5), " Alpha/                ");
    EXPECT_EQ(nameColumn(6), " beta/                 ");
    EXPECT_EQ(nameColumn(7), " a.txt                 ");
    EXPECT_EQ(nameColumn(8), " B.TXT                 ");
    EXPECT_EQ(nameColumn(9), " c.dat                 ");
    EXPECT_EQ(nameColumn(10), " [-C-]                 ");
    EXPECT_EQ(screen().at(2, 4).attr, 0x3F);  // the focused entry
    EXPECT_EQ(screen().at(2, 5).attr, 0x1B);  // directories
    EXPECT_EQ(screen().at(2, 7).attr, 0x1E);  // files
  });
  run({terminal::kbEsc});
  // The parent, two directories and three files make 6, so entry 6 is the first drive.
  EXPECT_EQ(list.count(), 6 + driveCount());
  EXPECT_EQ(list.entry(0).kind, DirList::Kind::Parent);
  EXPECT_EQ(list.entry(6).kind, DirList::Kind::Drive);
  EXPECT_EQ(list.entry(6).drive, 'C');
}

TEST_F(DirListTest, KeepsEverySpellingInNamesAndFullPaths) {
  const std::vector<std::string> odd = {"it's \"x\".txt", "naïve Größe", "with  blanks ",
                                        "bad\xff\xfe.bin"};
  for (const std::string& n : odd) MakeFile(n);
  read();
  std::vector<std::string> files;
  for (size_t i = 0; i < list.count(); ++i)
    if (list.entry(i).kind == DirList::Kind::File) {
      files.push_back(list.entry(i).file.name);
      EXPECT_EQ(list.fullPath(i), at(list.entry(i).file.name));
    }
  // The list has its own order, so both sides are put into byte order before they are compared.
  std::vector<std::string> sorted = odd;
  std::sort(sorted.begin(), sorted.end());
  std::sort(files.begin(), files.end());
  EXPECT_EQ(files, sorted);
  term.then([&] {
    std::string shown;
    // Row 4 holds "../", so the four files are on rows 5 to 8. The bytes FFh and FEh, which are
    // not UTF-8, show as their PC characters, a no-break space and a small square.
    for (int y = 5; y <= 8; ++y) shown += nameColumn(y) + "|";
    EXPECT_NE(shown.find(" bad\u00A0■.bin "), std::string::npos) << shown;
    EXPECT_NE(shown.find(" naïve Größe "), std::string::npos) << shown;
  });
  run({terminal::kbEsc});
}

TEST_F(DirListTest, MaskMatchesFilesWhateverTheCaseAndKeepsDirectories) {
  MakeDir("sub.dir");
  // "zfg" has no dot, so the mask leaves it out along with "three.txt", while "sub.dir" stays
  // although it does not match.
  for (const char* f : {"one.zfg", "TWO.ZFG", "three.txt", "zfg"}) MakeFile(f);
  read("*.ZFG");
  const size_t drives = driveCount();
  std::vector<std::string> shown = names();
  shown.resize(shown.size() - drives);
  EXPECT_EQ(shown, (std::vector<std::string>{"..", "sub.dir", "one.zfg", "TWO.ZFG"}));
}

TEST_F(DirListTest, AttributeFilterLeavesOutHiddenAndSystemEntries) {
  MakeFile("plain");
  MakeFile(".hidden");
  MakeDir(".git");
  MakeDir("dir");
  ASSERT_EQ(::mkfifo(at("pipe").c_str(), 0644), 0);
  struct Case {
    uint8_t filter;
    std::vector<std::string> names;
  };
  // The parent entry and plain files pass every filter here, even 0. Directories need kDirectory,
  // and the dot names and the pipe appear only with kAnyFile.
  const Case cases[] = {
      {os::kDirectory, {"..", "dir", "plain"}},
      {os::kAnyFile, {"..", ".git", "dir", ".hidden", "pipe", "plain"}},
      {0, {"..", "plain"}},
  };
  for (const Case& c : cases) {
    read("*.*", c.filter);
    std::vector<std::string> shown = names();
    shown.resize(shown.size() - driveCount());
    EXPECT_EQ(shown, c.names) << "filter " << int(c.filter);
  }
}

TEST_F(DirListTest, MarksFilesOnlyAndGivesThemBackInListOrder) {
  MakeDir("dir");
  for (const char* f : {"a", "b", "c"}) MakeFile(f);
  read();
  // ../ dir/ a b c [-C-]...: c first, then a; b on and off; the directory
  // and a drive take no mark.
  term.keys({terminal::kbDown, terminal::kbSpace, terminal::kbDown, terminal::kbDown,
             terminal::kbDown, terminal::kbSpace, terminal::kbUp, terminal::kbUp, terminal::kbSpace,
             terminal::kbDown, terminal::kbSpace, terminal::kbSpace, terminal::kbEnd,
             terminal::kbSpace});
  term.then([&] {
    EXPECT_EQ(nameColumn(6), "<a>                    ");
    EXPECT_EQ(nameColumn(7), " b                     ");
    EXPECT_EQ(nameColumn(8), "<c>                    ");
    // Column 3 is the first letter of the name, after the mark cell. The focus is on the drive by
    // now, so "a" has the plain marked colour.
    EXPECT_EQ(screen().at(3, 6).attr, 0x1F);
  });
  run({terminal::kbEsc});
  EXPECT_EQ(list.markedEntries(), (std::vector<size_t>{2, 4}));
  EXPECT_EQ(list.fullPath(2), at("a"));

  list.markAll();
  EXPECT_EQ(list.markedEntries(), (std::vector<size_t>{2, 3, 4}));
  list.unmarkAll();
  EXPECT_TRUE(list.markedEntries().empty());
  // Entry 1 is the directory, so a mark set by the program is ignored just as one from the
  // keyboard is.
  list.setMarked(1, true);
  EXPECT_TRUE(list.markedEntries().empty());
  list.toggleMark(3);
  ASSERT_TRUE(list.reread());
  EXPECT_TRUE(list.markedEntries().empty());  // marks go with the old contents
}

TEST_F(DirListTest, TypingFindsAnEntryAndSpaceStillMarks) {
  MakeDir("bin");
  for (const char* f : {"alpha", "beta two", "Beta"}) MakeFile(f);
  read();
  // ../ bin/ alpha Beta beta two [-C-]...: "be" goes past the directory;
  // Space marks, also in the middle of a text, which then starts anew.
  term.type("be");
  term.then([&] { EXPECT_EQ(list.focused(), 3u); });
  term.type("ta");
  term.keys({terminal::kbSpace});
  term.type("b");
  // "beta" kept the focus on entry 3. After Space, "b" starts a new text and moves on to the next
  // match, "beta two", entry 4.
  term.then([&] { EXPECT_EQ(list.focused(), 4u); });
  run({terminal::kbEsc});
  EXPECT_EQ(list.markedEntries(), std::vector<size_t>{3});
  EXPECT_EQ(term.bells(), 0);
}

TEST_F(DirListTest, EnterMovesIntoDirectoriesUpAndToDrives) {
  MakeDir("sub");
  MakeFile("sub/inner");
  MakeFile("file");
  read();
  // Going into a directory does not end the run. The focus starts on "../" there, so one Down
  // reaches "inner", and choosing that file gives the report.
  const auto report =
      run({terminal::kbDown, terminal::kbEnter, terminal::kbDown, terminal::kbEnter});
  ASSERT_EQ(report.kind, PickReport::Kind::Select);
  EXPECT_EQ(list.directory(), at("sub"));
  EXPECT_EQ(list.entry(report.index).file.name, "inner");
  // Up again: the directory left has the focus.
  run({terminal::kbHome, terminal::kbEnter, terminal::kbEsc});
  EXPECT_EQ(list.directory(), root());
  EXPECT_EQ(list.entry(list.focused()).file.name, "sub");
  // A drive entry leads to that drive's current directory.
  ASSERT_EQ(::chdir(at("sub").c_str()), 0);
  // The first drive is C, whose current directory is the working directory just set with chdir.
  list.setFocused(list.count() - driveCount());
  run({terminal::kbEnter, terminal::kbEsc});
  EXPECT_EQ(list.directory(), at("sub"));
}

// Rows from 4: ../, sub/, a, b.
TEST_F(DirListTest, ARightClickMarksAsSpaceDoesAndClicksChooseAsEnterDoes) {
  MakeDir("sub");
  MakeFile("sub/inner");
  for (const char* f : {"a", "b"}) MakeFile(f);
  read();
  terminal::Key ctrlClick = terminal::Click(3, 6);
  ctrlClick.mouse.ctrl = true;
  const terminal::Key rightOnB = terminal::Click(3, 7, terminal::MouseEvent::Button::Right);
  // The clicks mark "b", mark "a", do nothing on the directory and take the mark off "b" again.
  // The focus follows the last click to entry 3.
  term.keys(
      {rightOnB, ctrlClick, terminal::Click(3, 5, terminal::MouseEvent::Button::Right), rightOnB});
  term.then([&] {
    EXPECT_EQ(list.markedEntries(), std::vector<size_t>{2});
    EXPECT_EQ(list.focused(), 3u);
  });
  // A double click goes into the directory once; in it, a click focuses
  // "inner" and a click on it again chooses it.
  const PickReport report = run({terminal::Click(3, 5), terminal::SecondClick(3, 5),
                                 terminal::Click(3, 5), terminal::Click(3, 5)});
  EXPECT_EQ(list.directory(), at("sub"));
  ASSERT_EQ(report.kind, PickReport::Kind::Select);
  EXPECT_EQ(list.entry(report.index).file.name, "inner");
}

TEST_F(DirListTest, OwnersKeysAndHelpAreHandedOn) {
  MakeFile("file");
  read();
  list.keyMap().bind(terminal::kbF2, kOwnersKey);
  std::vector<uint16_t> helped;
  list.keyMap().setHelpHook([&](terminal::ComponentKind kind, uint16_t index) {
    EXPECT_EQ(kind, terminal::ComponentKind::DirectoryList);
    helped.push_back(index);
  });
  list.setHelpIndex(3003);
  // F1 goes to the help hook and the run continues; F2 ends it, and the report names the entry
  // focused then, number 1 after one Down.
  const auto report = run({terminal::kbF1, terminal::kbDown, terminal::kbF2});
  EXPECT_EQ(report.kind, PickReport::Kind::Command);
  EXPECT_EQ(report.command, kOwnersKey);
  EXPECT_EQ(report.index, 1u);
  EXPECT_EQ(helped, std::vector<uint16_t>{3003});
  EXPECT_EQ(run({terminal::kbEsc}).kind, PickReport::Kind::Cancel);
}

TEST_F(DirListTest, HeaderShowsDirectoryAndMaskShortenedToFit) {
  read("*.TXT");
  term.then([&] {
    const std::string top = screen().rowText(3, 1, 39);
    const std::string expected = " " + root() + "/*.TXT ";
    EXPECT_NE(top.find(expected), std::string::npos) << top;
  });
  run({terminal::kbEsc});
  // Too long for the 39 columns of the frame: the front gives way to an ellipsis, while the last
  // directory and the mask stay whole.
  const std::string deep = "a-rather-long-directory-name/and-another-one-below-it";
  MakeDir("a-rather-long-directory-name");
  MakeDir(deep);
  ASSERT_TRUE(list.read(at(deep), "*.*", os::kAnyFile));
  term.then([&] {
    const std::string top = screen().rowText(3, 1, 39);
    EXPECT_TRUE(top.starts_with("┌ …")) << top;
    EXPECT_TRUE(top.ends_with("/and-another-one-below-it/*.* ┐")) << top;
  });
  run({terminal::kbEsc});
}

TEST_F(DirListTest, DetailsAreReadOnlyForTheRowsShown) {
  // File f100+i holds i bytes, so f101 on row 6 shows size 1 and f102 on row 7 shows 2.
  for (int i = 0; i < 40; ++i) MakeFile("f" + std::to_string(100 + i), std::string(size_t(i), 'x'));
  ASSERT_EQ(::chmod(at("f101").c_str(), 0444), 0);
  read();
  // Rows 4 to 22 show 19 entries, 0 to 18, so entry 19 is the first whose details must still be
  // unread.
  term.then([&] {
    EXPECT_EQ(screen().rowText(6, 25, 38), "         1 R  ");  // f101: one byte, read-only
    EXPECT_EQ(screen().rowText(7, 25, 38), "         2    ");
  });
  run({terminal::kbEsc});
  EXPECT_TRUE(list.entry(18).file.detailsKnown);   // on the last row shown
  EXPECT_FALSE(list.entry(19).file.detailsKnown);  // below the window
}

TEST_F(DirListTest, MovesAndResizesItsWindow) {
  MakeFile("file");
  read();
  list.draw();
  // This cell lies outside the first window, under the second and outside the third, so it must
  // come back once the list has moved on.
  const screen::Cell before = screen().at(60, 10);
  list.moveTo(screen::Rect{10, 4, 70, 15});
  EXPECT_EQ(list.interior(), (screen::Rect{10, 4, 70, 15}));
  list.moveTo(screen::Rect{2, 3, 45, 20});
  term.then([&] {
    EXPECT_EQ(screen().at(1, 2).ch, U'┌');
    EXPECT_EQ(screen().at(46, 21).ch, U'┘');
    EXPECT_EQ(screen().at(60, 10), before);  // the old place is as it was
    EXPECT_EQ(screen().at(71, 16), before);
  });
  run({terminal::kbEsc});
}

TEST_F(DirListTest, AnUnreadableDirectoryKeepsTheOldContents) {
  MakeFile("file");
  read();
  const size_t before = list.count();
  EXPECT_FALSE(list.read(at("missing"), "*.*", os::kAnyFile));
  EXPECT_EQ(list.count(), before);
  EXPECT_EQ(list.directory(), root());
}

// Enter on a directory the list cannot move into says why, where the
// owner listens (else the bell rings): one whose path passes the system's
// limit, and one this user may not read.
TEST_F(DirListTest, EnterOnADirectoryThatCannotBeListedSaysWhy) {
  // A directory whose path is just short enough, holding one that is not.
  MakeDir("deep");
  // Each link of the chain takes 201 bytes, a slash and 200 letters, so fewer than 201 bytes are
  // left. With 4055 bytes of room, 20 links use 4020 and leave 35, too few for the slash and 250
  // letters added below.
  const size_t room = size_t(PATH_MAX - 1) - at("deep").size();
  const std::string deep = MakeChain("deep", int(room / 201), std::string(200, 'd'));
  ASSERT_EQ(::chdir(deep.c_str()), 0);
  // Made by its relative name from inside the chain, since its full path would be over the limit.
  ASSERT_EQ(::mkdir(std::string(250, 'x').c_str(), 0755), 0);
  MakeDir("locked");
  ASSERT_EQ(::chmod(at("locked").c_str(), 0), 0);
  std::vector<std::string> said;
  list.setErrorHook([&](std::string_view message) { said.emplace_back(message); });
  ASSERT_TRUE(list.read(deep, "*.*", os::kAnyFile));
  EXPECT_EQ(run({terminal::kbDown, terminal::kbEnter, terminal::kbEsc}).kind,
            PickReport::Kind::Cancel);
  EXPECT_EQ(list.directory(), deep);
  // Root may read a directory of mode 0, so the permission error needs an ordinary user. The
  // change comes after the steps that set up the directories.
  ASSERT_TRUE(BecomeOrdinaryUser());
  read();
  term.type("locked");
  EXPECT_EQ(run({terminal::kbEnter, terminal::kbEsc}).kind, PickReport::Kind::Cancel);
  EXPECT_EQ(said, (std::vector<std::string>{"Folder Not Opened: Its Path Is Longer Than " +
                                                std::to_string(PATH_MAX - 1) + " Bytes",
                                            "Folder Not Opened: Permission denied"}));
  EXPECT_EQ(term.bells(), 0);
}

}  // namespace
}  // namespace toolkit
