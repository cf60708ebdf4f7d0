// The directory screens reached through the main menu of the running shell.

#include <sys/stat.h>

#include "shell_fixture.h"

namespace shell_test {
namespace {

TEST_F(ShellTest, ChangeDirThenDosCommandPwdShowsTheNewDirectory) {
  ASSERT_EQ(::mkdir((dir() + "/target dir").c_str(), 0755), 0);
  term.keys({terminal::kbDown});  // the "JEvo" sub-menu
  term.type("D");                 // "Change Dir"
  term.then([&] { EXPECT_EQ(row(1, 1, 34), " Change Directory: Enter to Select"); });
  term.keys({terminal::kbDown, terminal::kbEnter});
  term.keys({terminal::kbLeft});  // on to the "Accesories" sub-menu
  term.type("D");                 // "Dos Command"
  term.type("pwd");
  term.keys({terminal::kbEnter});
  term.then([&] {
    bool shown = false;
    for (int y = 1; y <= 25; ++y) shown = shown || row(y).starts_with(dir() + "/target dir ");
    EXPECT_TRUE(shown);
  });
  term.keys({terminal::kbEnter, terminal::kbAltX});
  EXPECT_EQ(Start(), 0);
}

TEST_F(ShellTest, SelectFilesAndFileUtilitiesOpenFromTheMenu) {
  term.keys({terminal::kbDown});
  term.type("S");  // "Select Files"
  term.then([&] {
    EXPECT_EQ(row(1, 1, 76),
              "Select Files to Archive: Press <Space> to Mark a File   CTRL-D:Chg Directory");
  });
  term.keys({terminal::kbEsc, terminal::kbLeft});
  term.type("U");  // "File Utilities"
  term.then([&] {
    EXPECT_EQ(row(1, 1, 69),
              " Directory Utilities: <Space>: Mark File  F3:Select All  F4:Clear All");
    EXPECT_EQ(screen().at(9, 3).ch, U'╔');
  });
  term.keys({terminal::kbEsc});
  term.then([&] {
    EXPECT_EQ(row(1, 1, 11), " JEvo  UnJE");  // the menu is back
    EXPECT_EQ(row(25), std::string(80, ' ').replace(0, 22, "Copy Move Delete Files"));
  });
  term.keys({terminal::kbAltX});
  EXPECT_EQ(Start(), 0);
}

}  // namespace
}  // namespace shell_test
