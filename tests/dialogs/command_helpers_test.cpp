#include "dialogs/command_helpers.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "dialogs/child_environment.h"
#include "os/shell_quote.h"
#include "scratch_dir.h"
#include "toolkit/console.h"
#include "toolkit/headless_backend.h"

namespace dialogs {
namespace {

using toolkit::kbEnter;
using toolkit::TheConsole;

class CommandHelpersTest : public ::testing::Test {
 protected:
  CommandHelpersTest() {
    screen().fill(screen().bounds(), U'.', 0x17);
    screen().write(1, 1, "the program's screen", 0x1E);
  }

  toolkit::Screen& screen() { return TheConsole().screen(); }
  std::string row(int y, int x1 = 1, int x2 = 0) { return screen().rowText(y, x1, x2); }

  test_support::ScratchDir dir;
  toolkit::HeadlessBackend term{80, 25};
  toolkit::ConsoleScope scope{term};
};

TEST_F(CommandHelpersTest, RunCommandInWindowDrawsBrightWhiteOnBlack) {
  screen().setCursor(3, 6);
  RunCommandInWindow("echo archived", 3, 6, 78, 10);
  EXPECT_EQ(row(6, 3, 12), "archived..");
  EXPECT_EQ(screen().at(3, 6).attr, 0x0F);
  EXPECT_EQ(screen().at(11, 6).attr, 0x17);  // not drawn: the line end moves on
  EXPECT_EQ(screen().cursor().y, 7);
  EXPECT_TRUE(term.scriptDone());
}

TEST_F(CommandHelpersTest, RunCommandInWindowAndWaitPausesForAKey) {
  TheConsole().setTextWindow({2, 5, 79, 11});
  screen().setCursor(3, 6);
  bool paused = false;
  term.then([&] {
    paused = true;
    EXPECT_EQ(row(6, 3, 10), "listing.");
    EXPECT_EQ(row(8, 2, 31), " Press Any Key to Continue... ");
  });
  term.keys({kbEnter});
  RunCommandInWindowAndWait("echo listing", 3, 6, 78, 10);
  EXPECT_TRUE(paused);
  EXPECT_TRUE(term.scriptDone());
}

TEST_F(CommandHelpersTest, AQuotedFileNameReachesTheToolUnchangedAndRunsNothingElse) {
  // A stub tool on the children's PATH records the arguments it gets.
  dir.dir("bin");
  std::ofstream(dir / "bin/record")
      << "#!/bin/sh\nfor a in \"$@\"; do printf '<%s>' \"$a\"; done > "
      << os::ShellQuote(dir / "args") << "\n";
  ::chmod((dir / "bin/record").c_str(), 0755);
  dir.file("victim");
  PrepareChildEnvironment();
  SetChildPath(dir / "bin");
  const std::string name = "my file's $(touch pwned); rm victim `touch pwned2`.zip";
  RunCommandInWindow("record -a " + os::ShellQuote(name) + " " + os::ShellQuote(""), 3, 6, 78, 10);
  RestoreEnvironment();
  std::ifstream in(dir / "args");
  std::stringstream args;
  args << in.rdbuf();
  EXPECT_EQ(args.str(), "<-a><" + name + ">");
  EXPECT_FALSE(std::filesystem::exists(dir / "pwned"));
  EXPECT_FALSE(std::filesystem::exists(dir / "pwned2"));
  EXPECT_TRUE(std::filesystem::exists(dir / "victim"));
}

TEST_F(CommandHelpersTest, RunDosCommandAndWaitShowsTheOutputOnAClearedScreenThenRestoresIt) {
  TheConsole().setTextWindow({2, 6, 78, 8});
  TheConsole().setTextAttr(0x4E);
  screen().setCursor(5, 7);
  const auto before = screen().cells();
  bool paused = false;
  term.then([&] {
    paused = true;
    EXPECT_EQ(row(1), "hello" + std::string(75, ' '));
    EXPECT_EQ(row(2, 1, 10), "a       b ");
    EXPECT_EQ(row(3), std::string(80, ' '));
    EXPECT_EQ(row(4, 1, 31), " Press Any Key to Continue...  ");
    EXPECT_EQ(row(25), std::string(80, ' '));
    EXPECT_EQ(screen().at(1, 1).attr, 0x07);
  });
  term.keys({kbEnter});
  RunDosCommandAndWait("echo hello; printf 'a\\tb\\n'");
  EXPECT_TRUE(paused);
  EXPECT_TRUE(term.scriptDone());
  EXPECT_EQ(screen().cells(), before);
  EXPECT_EQ(screen().cursor().x, 5);
  EXPECT_EQ(screen().cursor().y, 7);
  EXPECT_EQ(TheConsole().textWindow(), (toolkit::Rect{2, 6, 78, 8}));
  EXPECT_EQ(TheConsole().textAttr(), 0x4E);
}

TEST_F(CommandHelpersTest, RunDosCommandAndWaitPausesAfterACommandThatCannotBeFound) {
  bool paused = false;
  term.then([&] {
    paused = true;
    EXPECT_NE(row(1).find("no-such-command-here"), std::string::npos);
    EXPECT_NE(row(1).find("not found"), std::string::npos);
    EXPECT_EQ(row(3, 1, 30), " Press Any Key to Continue... ");
  });
  term.keys({kbEnter});
  RunDosCommandAndWait("no-such-command-here");
  EXPECT_TRUE(paused);
}

TEST_F(CommandHelpersTest, RunDosCommandRunsWithoutAPause) {
  const auto before = screen().cells();
  RunDosCommand("echo on the screen; echo ran > " + os::ShellQuote(dir / "ran"));
  EXPECT_TRUE(std::filesystem::exists(dir / "ran"));
  EXPECT_EQ(screen().cells(), before);
  EXPECT_TRUE(term.scriptDone());
}

}  // namespace
}  // namespace dialogs
