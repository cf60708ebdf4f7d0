/*
 * Plays scripts of keys and clicks to a file dialog on a headless terminal, over real files in a
 * scratch directory, and reads the outcome from screen cells and from the chosen path. A test
 * creates files, queues input and callbacks, and calls the fixture's run(), which starts the
 * dialog on a mask and then lets it consume the script. Colours tell which part has the focus, and
 * the teardown requires the script to be used up, so no queued check can be skipped unnoticed. The
 * tests at the end call the mask and path functions directly, without a dialog.
 */
#include "toolkit/file_dialog.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "os/mask.h"
#include "os/paths.h"
#include "terminal/console.h"
#include "terminal/headless_backend.h"
#include "tests/dialogs/scratch_dir.h"

namespace toolkit {
namespace {

using Lines = std::vector<std::string>;

// Distinct attributes for each role, so that the colour of a cell tells
// which part has the focus.
screen::ColourSet DialogColours() {
  // Both values of a pair are the same, so a check does not depend on which of them is drawn.
  screen::ColourSet set;
  set[screen::Role::Text] = {0x30, 0x30};
  set[screen::Role::Prompt] = {0x31, 0x31};
  set[screen::Role::SelectedPrompt] = {0x32, 0x32};
  set[screen::Role::Hotkey] = {0x33, 0x33};
  set[screen::Role::Field] = {0x34, 0x34};
  set[screen::Role::SelectedField] = {0x35, 0x35};
  set[screen::Role::ListItem] = {0x36, 0x36};
  set[screen::Role::SelectedItem] = {0x37, 0x37};
  set[screen::Role::DirectoryItem] = {0x38, 0x38};
  return set;
}

// The buttons use 0x40 to 0x44, apart from the dialog's 0x30 to 0x38, so a hot letter on a button
// (0x43) differs from one in a label (0x33).
screen::ColourSet ButtonSet() {
  screen::ColourSet set;
  set[screen::Role::Button] = {0x40, 0x40};
  set[screen::Role::DefaultButton] = {0x41, 0x41};
  set[screen::Role::SelectedButton] = {0x42, 0x42};
  set[screen::Role::Hotkey] = {0x43, 0x43};
  set[screen::Role::ButtonShadow] = {0x44, 0x44};
  return set;
}

// The interior 17..63 x 5..19; below, screen positions of its parts.
constexpr screen::Rect kInterior{17, 5, 63, 19};
// Layout positions count from 1 inside the interior, so a screen position is the interior's corner
// plus the layout value less 1: the name field is at 17 + 13 - 1 = 29, and the lists start at row
// 5 + 7 - 1 = 11.
constexpr int kNameX = 29, kNameY = 6, kDirY = 8, kListTop = 11, kListBottom = 19;
constexpr int kFilesX1 = 18, kFilesX2 = 32, kDirsX1 = 36, kDirsX2 = 50, kButtonX = 54;

// Labels give row before column, while the list rectangles give left, top, right, bottom. The
// ampersand stands before a hot letter and takes no cell. A change here has to be carried over to
// the screen positions above.
FileDialogLayout Layout() {
  FileDialogLayout layout;
  layout.nameLabel = {2, 2, "File &name:"};
  layout.nameRow = 2;
  layout.nameColumn = 13;
  layout.nameWidth = 34;
  layout.nameMaxLength = 79;
  layout.directoryLabel = {4, 2, "Directory:"};
  layout.directoryRow = 4;
  layout.directoryColumn = 13;
  layout.directoryWidth = 34;
  layout.filesLabel = {6, 2, "&Files"};
  layout.files = {2, 7, 16, 15};
  layout.directoriesLabel = {6, 20, "&Directories"};
  layout.directories = {20, 7, 34, 15};
  layout.ok = {{7, 38, "O&K"}, 8};
  layout.cancel = {{10, 38, "Cancel"}, 8};
  layout.help = {{13, 38, "Help"}, 8};
  return layout;
}

// Rows are read with their blank padding, which has to go before they are compared with names. A
// blank row becomes empty, which is how list() finds the end.
std::string TrimRight(std::string s) {
  while (!s.empty() && s.back() == ' ') s.pop_back();
  return s;
}

class FileDialogTest : public ::testing::Test {
 protected:
  // If the dialog ended early, the callbacks still queued would never run and their checks would
  // pass in silence. This turns that into a failure.
  void TearDown() override { EXPECT_TRUE(term.scriptDone()); }

  // The console is asked on every call, so the helpers below read the inner terminal when a test
  // puts a second one in place.
  screen::Screen& screen() { return terminal::TheConsole().screen(); }
  // The lines shown in a list, down to the first empty row.
  Lines list(int x1, int x2) {
    Lines lines;
    for (int y = kListTop; y <= kListBottom; ++y) {
      const std::string line = TrimRight(screen().rowText(y, x1, x2));
      if (line.empty()) break;
      lines.push_back(line);
    }
    return lines;
  }
  Lines files() { return list(kFilesX1, kFilesX2); }
  Lines directories() { return list(kDirsX1, kDirsX2); }
  // The field is 34 cells wide, so the last one is at offset 33.
  std::string nameField() { return TrimRight(screen().rowText(kNameY, kNameX, kNameX + 33)); }
  std::string directoryLine() { return TrimRight(screen().rowText(kDirY, kNameX, kNameX + 33)); }

  // Starts a dialog on mask and runs it with the script given so far.
  bool run(const std::string& mask, int expectedStart = 0) {
    // The dialog is started anew here. Tests that go on with it after a first run call
    // dialog.run() themselves.
    EXPECT_EQ(dialog.start(mask), expectedStart);
    if (expectedStart != 0) return false;
    return dialog.run();
  }

  // The order of the members is needed: the dialog takes the console, which the scope has to set
  // up first from the backend.
  test_support::ScratchDir scratch;
  terminal::HeadlessBackend term{80, 25};
  terminal::ConsoleScope scope{term};
  FileDialog dialog{terminal::TheConsole(), kInterior,  screen::kCentred, WindowLook{}, Layout(),
                    DialogColours(),        ButtonSet()};
};

TEST_F(FileDialogTest, ListsMatchingFilesAndTheDirectoriesInNameOrder) {
  // Three of these match in spite of their case. The others fail by extension, by an ending after
  // it, or by being hidden.
  for (const char* f : {"b.zfg", "A.ZFG", "c.Zfg", "notes.txt", "a.zfg.bak", ".hidden.zfg"})
    scratch.file(f);
  scratch.dir("sub");
  scratch.dir("Alpha");
  scratch.dir(".config");
  scratch.dir("dir.zfg");  // a directory is never a file to choose
  term.then([&] {
    EXPECT_EQ(files(), (Lines{"A.ZFG", "b.zfg", "c.Zfg"}));
    EXPECT_EQ(directories(), (Lines{"../", "Alpha/", "dir.zfg/", "sub/"}));
    EXPECT_EQ(nameField(), "*.ZFG");
    // The mask names no directory, so the dialog opens in the scratch directory.
    EXPECT_EQ(directoryLine(), scratch.path() + "/");
    EXPECT_EQ(screen().rowText(kNameY, 18, 27), "File name:");
    EXPECT_EQ(screen().rowText(kListTop - 1, 18, 22), "Files");
    EXPECT_EQ(screen().rowText(kListTop - 1, 36, 46), "Directories");
    EXPECT_EQ(screen().rowText(kListTop, kButtonX, kButtonX + 7), "   OK   ");
    EXPECT_EQ(screen().rowText(kListTop + 3, kButtonX, kButtonX + 7), " Cancel ");
    EXPECT_EQ(screen().rowText(kListTop + 6, kButtonX, kButtonX + 7), "  Help  ");
  });
  term.keys({terminal::kbEsc});
  EXPECT_FALSE(run("*.ZFG"));
}

TEST_F(FileDialogTest, HotLettersAreColouredAndTheirAmpersandsNotShown) {
  term.then([&] {
    // "File name:" starts at column 18, so its n is at 18 + 5 = 23. The ampersand is not counted.
    EXPECT_EQ(screen().at(23, kNameY).ch, U'n');
    EXPECT_EQ(screen().at(23, kNameY).attr, 0x33);
    EXPECT_EQ(screen().at(18, kNameY).attr, 0x32);        // the focused part's label
    EXPECT_EQ(screen().at(18, kListTop - 1).attr, 0x33);  // F of Files
    EXPECT_EQ(screen().at(19, kListTop - 1).attr, 0x31);
    EXPECT_EQ(screen().at(36, kListTop - 1).attr, 0x33);  // D of Directories
    // "OK" is centred in eight cells with three blanks before it, so K is the fifth cell.
    EXPECT_EQ(screen().at(kButtonX + 4, kListTop).ch, U'K');
    EXPECT_EQ(screen().at(kButtonX + 4, kListTop).attr, 0x43);
    EXPECT_EQ(screen().at(kButtonX + 3, kListTop).attr, 0x41);  // OK is the default button
    EXPECT_EQ(screen().at(kButtonX, kListTop + 3).attr, 0x40);
    EXPECT_EQ(screen().at(kButtonX + 8, kListTop).ch, U'▄');  // the button's shadow
    EXPECT_EQ(screen().at(kButtonX + 1, kListTop + 1).ch, U'▀');
    EXPECT_EQ(screen().at(kNameX, kNameY).attr, 0x35);  // the name field is being edited
    // The cursor starts behind the three characters of "*.*".
    EXPECT_EQ(screen().cursor(), (screen::Cursor{kNameX + 3, kNameY, true}));
  });
  term.keys({terminal::kbEsc});
  run("*.*");
}

TEST_F(FileDialogTest, TabAndShiftTabVisitEveryPartInOrder) {
  // Without a file the file list would have no entry to show the focus colour on.
  scratch.file("one.txt");
  // What shows which part has the focus, in the order Tab visits them.
  const std::vector<std::pair<const char*, std::function<bool()>>> parts = {
      {"name field", [&] { return screen().at(kNameX, kNameY).attr == 0x35; }},
      {"file list", [&] { return screen().at(kFilesX1, kListTop).attr == 0x37; }},
      {"directory list", [&] { return screen().at(kDirsX1, kListTop).attr == 0x37; }},
      {"OK", [&] { return screen().at(kButtonX, kListTop).attr == 0x42; }},
      {"Cancel", [&] { return screen().at(kButtonX, kListTop + 3).attr == 0x42; }},
      {"Help", [&] { return screen().at(kButtonX, kListTop + 6).attr == 0x42; }},
  };
  // Queues a check of all six parts, so a second part that also looks focused fails it. The index
  // is captured by value because the callback runs long after this call has returned.
  auto expectOnly = [&](size_t focused) {
    term.then([&, focused] {
      for (size_t i = 0; i < parts.size(); ++i)
        EXPECT_EQ(parts[i].second(), i == focused)
            << parts[i].first << " with the focus on " << parts[focused].first;
      EXPECT_EQ(screen().cursor().visible, focused == 0);
    });
  };
  // One round more than there are parts: the seventh check finds the name field again, and the
  // seventh Tab moves on to the file list.
  for (size_t i = 0; i <= parts.size(); ++i) {
    expectOnly(i % parts.size());
    term.keys({terminal::kbTab});
  }
  // One Tab past the start: the file list. Shift-Tab twice goes back round to Help.
  term.keys({terminal::kbShiftTab, terminal::kbShiftTab});
  expectOnly(5);
  term.keys({terminal::kbEsc});
  EXPECT_FALSE(run("*.*"));
}

TEST_F(FileDialogTest, MovingInTheFileListShowsTheNameAndEnterChoosesIt) {
  for (const char* f : {"a.zfg", "b.zfg", "c.zfg"}) scratch.file(f);
  // Going to the list is enough to put its first name in the field; no arrow key is needed.
  term.keys({terminal::AltKey('f')});
  term.then([&] { EXPECT_EQ(nameField(), "a.zfg"); });
  term.keys({terminal::kbDown, terminal::kbDown});
  term.then([&] {
    EXPECT_EQ(nameField(), "c.zfg");
    EXPECT_EQ(screen().at(kFilesX1, kListTop + 2).attr, 0x37);
  });
  term.keys({terminal::kbEnter});
  EXPECT_TRUE(run("*.zfg"));
  EXPECT_EQ(dialog.chosenPath(), scratch / "c.zfg");
}

TEST_F(FileDialogTest, TypingInAListFindsAnEntryAndTheNameFieldFollows) {
  for (const char* f : {"alpha.zfg", "beta.zfg", "gamma.zfg"}) scratch.file(f);
  for (const char* d : {"docs", "games"}) scratch.dir(d);
  term.keys({terminal::AltKey('f')});
  term.type("g");
  term.then([&] {
    EXPECT_EQ(nameField(), "gamma.zfg");
    EXPECT_EQ(screen().at(kFilesX1, kListTop + 2).attr, 0x37);
  });
  term.keys({terminal::AltKey('d')});
  // Both letters count together. The list holds "../", "docs/" and "games/", so the match is two
  // rows below the top, and the name field keeps the file.
  term.type("ga");
  term.then([&] {
    EXPECT_EQ(screen().at(kDirsX1, kListTop + 2).attr, 0x37);  // "games/"
    EXPECT_EQ(nameField(), "gamma.zfg");
  });
  term.keys({terminal::AltKey('f')});
  // beta.zfg stands above the gamma.zfg found before, so the search has to reach earlier entries
  // too.
  term.type("b");
  term.keys({terminal::kbEnter});
  EXPECT_TRUE(run("*.zfg"));
  EXPECT_EQ(dialog.chosenPath(), scratch / "beta.zfg");
}

TEST_F(FileDialogTest, OkTakesTheNameShownAfterMovingInTheList) {
  for (const char* f : {"a.zfg", "b.zfg"}) scratch.file(f);
  // Tab enters the list on a.zfg, Down goes to b.zfg, and the hot letter presses OK from there
  // without moving the focus first.
  term.keys({terminal::kbTab, terminal::kbDown, terminal::AltKey('k')});
  EXPECT_TRUE(run("*.zfg"));
  EXPECT_EQ(dialog.chosenPath(), scratch / "b.zfg");
}

TEST_F(FileDialogTest, WalksIntoADirectoryAndBackUp) {
  scratch.file("top.zfg");
  scratch.file("sub/inner.zfg");
  scratch.dir("sub/deeper");
  // The directory list opens on "../", so one Down reaches "sub/".
  term.keys({terminal::AltKey('d'), terminal::kbDown, terminal::kbEnter});
  term.then([&] {
    EXPECT_EQ(directoryLine(), scratch.path() + "/sub/");
    EXPECT_EQ(files(), Lines{"inner.zfg"});
    EXPECT_EQ(directories(), (Lines{"../", "deeper/"}));
    EXPECT_EQ(screen().at(kDirsX1, kListTop).attr, 0x37);  // the focus stays in the list
  });
  term.keys({terminal::kbEnter});  // on "../"
  term.then([&] {
    EXPECT_EQ(directoryLine(), scratch.path() + "/");
    EXPECT_EQ(files(), Lines{"top.zfg"});
  });
  // The highlight is on "../" again after the way back up, so the same keys lead into "sub/" a
  // second time. The mask has stayed "*.zfg" throughout.
  term.keys({terminal::AltKey('d'), terminal::kbDown, terminal::kbEnter, terminal::AltKey('f'),
             terminal::kbEnter});
  EXPECT_TRUE(run("*.zfg"));
  EXPECT_EQ(dialog.chosenPath(), scratch / "sub/inner.zfg");
}

TEST_F(FileDialogTest, TheRootHasNoParentEntry) {
  term.then([&] {
    ASSERT_FALSE(directories().empty());
    // Every other directory lists "../" first.
    EXPECT_NE(directories().front(), "../");
    EXPECT_EQ(directoryLine(), "/");
  });
  term.keys({terminal::kbEsc});
  run("/*.nothing-has-this");
}

TEST_F(FileDialogTest, WhatIsTypedInTheNameField) {
  scratch.file("a.zfg");
  scratch.file("notes.txt");
  scratch.file("sub/inner.zfg");
  scratch.file("sub/code.c");
  // Enter has three outcomes: a path is chosen and the dialog ends, the lists change and it goes
  // on, or the bell rings and everything stays as it was.
  struct Case {
    const char* typed;
    std::string chosen;  // empty: the dialog goes on
    std::string directory;
    std::string field;  // what the name field shows after Enter
    Lines files;
    int bells;
  };
  const std::string top = scratch.path(), sub = scratch / "sub";
  // A plain name is chosen even if no such file exists, but its directory must exist. A mask
  // replaces the current one, while a directory is entered with the current mask kept. On an error
  // the typed text stays in the field.
  const std::vector<Case> cases = {
      {"notes.txt", top + "/notes.txt", top, "", {}, 0},
      {"New File.zfg", top + "/New File.zfg", top, "", {}, 0},
      {"sub/inner.zfg", sub + "/inner.zfg", top, "", {}, 0},
      {"./sub/../a.zfg", top + "/a.zfg", top, "", {}, 0},
      {"*.txt", "", top, "*.txt", {"notes.txt"}, 0},
      {"*.TXT", "", top, "*.TXT", {"notes.txt"}, 0},
      {"sub/*.c", "", sub, "*.c", {"code.c"}, 0},
      {"sub", "", sub, "*.zfg", {"inner.zfg"}, 0},
      {"sub/", "", sub, "*.zfg", {"inner.zfg"}, 0},
      {"..", "", os::AbsolutePath("..", top), "*.zfg", {}, 0},
      {"nosuch/x.zfg", "", top, "nosuch/x.zfg", {"a.zfg"}, 1},
      {"nosuch/*.zfg", "", top, "nosuch/*.zfg", {"a.zfg"}, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    // Each case gets its own terminal and dialog, so that none inherits a directory or mask from
    // the one before. The fixture's own script stays empty.
    terminal::HeadlessBackend t{80, 25};
    terminal::ConsoleScope s{t};
    FileDialog d{terminal::TheConsole(), kInterior,  screen::kCentred, WindowLook{}, Layout(),
                 DialogColours(),        ButtonSet()};
    ASSERT_EQ(d.start("*.zfg"), 0);
    // The first typed character replaces the "*.zfg" that the field starts with.
    t.type(c.typed);
    t.keys({terminal::kbEnter});
    if (c.chosen.empty()) {
      t.then([&] {
        EXPECT_EQ(directoryLine(), os::WithTrailingSeparator(c.directory));
        EXPECT_EQ(nameField(), c.field);
        // The parent of the scratch directory may hold anything, so its files are not compared.
        if (c.directory != os::AbsolutePath("..", top)) {
          EXPECT_EQ(files(), c.files);
        }
      });
      t.keys({terminal::kbEsc});
      EXPECT_FALSE(d.run());
    } else {
      EXPECT_TRUE(d.run());
      EXPECT_EQ(d.chosenPath(), c.chosen);
    }
    EXPECT_EQ(t.bells(), c.bells);
    // The teardown looks only at the fixture's terminal, so this one has to be checked here.
    EXPECT_TRUE(t.scriptDone());
  }
}

TEST_F(FileDialogTest, AnAbsolutePathIsTakenAsItIs) {
  scratch.file("elsewhere/x.cfg");
  term.type(scratch / "elsewhere/x.cfg");
  term.keys({terminal::kbEnter});
  EXPECT_TRUE(run("*.zfg"));
  EXPECT_EQ(dialog.chosenPath(), scratch / "elsewhere/x.cfg");
}

TEST_F(FileDialogTest, NamesKeepTheirSpelling) {
  scratch.file("Ärger Mit Umlauten.ZFG");
  // The mask matches whatever the case, yet the path must carry the name exactly as it is on disk.
  term.keys({terminal::kbTab, terminal::kbEnter});
  EXPECT_TRUE(run("*.zfg"));
  EXPECT_EQ(dialog.chosenPath(), scratch / "Ärger Mit Umlauten.ZFG");
}

TEST_F(FileDialogTest, EscAndCancelEndWithoutAChoice) {
  scratch.file("a.zfg");
  // Tab has already put a.zfg in the name field, so this shows that Esc does not take a name that
  // is merely displayed.
  term.keys({terminal::kbTab, terminal::kbEsc});
  EXPECT_FALSE(run("*.zfg"));
  EXPECT_EQ(dialog.chosenPath(), "");

  // Cancel is four Tabs from the name field, so the second run must begin there and not in the
  // file list that Esc was pressed in.
  for (int i = 0; i < 4; ++i) term.keys({terminal::kbTab});  // to Cancel
  term.keys({terminal::kbEnter});
  EXPECT_FALSE(dialog.run());
}

TEST_F(FileDialogTest, HelpCallsTheHookAndTheDialogGoesOn) {
  int asked = 0;
  dialog.setHelpHook([&] { ++asked; });
  for (int i = 0; i < 5; ++i) term.keys({terminal::kbTab});  // to Help
  // Enter and Space press the focused button and F1 asks from anywhere, which makes three calls.
  term.keys({terminal::kbEnter, terminal::kbSpace, terminal::kbF1});
  term.then([&] { EXPECT_EQ(asked, 3); });
  term.keys({terminal::kbEsc});
  EXPECT_FALSE(run("*.*"));
}

TEST_F(FileDialogTest, HelpWithoutAHookDoesNothing) {
  for (int i = 0; i < 5; ++i) term.keys({terminal::kbTab});
  term.keys({terminal::kbEnter, terminal::kbF1});
  // The Help button keeps the focus, so the dialog has gone on as if nothing was pressed.
  term.then([&] { EXPECT_EQ(screen().at(kButtonX, kListTop + 6).attr, 0x42); });
  term.keys({terminal::kbEsc});
  EXPECT_FALSE(run("*.*"));
}

// The buttons stand at columns 54 to 61 of rows 11 (OK), 14 (Cancel) and
// 17 (Help).
TEST_F(FileDialogTest, ClicksPressTheButtons) {
  scratch.file("a.zfg");
  int asked = 0;
  dialog.setHelpHook([&] { ++asked; });
  // The last and the first cell of the button, to cover both of its edges.
  term.keys({terminal::Click(kButtonX + 7, kListTop + 6), terminal::Click(kButtonX, kListTop + 6)});
  term.then([&] { EXPECT_EQ(asked, 2); });
  // The second click of a double click is no press of its own.
  term.keys(
      {terminal::Click(kButtonX, kListTop + 5), terminal::SecondClick(kButtonX, kListTop + 6)});
  term.then([&] { EXPECT_EQ(asked, 2); });
  // If this cell pressed Cancel, the run would end here and the next click would be left over to
  // cancel the second run.
  term.keys({terminal::Click(kButtonX + 8, kListTop + 3)});  // the shadow beside Cancel
  term.keys({terminal::Click(kButtonX + 3, kListTop + 3)});
  EXPECT_FALSE(run("*.zfg"));

  // The second run needs no new start: it takes a typed name and then a click on OK.
  term.type("a.zfg");
  term.keys({terminal::Click(kButtonX + 3, kListTop)});
  EXPECT_TRUE(dialog.run());
  EXPECT_EQ(dialog.chosenPath(), scratch / "a.zfg");
}

TEST_F(FileDialogTest, ClicksMoveToTheNameFieldTheListsAndTheirLabels) {
  for (const char* f : {"a.zfg", "b.zfg"}) scratch.file(f);
  const auto focusedOn = [&](int x, int y) { return screen().at(x, y).attr == 0x37; };
  // A click below the last entry still moves the focus to the list, which then highlights its
  // first file.
  term.keys({terminal::Click(kFilesX2, kListBottom)});  // an empty row of the file list
  term.then([&] {
    EXPECT_TRUE(focusedOn(kFilesX1, kListTop));
    EXPECT_EQ(nameField(), "a.zfg");
    EXPECT_FALSE(screen().cursor().visible);
  });
  term.keys({terminal::Click(kDirsX1 + 3, kListTop - 1)});  // the label "Directories"
  term.then([&] { EXPECT_TRUE(focusedOn(kDirsX1, kListTop)); });
  term.keys({terminal::Click(kFilesX1 + 1, kListTop - 1)});  // "Files"
  term.then([&] { EXPECT_TRUE(focusedOn(kFilesX1, kListTop)); });
  // In the name field the cursor goes to the character clicked, and what
  // is typed goes in there.
  term.keys({terminal::Click(kNameX + 1, kNameY)});
  term.then([&] { EXPECT_EQ(screen().cursor(), (screen::Cursor{kNameX + 1, kNameY, true})); });
  // After a click typing inserts and no longer replaces: "a.zfg" becomes "ab.zfg". The click
  // beyond the text puts the cursor at its end, where Backspace removes the g.
  term.type("b");
  term.keys(
      {terminal::Click(kNameX + 20, kNameY), terminal::kbBack});  // beyond the text: at its end
  term.then([&] { EXPECT_EQ(nameField(), "ab.zf"); });
  term.keys({terminal::kbEsc});
  EXPECT_FALSE(run("*.zfg"));
}

// A click on a list that has not the focus goes there and focuses the
// entry clicked; a click on the highlighted entry, or a double click, is
// Enter; the wheel moves in the list under it.
TEST_F(FileDialogTest, ClicksAndTheWheelInTheListsWorkAsTheirKeys) {
  for (const char* f : {"a.zfg", "b.zfg", "c.zfg", "d.zfg", "sub/inner.zfg"}) scratch.file(f);
  term.keys({terminal::Click(kFilesX1, kListTop)});
  term.then([&] {
    EXPECT_EQ(screen().at(kFilesX1, kListTop).attr, 0x37);  // focused, not chosen
    EXPECT_EQ(nameField(), "a.zfg");
  });
  // One step of the wheel moves three entries, from a.zfg to d.zfg.
  term.keys({terminal::WheelDown(kFilesX1, kListTop)});
  term.then([&] { EXPECT_EQ(nameField(), "d.zfg"); });
  // "sub/" below "../": a double click goes there once.
  term.keys({terminal::Click(kDirsX1, kListTop + 1), terminal::SecondClick(kDirsX1, kListTop + 1)});
  term.then([&] {
    EXPECT_EQ(directoryLine(), scratch.path() + "/sub/");
    EXPECT_EQ(files(), Lines{"inner.zfg"});
  });
  // The first click brings the focus from the directory list and highlights the file; the second
  // finds it highlighted and chooses it.
  term.keys({terminal::Click(kFilesX1 + 2, kListTop), terminal::Click(kFilesX1 + 2, kListTop)});
  EXPECT_TRUE(run("*.zfg"));
  EXPECT_EQ(dialog.chosenPath(), scratch / "sub/inner.zfg");
}

TEST_F(FileDialogTest, TheWheelOverAnEmptyListMovesNothing) {
  // No file matches the mask, so there is no entry to move to. One step is on the top row and the
  // other further down, and neither may ring the bell.
  term.keys({terminal::WheelDown(kFilesX1, kListTop), terminal::WheelUp(kFilesX1, kListTop + 4),
             terminal::kbEsc});
  EXPECT_FALSE(run("*.none"));
  EXPECT_EQ(term.bells(), 0);
}

TEST_F(FileDialogTest, LongListsScrollAndLongNamesAreCut) {
  // The leading zero makes the order by name the same as the order by number.
  for (int i = 1; i <= 12; ++i)
    scratch.file("file" + std::string(i < 10 ? "0" : "") + std::to_string(i) + ".zfg");
  scratch.file("zz a name longer than the list.zfg");
  term.keys({terminal::AltKey('f'), terminal::kbEnd});
  term.then([&] {
    // Nine rows show 13 files, so at the end the first four are scrolled away and file05 is on
    // top.
    EXPECT_EQ(files().size(), 9u);
    EXPECT_EQ(files().front(), "file05.zfg");
    // The list is 15 columns wide: 14 characters and the ellipsis. The name field has room for the
    // whole name.
    EXPECT_EQ(files().back(), "zz a name long…");
    EXPECT_EQ(nameField(), "zz a name longer than the list.zfg");
  });
  // A page is nine entries: from index 12 to index 3, which is file04, and the list scrolls just
  // far enough to show it.
  term.keys({terminal::kbPgUp});
  term.then([&] {
    EXPECT_EQ(files().front(), "file04.zfg");
    EXPECT_EQ(screen().at(kFilesX1, kListTop).attr, 0x37);
  });
  term.keys({terminal::kbHome});
  term.then([&] { EXPECT_EQ(files().front(), "file01.zfg"); });
  // From index 0 a page leads to index 9, which is file10.
  term.keys({terminal::kbPgDn});
  term.then([&] { EXPECT_EQ(nameField(), "file10.zfg"); });
  term.keys({terminal::kbEsc});
  EXPECT_FALSE(run("*.zfg"));
}

TEST_F(FileDialogTest, ALongDirectoryShowsItsEnd) {
  // These 53 characters exceed the 34 columns of the line by themselves, so the front is cut
  // however short the scratch path is. The last part still fits whole.
  const std::string deep = "a-rather-long-directory-name/and-another-one-below-it";
  scratch.dir(deep);
  term.then([&] {
    const std::string shown = directoryLine();
    EXPECT_TRUE(shown.starts_with("…")) << shown;
    EXPECT_TRUE(shown.ends_with("and-another-one-below-it/")) << shown;
  });
  term.keys({terminal::kbEsc});
  run(deep + "/*.*");
}

TEST_F(FileDialogTest, TheExecutableMaskListsPrograms) {
  // Permission to execute decides here, not the extension: pklite is listed without one, and
  // readme.exe is left out.
  scratch.file("pklite", 0755);
  scratch.file("tool.EXE", 0755);
  scratch.file("readme.exe", 0644);
  scratch.file("data.txt", 0644);
  term.then([&] { EXPECT_EQ(files(), (Lines{"pklite", "tool.EXE"})); });
  term.keys({terminal::kbEsc});
  run("*.EXE");
}

TEST_F(FileDialogTest, AMissingDirectoryCannotStart) {
  // A directory that is missing and a plain file in the place of one give different codes. Neither
  // dialog is run, so no script is needed.
  EXPECT_EQ(dialog.start(scratch / "missing/*.zfg"), 2);
  scratch.file("plain");
  EXPECT_EQ(dialog.start(scratch / "plain/*.zfg"), 3);
}

// The matching rules the dialog's lists rely on.
TEST(FileMaskTest, MatchesAsADirectorySearchDid) {
  struct Case {
    const char* name;
    const char* mask;
    bool matches;
  };
  // Case is ignored beyond ASCII too, but ß does not match SS. A mask ending in ".*" also accepts
  // a name without a dot, and an empty mask accepts no name. "*abd" on "abcabd" needs the star to
  // try again after "abc" fails. A byte that is not valid UTF-8 counts as one character and equals
  // only itself.
  const Case cases[] = {
      {"zip.zfg", "*.ZFG", true},
      {"ZIP.ZFG", "*.zfg", true},
      {"Zip.Zfg", "*.ZFG", true},
      {"zip.zfg.bak", "*.ZFG", false},
      {"zipzfg", "*.ZFG", false},
      {"README", "*.*", true},
      {"a.b.c", "*.*", true},
      {".profile", "*.*", true},
      {"README", "README.*", true},
      {"READMEX", "README.*", false},
      {"a1.txt", "a?.txt", true},
      {"a12.txt", "a?.txt", false},
      {"äpfel.TXT", "Ä*.txt", true},
      {"straße", "STRASSE", false},
      {"abcabd", "*abd", true},
      {"x", "", false},
      {"", "*", true},
      {"a\xff.zfg", "a?.zfg", true},
      {"a\xff.zfg", "a\xfe.zfg", false},
      {"a\xff.zfg", "A\xff.ZFG", true},
  };
  for (const Case& c : cases)
    EXPECT_EQ(os::MatchesMask(c.name, c.mask), c.matches) << c.name << " ~ " << c.mask;
}

TEST(PathTest, AbsolutePathWorksOutDotsByTheText) {
  // The second argument is the directory that a relative path starts from. None of these paths has
  // to exist, since only the text is worked on.
  EXPECT_EQ(os::AbsolutePath("sub", "/home/u"), "/home/u/sub");
  EXPECT_EQ(os::AbsolutePath("sub/", "/home/u"), "/home/u/sub");
  EXPECT_EQ(os::AbsolutePath("..", "/home/u"), "/home");
  EXPECT_EQ(os::AbsolutePath("../..", "/home/u"), "/");
  // One step more than there are levels stays at the root.
  EXPECT_EQ(os::AbsolutePath("../../..", "/home/u"), "/");
  EXPECT_EQ(os::AbsolutePath("./a/../b", "/x"), "/x/b");
  EXPECT_EQ(os::AbsolutePath("/etc//passwd", "/x"), "/etc/passwd");
  EXPECT_EQ(os::AbsolutePath("", "/x/"), "/x");
  // A separator already there is not doubled, and an empty path stays empty, as adding one would
  // turn it into the root.
  EXPECT_EQ(os::WithTrailingSeparator("/"), "/");
  EXPECT_EQ(os::WithTrailingSeparator("/a/"), "/a/");
  EXPECT_EQ(os::WithTrailingSeparator(""), "");
  EXPECT_EQ(os::JoinPath("/a/", "b"), "/a/b");
  EXPECT_EQ(os::JoinPath("/", "b"), "/b");
  // The directory part keeps its separator, so the two parts put together give the input again;
  // without a separator that part is empty.
  EXPECT_EQ(os::SplitPath("sub/*.zfg").directory, "sub/");
  EXPECT_EQ(os::SplitPath("sub/*.zfg").name, "*.zfg");
  EXPECT_EQ(os::SplitPath("*.zfg").directory, "");
}

}  // namespace
}  // namespace toolkit
