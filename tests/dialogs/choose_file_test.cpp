/*
 * Plays scripted keys to the file dialog over a scratch directory and checks what it draws,
 * whether it returns true and what it leaves in the name. A choice gives a full path, while a
 * cancel or an unreadable directory leaves the name alone. Checks queued with term.then run while
 * the dialog waits, between the keys queued before and after them, so the order of those calls is
 * the order of the session.
 */
#include "dialogs/choose_file.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "dialogs/boxes.h"
#include "terminal/console.h"
#include "terminal/headless_backend.h"
#include "tests/dialogs/no_box_open.h"
#include "tests/dialogs/scratch_dir.h"

namespace dialogs {
namespace {

using terminal::kbEnter;
using terminal::kbEsc;
using terminal::kbTab;
using terminal::TheConsole;
using Lines = std::vector<std::string>;

class ChooseFileTest : public ::testing::Test {
 protected:
  // Keys left over would mean that the dialog closed earlier than the test believed, so this holds
  // for every test of the fixture.
  void TearDown() override { EXPECT_TRUE(term.scriptDone()); }

  screen::Screen& screen() { return TheConsole().screen(); }
  std::string row(int y, int x1, int x2) { return screen().rowText(y, x1, x2); }
  // The file list: screen rows 11 to 19, columns 18 to 32.
  Lines files() {
    Lines lines;
    for (int y = 11; y <= 19; ++y) {
      std::string line = row(y, 18, 32);
      while (!line.empty() && line.back() == ' ') line.pop_back();
      // The first blank row ends the list, so an empty directory gives no lines and at most nine
      // names are returned.
      if (line.empty()) break;
      lines.push_back(line);
    }
    return lines;
  }

  test_support::ScratchDir scratch;
  terminal::HeadlessBackend term{80, 25};
  terminal::ConsoleScope scope{term};
};

TEST_F(ChooseFileTest, DialogBoxAndItsParts) {
  screen().fill(screen().bounds(), U'▒', 0x17);
  const std::vector<screen::Cell> before = screen().cells();
  term.then([&] {
    // Interior 17..63 x 5..19: the frame one cell outside, the title centred.
    EXPECT_EQ(screen().at(16, 4).ch, U'╒');
    EXPECT_EQ(screen().at(64, 4).ch, U'╕');
    EXPECT_EQ(screen().at(16, 20).ch, U'╘');
    EXPECT_EQ(screen().at(64, 20).ch, U'╛');
    EXPECT_EQ(row(20, 16, 64), "╘═══════ Letters in a list: go to a name ═══════╛");
    EXPECT_EQ(row(4, 35, 45), "Select File");
    EXPECT_EQ(screen().at(35, 4).attr, 0x3F);
    EXPECT_EQ(screen().at(65, 5).attr, 0x01);  // the shadow
    EXPECT_EQ(screen().at(17, 5).attr, 0x30);  // black on cyan
    EXPECT_EQ(row(6, 18, 27), "File name:");
    EXPECT_EQ(row(6, 29, 33), "*.ZFG");
    EXPECT_EQ(row(8, 18, 27), "Directory:");
    // The end column is included, so this reads one character more than the path has, which is the
    // closing slash.
    EXPECT_EQ(row(8, 29, 29 + int(scratch.path().size())), scratch.path() + "/");
    EXPECT_EQ(row(10, 18, 22), "Files");
    EXPECT_EQ(row(10, 36, 46), "Directories");
    EXPECT_EQ(row(11, 36, 38), "../");
    EXPECT_EQ(row(11, 54, 61), "   OK   ");
    EXPECT_EQ(row(14, 54, 61), " Cancel ");
    EXPECT_EQ(row(17, 54, 61), "  Help  ");
    EXPECT_EQ(screen().cursor().y, 6);
  });
  term.keys({kbEsc});
  std::string name;
  EXPECT_FALSE(ChooseFile(".ZFG", "", "Select File", name));
  EXPECT_EQ(screen().cells(), before);
  EXPECT_TRUE(dialogs_test::NoBoxOpen());
}

TEST_F(ChooseFileTest, ListsExactlyTheFilesEndingInTheExtensionInAnyCase) {
  // Only the first three match: "zip.ufg" has another extension, "zfg" has no dot, and the last
  // two go on after ".zfg".
  for (const char* f : {"zip.zfg", "ARJ.ZFG", "Lha.Zfg", "zip.ufg", "zfg", "x.zfgz", "y.zfg.old"})
    scratch.file(std::string("configs/") + f);
  scratch.file("zip.zfg");  // in the current directory, not the one asked for
  term.then([&] { EXPECT_EQ(files(), (Lines{"ARJ.ZFG", "Lha.Zfg", "zip.zfg"})); });
  term.keys({kbEsc});
  std::string name;
  ChooseFile(".ZFG", scratch / "configs/", "Select File", name);
}

TEST_F(ChooseFileTest, CancelLeavesTheFileNameAsItWas) {
  scratch.file("zip.zfg");
  std::string name = "/old/path/kept.zfg";
  // The first Tab leads from the name field to the file list, the fourth to Cancel.
  term.keys({kbTab, kbTab, kbTab, kbTab, kbEnter});  // Cancel
  EXPECT_FALSE(ChooseFile(".ZFG", "", "Select File", name));
  EXPECT_EQ(name, "/old/path/kept.zfg");
  // A second way out: Esc from the file list must keep the name just as the button does.
  term.keys({kbTab, kbEsc});
  EXPECT_FALSE(ChooseFile(".ZFG", "", "Select File", name));
  EXPECT_EQ(name, "/old/path/kept.zfg");
}

TEST_F(ChooseFileTest, TheChosenFileComesBackAsAFullPathWithItsOwnSpelling) {
  scratch.file("Mixed.Zfg");
  term.keys({kbTab, kbEnter});
  std::string name;
  EXPECT_TRUE(ChooseFile(".ZFG", "", "Select File", name));
  EXPECT_EQ(name, scratch / "Mixed.Zfg");
}

TEST_F(ChooseFileTest, ANameTypedWithoutDirectoryIsTakenInTheShownDirectory) {
  scratch.dir("archives");
  // The file is never created, so a typed name need not exist. The result holds nothing of the
  // mask the field starts with.
  term.type("backup.zip");
  term.keys({kbEnter});
  std::string name;
  EXPECT_TRUE(ChooseFile(".*", scratch / "archives/", "Select Archived file", name));
  EXPECT_EQ(name, scratch / "archives/backup.zip");
}

TEST_F(ChooseFileTest, WalksIntoASubdirectoryAndUpAgain) {
  scratch.file("top.txt");
  scratch.file("docs/readme.txt");
  // Directories: "../" then "docs/"; into docs, up again, into docs, pick.
  term.keys({terminal::AltKey('d'), terminal::kbDown, kbEnter});
  term.then([&] { EXPECT_EQ(files(), Lines{"readme.txt"}); });
  // The directory list keeps the focus after the move, with "../" as its first entry, so Enter
  // alone goes up again.
  term.keys({kbEnter});
  term.then([&] { EXPECT_EQ(files(), Lines{"top.txt"}); });
  // Alt-F is needed before the last Enter, which would otherwise act on a directory.
  term.keys({terminal::kbDown, kbEnter, terminal::AltKey('f'), kbEnter});
  std::string name;
  EXPECT_TRUE(ChooseFile(".*", "", " Select File to View ", name));
  EXPECT_EQ(name, scratch / "docs/readme.txt");
}

TEST_F(ChooseFileTest, ALongPathIsReturnedWhole) {
  const std::string deep(60, 'd');
  // The file name alone has 44 characters against 15 columns in the list, so the result cannot
  // come from the text on the screen.
  scratch.file(deep + "/" + std::string(40, 'f') + ".zfg");
  term.keys({kbTab, kbEnter});
  std::string name;
  EXPECT_TRUE(ChooseFile(".ZFG", scratch / (deep + "/"), "Select File", name));
  EXPECT_EQ(name, scratch / (deep + "/" + std::string(40, 'f') + ".zfg"));
  EXPECT_GT(name.size(), 79u);
}

TEST_F(ChooseFileTest, ADirectoryThatCannotBeReadShowsTheError) {
  // A 30-character message: interior 21..59, the text from column 25.
  term.then([&] {
    EXPECT_EQ(row(11, 25, 54), "ERROR OPENING FILE DIALOG BOX2");
    EXPECT_EQ(row(9, 37, 43), " ERROR ");
  });
  // This Enter answers the error message; no key is needed for the dialog itself, and no box may
  // remain open.
  term.keys({kbEnter});
  std::string name = "kept";
  EXPECT_FALSE(ChooseFile(".ZFG", scratch / "missing/", "Select File", name));
  EXPECT_EQ(name, "kept");
  EXPECT_TRUE(dialogs_test::NoBoxOpen());
}

}  // namespace
}  // namespace dialogs
