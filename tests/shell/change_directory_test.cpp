#include "shell/change_directory.h"

#include <sys/mount.h>

#include <filesystem>

#include "os/drives.h"
#include "screen/text_columns.h"
#include "screen_fixture.h"

namespace shell_test {
namespace {

using terminal::kbCtrlC;
using terminal::kbDown;
using terminal::kbEnter;
using terminal::kbEsc;

// The tree opens on the current directory, the scratch directory; its one
// subdirectory "target" is the entry below it.
class ChangeDirectoryTest : public ScreenTest {
 protected:
  void SetUp() override {
    ScreenTest::SetUp();
    MakeDir("target");
  }
  void ExpectTreeOnScreen() {
    term.then([&] {
      EXPECT_EQ(row(1, 1, 34), " Change Directory: Enter to Select");
      EXPECT_EQ(row(25, 1, 22), " Ctrl-C: Change Drive ");
      EXPECT_EQ(screen().at(49, 2).ch, U'╒');
      EXPECT_EQ(screen().at(76, 23).ch, U'╛');
    });
  }
};

TEST_F(ChangeDirectoryTest, EnterMakesTheHighlightedDirectoryCurrent) {
  ExpectTreeOnScreen();
  term.keys({kbDown, kbEnter});
  shell::ChangeDirectory();
  EXPECT_EQ(os::CurrentDirectory(), at("target"));
  EXPECT_EQ(row(1), std::string(80, ' '));              // top line cleared
  EXPECT_EQ(row(25, 1, 22), " Ctrl-C: Change Drive ");  // left for the caller
  EXPECT_EQ(screen().at(49, 2).ch, screen::Cell().ch);  // tree closed
  EXPECT_TRUE(term.scriptDone());
}

TEST_F(ChangeDirectoryTest, TheBottomLineShowsTheHighlightedPathWholeOrItsEnd) {
  const std::string deep = "target/" + std::string(30, 'x') + "/漢字のディレクトリの名前です";
  ASSERT_TRUE(std::filesystem::create_directories(at(deep)));
  const std::string kText = " Ctrl-C: Change Drive ";
  term.then(
      [&] { EXPECT_EQ(row(25), kText + " " + root() + std::string(57 - root().size(), ' ')); });
  term.type("漢");  // type-ahead finds it below "target" and the long name
  term.then([&] {
    // 57 columns after the line's own text: an ellipsis, then the end of
    // the path, whose last character never stands half cut.
    const std::string line = row(25, 24, 80);
    EXPECT_TRUE(line.starts_with("…")) << line;
    EXPECT_NE(line.find("x/漢字のディレクトリの名前です"), std::string::npos) << line;
    EXPECT_EQ(screen::TextColumns(line), 57) << line;
  });
  term.keys({kbEnter});
  shell::ChangeDirectory();
  EXPECT_EQ(os::CurrentDirectory(), at(deep));
  EXPECT_EQ(row(25), kText + std::string(80 - kText.size(), ' '));  // the path is gone
}

// The path on the bottom line takes the room the screen's width gives it,
// at every size the terminal is resized to.
TEST_F(ChangeDirectoryTest, TheHighlightedPathFollowsTheScreensWidth) {
  const std::string deep = "target/" + std::string(120, 'x');
  ASSERT_TRUE(std::filesystem::create_directories(at(deep)));
  std::string at80;
  term.type("xxx");  // type-ahead to the long name
  term.then([&] { at80 = row(25); });
  term.then([&] { term.resize(200, 60); });
  term.then([&] {
    const std::string line = screen().rowText(60);
    EXPECT_NE(line.find(at(deep)), std::string::npos) << line;  // whole, with room to spare
  });
  term.then([&] { term.resize(80, 25); });
  term.then([&] { EXPECT_EQ(row(25), at80); });
  term.keys({kbEsc});
  ExpectMessage("ERROR SELECTING DIRECTORY", "Error");
  shell::ChangeDirectory();
}

TEST_F(ChangeDirectoryTest, EscLeavesTheDirectoryWithAnError) {
  term.keys({kbEsc});
  ExpectMessage("ERROR SELECTING DIRECTORY", "Error");
  shell::ChangeDirectory();
  EXPECT_EQ(os::CurrentDirectory(), root());
}

// The tree shows directories at any depth; one whose path passes the
// system's limit cannot be made current, and the message says why.
TEST_F(ChangeDirectoryTest, ADirectoryWithAPathTooLongSaysWhyItIsNotMadeCurrent) {
  MakeChain("target", 17, std::string(250, 'z'), std::string(250, 'y'));
  term.type("yyy");
  term.keys({kbEnter});
  ExpectMessage("DIRECTORY NOT MADE CURRENT: ITS PATH IS LONGER THAN 4095 BYTES", "Error");
  shell::ChangeDirectory();
  EXPECT_EQ(os::CurrentDirectory(), root());
  EXPECT_TRUE(term.scriptDone());
}

TEST_F(ChangeDirectoryTest, ADirectoryThatVanishedIsNotFound) {
  term.then([&] { ASSERT_EQ(::rmdir(at("target").c_str()), 0); });
  term.keys({kbDown, kbEnter});
  ExpectMessage("DIRECTORY NOT FOUND", "Error");
  shell::ChangeDirectory();
  EXPECT_EQ(os::CurrentDirectory(), root());
}

TEST_F(ChangeDirectoryTest, ALetterWithNoDriveRingsAndEmptiesTheTreeWhichStays) {
  term.keys({kbCtrlC});
  term.type("A");  // drives begin at C
  term.keys({kbEnter});
  term.then([&] {
    EXPECT_EQ(term.bells(), 1);
    for (int y = 3; y <= 22; ++y) EXPECT_EQ(row(y, 50, 75), std::string(26, ' ')) << y;
  });
  ExpectTreeOnScreen();
  term.keys({kbEnter});  // on the empty tree
  ExpectMessage("ERROR SELECTING DIRECTORY", "Error");
  shell::ChangeDirectory();
  EXPECT_EQ(os::CurrentDirectory(), root());
}

TEST_F(ChangeDirectoryTest, DirectoryTreeGivesThePathOrNothing) {
  std::string path = "stale";
  term.keys({kbEsc});
  EXPECT_FALSE(shell::DirectoryTree(os::CurrentDriveLetter(), path));
  EXPECT_EQ(path, "");
  term.keys({kbDown, kbEnter});
  EXPECT_TRUE(shell::DirectoryTree(os::CurrentDriveLetter(), path));
  EXPECT_EQ(path, at("target"));
  EXPECT_EQ(os::CurrentDirectory(), root());  // only ChangeDirectory changes it
}

// A second drive: the directory "target/disk" bound to "target/point", so
// that "target" stays the scratch directory's only subdirectory.
class ChangeDriveTest : public ChangeDirectoryTest {
 protected:
  void SetUp() override {
    ChangeDirectoryTest::SetUp();
    if (!PrivateMounts()) GTEST_SKIP() << "needs root to mount a second drive";
    MakeDir("target/disk");
    MakeDir("target/disk/inside");
    MakeDir("target/point");
    ASSERT_EQ(::mount(at("target/disk").c_str(), point().c_str(), nullptr, MS_BIND, nullptr), 0);
    for (const os::Drive& d : os::Drives())
      if (d.mountPoint == point()) letter_ = d.letter;
    if (!letter_) GTEST_SKIP() << "the scratch directory is on no drive";
  }
  void TearDown() override {
    ::umount2(point().c_str(), MNT_DETACH);
    ChangeDirectoryTest::TearDown();
  }
  std::string point() const { return at("target/point"); }
  char letter_ = 0;
};

TEST_F(ChangeDriveTest, TheRootOfAnotherDriveBecomesCurrentWithItsDrive) {
  term.keys({kbCtrlC});
  term.type(std::string(1, letter_));
  term.keys({kbEnter});
  term.then([&] {
    EXPECT_EQ(row(3, 50, 75), point().substr(0, 26));
    EXPECT_TRUE(row(4, 50, 75).starts_with("└──inside")) << row(4, 50, 75);
  });
  term.keys({kbEnter});
  shell::ChangeDirectory();
  EXPECT_EQ(os::CurrentDirectory(), point());
  EXPECT_EQ(os::CurrentDriveLetter(), letter_);
}

TEST_F(ChangeDriveTest, EscAtTheDrivePromptGoesBackToTheCurrentDrive) {
  term.keys({kbCtrlC});
  term.type(std::string(1, letter_));
  term.keys({kbEnter, kbCtrlC, kbEsc});
  // The tree of the current drive again, on the current directory.
  term.keys({kbDown, kbEnter});
  shell::ChangeDirectory();
  EXPECT_EQ(os::CurrentDirectory(), at("target"));
}

}  // namespace
}  // namespace shell_test
