/*
 * Drives the file selection screen with scripted keys and mouse events on a headless terminal,
 * then checks the rows it draws and the paths it leaves in the shell's state. Each test queues its
 * input and its checks first; nothing happens until SelectFiles runs and takes them in order, a
 * check running when the screen next waits for input. The script must therefore contain the Esc
 * that ends the screen, and the final paths are read after the call. The later fixture does the
 * same with a stub archiver, so that F9 can start real runs from the selections.
 */
#include "shell/select_files.h"

#include "run_fixture.h"
#include "screen_fixture.h"

namespace shell_test {
namespace {

// Both lines are exactly 76 columns long and are compared with columns 1 to 76, so a change of
// length also means changing those ranges.
constexpr const char* kTopLine =
    "Select Files to Archive: Press <Space> to Mark a File   CTRL-D:Chg Directory";
constexpr const char* kBottomLine =
    " F2:SELECT Marked Files  F3:Select ALL  F4:CLR All  F5:Start Over  Esc:Done ";

// The list holds ../ other/ a.txt b c.txt it's "q".txt naïve.txt x\xff.bin
// and the drives, in that order; "other" holds inner.txt.
class SelectFilesTest : public ScreenTest {
 protected:
  // The base fixture goes first because it makes the scratch directory current. The tests address
  // entries by position (0 is ../, 2 is a.txt, 6 is x\xff.bin, 7 the first drive), so a name added
  // here shifts the ones after it.
  void SetUp() override {
    ScreenTest::SetUp();
    MakeDir("other");
    MakeFile("other/inner.txt");
    // The names cover a space, both kinds of quote, a non-ASCII letter and a byte that is not
    // valid UTF-8. The dot after \xff matters: a hex digit there would be read as part of the
    // escape.
    for (const char* f : {"a.txt", "b c.txt", "it's \"q\".txt", "naïve.txt", "x\xff.bin"})
      MakeFile(f);
  }
  // A reference to the shell's own list, so after Run() it shows what the screen left behind.
  std::vector<std::string>& selected() { return shell::State().SelectedFiles; }
  // The name column of the directory list's row for entry i.
  std::string entryRow(int i) { return row(4 + i, 2, 24); }
  // The frame closes on row 23, so i runs from 0 to 18; entry 18 stands on row 22.
  std::string selectionRow(int i) { return row(4 + i, 41, 79); }
  // Adds the last Esc after whatever the test has queued. That Esc must reach the directory list,
  // so a script that ends in the selections or in a help box has to leave them first. The check at
  // the end catches a screen that closed early and left checks unrun.
  void Run() {
    term.keys({terminal::kbEsc});
    shell::SelectFiles("*.*");
    EXPECT_TRUE(term.scriptDone());
  }
};

TEST_F(SelectFilesTest, ShowsBothListsWithTheirLines) {
  term.then([&] {
    EXPECT_EQ(row(1, 1, 76), kTopLine);
    EXPECT_EQ(row(25, 1, 76), kBottomLine);
    // The two frames share rows 3 to 23: columns 1 to 39 for the directory list, 40 to 80 for the
    // selections.
    EXPECT_EQ(screen().at(1, 3).ch, U'╒');
    EXPECT_EQ(screen().at(39, 23).ch, U'╛');
    EXPECT_EQ(screen().at(40, 3).ch, U'╒');
    EXPECT_EQ(screen().at(80, 23).ch, U'╛');
    EXPECT_EQ(row(3, 41, 79), "════════ File Selections Made ═════════");
    EXPECT_EQ(entryRow(0), " ../                   ");
    EXPECT_EQ(entryRow(2), " a.txt                 ");
    EXPECT_EQ(entryRow(7), " [-C-]                 ");
    EXPECT_EQ(screen().at(2, 4).attr, 0x3F);   // focused entry, blue set
    EXPECT_EQ(screen().at(3, 6).attr, 0x1E);   // a file
    EXPECT_EQ(screen().at(41, 4).attr, 0x70);  // the selections, grey set
    EXPECT_EQ(selectionRow(0), std::string(39, ' '));
  });
  Run();
}

// The files are marked last, first, middle, so the expected order can only come from the list. Six
// Downs from ../ reach entry 6; after Home, three reach entry 3 and one more entry 4, where Enter
// marks a file just as Space does.
TEST_F(SelectFilesTest, F2AddsMarkedFilesInListOrderWithTheirSpelling) {
  // Mark x\xff.bin, then b c.txt, then it's "q".txt.
  term.keys({terminal::kbDown, terminal::kbDown, terminal::kbDown, terminal::kbDown,
             terminal::kbDown, terminal::kbDown, terminal::kbSpace});
  term.keys({terminal::kbHome, terminal::kbDown, terminal::kbDown, terminal::kbDown,
             terminal::kbSpace, terminal::kbDown, terminal::kbEnter});
  term.then([&] { EXPECT_EQ(entryRow(3), "<b c.txt>              "); });
  term.keys({terminal::kbF2});
  term.then([&] {
    // The padding counts bytes, so it fits only a path of one-byte characters that is no longer
    // than 39.
    EXPECT_EQ(selectionRow(0), at("b c.txt") + std::string(39 - at("b c.txt").size(), ' '));
    // The invalid byte is drawn as a no-break space, while the stored path checked below keeps the
    // byte itself, as the file could not be found otherwise.
    EXPECT_TRUE(selectionRow(2).starts_with(at("x\u00A0.bin"))) << selectionRow(2);
    EXPECT_EQ(entryRow(3), " b c.txt               ");  // the marks are gone
  });
  Run();
  EXPECT_EQ(selected(),
            (std::vector<std::string>{at("b c.txt"), at("it's \"q\".txt"), at("x\xff.bin")}));
}

// F2 clears the marks but leaves the focus on a.txt, so the second Space marks it again;
// duplicates are not filtered out.
TEST_F(SelectFilesTest, AFileAddedTwiceStandsTwice) {
  term.keys({terminal::kbDown, terminal::kbDown, terminal::kbSpace, terminal::kbF2,
             terminal::kbSpace, terminal::kbF2});
  Run();
  EXPECT_EQ(selected(), (std::vector<std::string>{at("a.txt"), at("a.txt")}));
}

TEST_F(SelectFilesTest, F2WithNothingMarkedAddsNothing) {
  term.keys({terminal::kbF2});
  term.then([&] { EXPECT_EQ(selectionRow(0), std::string(39, ' ')); });
  Run();
  EXPECT_TRUE(selected().empty());
}

// After F5 the mark on "b c.txt" must survive, which the following F2 proves by adding that file
// to the emptied list.
TEST_F(SelectFilesTest, F5EmptiesTheSelectionsAndKeepsTheMarksF4DoesTheOpposite) {
  term.keys({terminal::kbDown, terminal::kbDown, terminal::kbSpace, terminal::kbF2,
             terminal::kbDown, terminal::kbSpace, terminal::kbF5});
  term.then([&] {
    EXPECT_EQ(selectionRow(0), std::string(39, ' '));
    EXPECT_EQ(entryRow(3), "<b c.txt>              ");
  });
  term.keys({terminal::kbF2, terminal::kbF4});
  term.then([&] {
    EXPECT_TRUE(selectionRow(0).starts_with(at("b c.txt")));
    EXPECT_EQ(entryRow(3), " b c.txt               ");
  });
  // F3 marks all five files and F4 clears them, so this F2 must add nothing. Had F4 left the
  // marks, the result would hold six paths instead of one.
  term.keys({terminal::kbF3, terminal::kbF4, terminal::kbF2});
  Run();
  EXPECT_EQ(selected(), std::vector<std::string>{at("b c.txt")});
}

TEST_F(SelectFilesTest, F3MarksEveryFileAndNoDirectory) {
  term.keys({terminal::kbF3});
  term.then([&] {
    EXPECT_EQ(entryRow(1), " other/                ");
    EXPECT_EQ(entryRow(2), "<a.txt>                ");
    EXPECT_EQ(entryRow(6)[0], '<');
  });
  term.keys({terminal::kbF2});
  Run();
  // Five files were made in the current directory; ../, other/ and the drives must not be counted.
  EXPECT_EQ(selected().size(), 5u);
}

// Selections are full paths, so a.txt still names the first directory's file after the current
// directory has changed.
TEST_F(SelectFilesTest, FilesOfAnotherDirectoryKeepTheirOwnPath) {
  term.keys({terminal::kbDown, terminal::kbDown, terminal::kbSpace, terminal::kbF2});
  term.keys({terminal::kbCtrlD});
  term.then([&] {
    EXPECT_EQ(row(1, 1, 34), " Change Directory: Enter to Select");
    EXPECT_EQ(screen().at(49, 2).ch, U'╒');  // the tree where the selections stood
  });
  term.keys({terminal::kbDown, terminal::kbEnter});  // "other", below the current directory
  term.then([&] {
    EXPECT_EQ(row(1, 1, 76), kTopLine);
    EXPECT_EQ(row(25, 1, 76), kBottomLine);
    EXPECT_TRUE(selectionRow(0).starts_with(at("a.txt")));
    // "other" has no subdirectory, so its file follows ../ directly as entry 1.
    EXPECT_EQ(entryRow(1), " inner.txt             ");
  });
  term.keys({terminal::kbDown, terminal::kbSpace, terminal::kbF2});
  Run();
  EXPECT_EQ(selected(), (std::vector<std::string>{at("a.txt"), at("other/inner.txt")}));
  // The change made in the tree outlasts the screen.
  EXPECT_EQ(os::CurrentDirectory(), at("other"));
}

// Esc leaves the paths in the state for the caller; it is the next opening that empties them,
// before its first key is read.
TEST_F(SelectFilesTest, OpeningAgainStartsEmptyAndEscKeepsTheSelections) {
  term.keys({terminal::kbDown, terminal::kbDown, terminal::kbSpace, terminal::kbF2});
  Run();
  ASSERT_EQ(selected().size(), 1u);
  term.then([&] { EXPECT_EQ(selectionRow(0), std::string(39, ' ')); });
  Run();
  EXPECT_TRUE(selected().empty());
}

TEST_F(SelectFilesTest, AddsThousandsOfFilesAndScrollsThroughThem) {
  constexpr int kMany = 10000;
  // Numbers from 10000 to 19999 all have five digits, so name order equals number order, and "zz"
  // sorts after the five fixture files. That makes zz10000 index 5 of the result and zz19999 the
  // last.
  for (int i = 0; i < kMany; ++i) MakeFile("zz" + std::to_string(10000 + i));
  term.keys({terminal::kbF3, terminal::kbF2});
  term.then([&] {
    EXPECT_FALSE(Shows("LIST FULL")) << Everything();
    EXPECT_TRUE(selectionRow(0).starts_with(at("a.txt"))) << selectionRow(0);
  });
  term.keys({terminal::kbTab, terminal::kbEnd});
  term.then([&] {
    EXPECT_TRUE(selectionRow(18).starts_with(at("zz19999"))) << selectionRow(18);
    EXPECT_EQ(screen().at(41, 22).attr, 0x0F);  // the highlight on the last entry
  });
  // This Esc only returns to the directory list; the one from Run() ends the screen.
  term.keys({terminal::kbUp, terminal::kbEsc});
  Run();
  ASSERT_EQ(selected().size(), size_t(kMany + 5));
  EXPECT_EQ(selected()[5], at("zz10000"));
  EXPECT_EQ(selected().back(), at("zz19999"));
}

TEST_F(SelectFilesTest, TabScrollsTheSelectionsUntilEsc) {
  term.keys(
      {terminal::kbDown, terminal::kbDown, terminal::kbSpace, terminal::kbF2, terminal::kbTab});
  term.then([&] {
    EXPECT_EQ(row(25, 1, 32), " Esc: Return to Directory List  ");
    // The help line here is shorter than the one it replaces, so the rest of the row must be
    // blanked.
    EXPECT_EQ(row(25, 33, 80), std::string(48, ' '));
    EXPECT_EQ(screen().at(41, 4).attr, 0x0F);  // the selections' highlight
  });
  term.keys({terminal::kbSpace, terminal::kbF2, terminal::kbDown,
             terminal::kbEsc});  // only scrolling here
  term.then([&] {
    EXPECT_EQ(row(25, 1, 76), kBottomLine);
    EXPECT_EQ(screen().at(41, 4).attr, 0x70);
  });
  Run();
  EXPECT_EQ(selected().size(), 1u);
}

// The directory list's rows from 4 at columns 2 to 38, the selections' at
// columns 41 to 79.
TEST_F(SelectFilesTest, TheMouseMarksAndGoesFromOneListToTheOther) {
  // Screen row 7 is entry 3 and row 9 is entry 5, as entry 0 stands on row 4.
  term.keys({terminal::Click(5, 7, terminal::MouseEvent::Button::Right)});  // marks "b c.txt"
  term.keys({terminal::Click(5, 9), terminal::SecondClick(5, 9),
             terminal::kbF2});  // a double click marks "naïve.txt"
  term.keys({terminal::Click(50, 5)});
  term.then([&] {
    EXPECT_EQ(row(25, 1, 32), " Esc: Return to Directory List  ");
    EXPECT_EQ(screen().at(41, 5).attr, 0x0F);  // the highlight on the row clicked
  });
  term.keys({terminal::WheelUp(50, 5)});
  term.then([&] { EXPECT_EQ(screen().at(41, 4).attr, 0x0F); });
  // A click on the directory list goes back to it, onto the row clicked.
  term.keys({terminal::Click(5, 4)});
  term.then([&] {
    EXPECT_EQ(row(25, 1, 76), kBottomLine);
    EXPECT_EQ(screen().at(41, 4).attr, 0x70);
    // A single click only moves the focus: ../ is highlighted but not entered.
    EXPECT_EQ(screen().at(2, 4).attr, 0x3F);
  });
  Run();
  EXPECT_EQ(selected(), (std::vector<std::string>{at("b c.txt"), at("naïve.txt")}));
}

// "na" is marked before "it", yet the selections follow list order, which puts naïve.txt second.
// Typing "NA" there must find it on row 5, so the search ignores case.
TEST_F(SelectFilesTest, TypingInEitherListFindsAFileByItsName) {
  term.type("na");
  term.keys({terminal::kbSpace, terminal::kbHome});
  term.type("it");
  term.keys({terminal::kbSpace, terminal::kbF2});  // it's "q".txt, then naïve.txt
  term.keys({terminal::kbTab});
  term.type("NA");  // by the name, not the directory every path starts with
  term.then([&] {
    EXPECT_TRUE(selectionRow(1).starts_with(at("naïve.txt"))) << selectionRow(1);
    EXPECT_EQ(screen().at(41, 5).attr, 0x0F);
  });
  term.keys({terminal::kbEsc});
  Run();
  EXPECT_EQ(selected(), (std::vector<std::string>{at("it's \"q\".txt"), at("naïve.txt")}));
  // No bell over the whole script means that none of the typed letters was refused.
  EXPECT_EQ(term.bells(), 0);
}

TEST_F(SelectFilesTest, F1ShowsTheHelpOfTheListInFocus) {
  term.keys({terminal::kbF1});
  term.then([&] { EXPECT_TRUE(Shows("SELECT FILES to ARCHIVE")) << Everything(); });
  term.keys({terminal::kbEsc, terminal::kbTab, terminal::kbF1});
  term.then([&] { EXPECT_TRUE(Shows("List of Selected files")) << Everything(); });
  // The first Esc closes the help box, the second leaves the selections, and the one from Run()
  // ends the screen.
  term.keys({terminal::kbEsc, terminal::kbEsc});
  Run();
}

// F9 with the stub archiver of the run tests, in their directory made
// current: ../ bin/ a b.txt and the drives.
class SelectAndArchiveTest : public RunTest {
 protected:
  // The current directory belongs to the whole process, so the old one is kept here and put back
  // in TearDown, before the base fixture cleans up.
  void SetUp() override {
    RunTest::SetUp();
    oldDir_ = os::CurrentDirectory();
    ASSERT_EQ(::chdir(dir().c_str()), 0);
    makeFile("a b.txt");
  }
  void TearDown() override {
    ASSERT_EQ(::chdir(oldDir_.c_str()), 0);
    RunTest::TearDown();
  }
  std::string oldDir_;
};

// The name from the state is offered for editing, so three Backspaces remove "old" before "T" is
// typed. Entry 2 is "a b.txt", after ../ and bin/.
TEST_F(SelectAndArchiveTest, F9AsksTheArchiveNameAndArchivesAtOnce) {
  state().ArchiveName = "old";
  term.keys(
      {terminal::kbDown, terminal::kbDown, terminal::kbSpace, terminal::kbF2, terminal::kbF9});
  term.then([&] {
    EXPECT_TRUE(screenShows("═Filename═"));
    EXPECT_TRUE(screenShows("Filename to Create: old"));
    EXPECT_EQ(row(1), std::string(80, ' '));
  });
  term.keys({terminal::kbBack, terminal::kbBack, terminal::kbBack});
  term.type("T");
  term.keys({terminal::kbEnter});
  // What the run did shows on the top line until the next key.
  term.then([&] {
    EXPECT_EQ(row(1), helpLine("1 file archived into T"));
    EXPECT_EQ(row(25, 1, 76), kBottomLine);
    EXPECT_EQ(row(4, 41, 79), std::string(39, ' '));  // the run emptied the selections
  });
  term.keys({terminal::kbHome});
  term.then([&] { EXPECT_EQ(row(1, 1, 76), kTopLine); });
  term.keys({terminal::kbEsc});
  shell::SelectFiles("*.*");
  const auto runs = toolRuns();
  ASSERT_EQ(runs.size(), 1u);
  // The path arrives as one argument in spite of its space.
  EXPECT_EQ(runs[0], (Lines{"T", path("a b.txt")}));
  EXPECT_TRUE(state().SelectedFiles.empty());
  EXPECT_TRUE(state().ArchiveName.empty());
}

// The tool is started once per file: 200 numbered files and "a b.txt" give 201 runs, in list order
// from "a b.txt" to f1199.
TEST_F(SelectAndArchiveTest, F9ArchivesEverySelectedFileHoweverMany) {
  constexpr int kMany = 200;
  for (int i = 0; i < kMany; ++i) makeFile("f" + std::to_string(1000 + i));
  term.keys({terminal::kbF3, terminal::kbF2, terminal::kbF9});
  term.type("T");
  term.keys({terminal::kbEnter});
  // The run over, the selections are empty again; a key typed during the
  // run would have gone to the tool.
  term.then([&] { EXPECT_EQ(row(4, 41, 79), std::string(39, ' ')); });
  term.keys({terminal::kbEsc});
  shell::SelectFiles("*.*");
  const auto runs = toolRuns();
  ASSERT_EQ(runs.size(), size_t(kMany + 1));
  EXPECT_EQ(runs.front(), (Lines{"T", path("a b.txt")}));
  EXPECT_EQ(runs.back(), (Lines{"T", path("f1199")}));
}

}  // namespace
}  // namespace shell_test
