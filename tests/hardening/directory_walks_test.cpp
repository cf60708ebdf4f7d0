// Directory walks that meet symbolic link loops, directories that cannot be
// read and directories removed while they are listed: the lists and the
// tree go on, and every screen still ends with Esc. (tests/os and
// tests/toolkit have the tree not following links, unreadable directories
// in the tree and the list, and directories vanishing while the tree is
// read; tests/shell a directory vanishing before it is chosen.)

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "os/files.h"
#include "shell/change_directory.h"
#include "shell/directory_utilities.h"
#include "shell/select_files.h"
#include "tests/shell/screen_fixture.h"

namespace hardening {
namespace {

using terminal::kbDown;
using terminal::kbEnter;
using terminal::kbEsc;

class DirectoryWalks : public shell_test::ScreenTest {
 protected:
  // The name column of the selection screen's list, row of entry i.
  std::string entryRow(int i) { return row(4 + i, 2, 24); }
};

// "loop" and "a/back" lead back up, "self" names itself. The list shows
// them and enters "loop" as any directory; the tree, which follows no link,
// ends.
TEST_F(DirectoryWalks, SymbolicLinkLoops) {
  MakeDir("a");
  MakeFile("a/file");
  MakeLink(".", "loop");
  MakeLink("..", "a/back");
  MakeLink("self", "self");

  term.then([&] {
    EXPECT_EQ(entryRow(1), " a/                    ");
    EXPECT_EQ(entryRow(2), " loop/                 ");
  });
  term.keys({kbDown, kbDown, kbEnter});
  term.then([&] { EXPECT_NE(row(3).find("/loop/*.*"), std::string::npos) << row(3); });
  term.keys({kbEsc});
  shell::SelectFiles("*.*");

  term.keys({kbEnter});
  shell::ChangeDirectory();
  EXPECT_EQ(os::CurrentDirectory(), root());
  EXPECT_TRUE(term.scriptDone());
}

// Read as an ordinary user, for whom permissions hold.
TEST_F(DirectoryWalks, ADirectoryThatCannotBeReadOrEntered) {
  MakeDir("locked");
  MakeFile("locked/inside");
  ASSERT_EQ(::chmod(at("locked").c_str(), 0), 0);
  ASSERT_TRUE(BecomeOrdinaryUser());

  // Entering it from the list says why it cannot and leaves the list as it was.
  term.keys({kbDown, kbEnter});
  ExpectMessage("FOLDER NOT OPENED: PERMISSION DENIED", " ERROR ");
  term.then([&] {
    EXPECT_EQ(entryRow(1), " locked/               ");
    EXPECT_NE(row(3).find(root() + "/*.*"), std::string::npos) << row(3);
  });
  term.keys({kbEsc});
  shell::SelectFiles("*.*");

  // Chosen in the tree (its one directory below the current one), it
  // cannot be made current.
  term.keys({kbDown, kbEnter});
  ExpectMessage("DIRECTORY NOT FOUND", "Error");
  shell::ChangeDirectory();
  EXPECT_EQ(os::CurrentDirectory(), root());
  EXPECT_TRUE(term.scriptDone());
}

TEST_F(DirectoryWalks, ACurrentDirectoryThatCannotBeRead) {
  MakeDir("locked");
  ASSERT_EQ(::chdir(at("locked").c_str()), 0);
  ASSERT_EQ(::chmod(at("locked").c_str(), 0311), 0);  // may be entered, not read
  ASSERT_TRUE(BecomeOrdinaryUser());

  ExpectMessage("FAILED TO OPEN DIRECTORY LISTING...", " ERROR ");
  shell::SelectFiles("*.*");
  shell::DirectoryUtilities("*.*");  // nothing to list: it ends at once
  EXPECT_TRUE(term.scriptDone());
}

// The directory goes while its list is on the screen: the files marked
// there cannot be copied, which is shown for each, and the list stays.
TEST_F(DirectoryWalks, ADirectoryRemovedWhileListed) {
  MakeDir("gone");
  MakeDir("dest");
  for (const char* f : {"gone/one", "gone/two"}) MakeFile(f, "x");
  ASSERT_EQ(::chdir(at("gone").c_str()), 0);

  term.then([&] { std::filesystem::remove_all(at("gone")); });
  term.keys({terminal::kbF3, terminal::kbAltC});
  term.type(at("dest"));
  term.keys({kbEnter});
  ExpectMessage("ERROR COPYING FILE...", " FILE ERROR ");
  ExpectMessage("ERROR COPYING FILE...", " FILE ERROR ");
  term.then([&] { EXPECT_NE(row(5, 10, 40).find("one"), std::string::npos) << Everything(); });
  term.keys({kbEsc});
  shell::DirectoryUtilities("*.*");

  // The selection screen adds the vanished files as they were listed and
  // leaves by its parent entry as well as by Esc.
  ASSERT_EQ(::mkdir(at("gone").c_str(), 0755), 0);
  MakeFile("gone/three");
  ASSERT_EQ(::chdir(at("gone").c_str()), 0);
  term.then([&] { std::filesystem::remove_all(at("gone")); });
  term.keys({terminal::kbF3, terminal::kbF2, kbEnter});
  term.then([&] { EXPECT_NE(row(3).find(root() + "/*.*"), std::string::npos) << row(3); });
  term.keys({kbEsc});
  shell::SelectFiles("*.*");
  EXPECT_EQ(shell::State().SelectedFiles, std::vector<std::string>{at("gone/three")});
  EXPECT_TRUE(std::filesystem::is_empty(at("dest")));
  EXPECT_TRUE(term.scriptDone());
}

}  // namespace
}  // namespace hardening
