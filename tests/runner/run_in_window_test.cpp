#include "runner/run_in_window.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <filesystem>
#include <string>

#include "toolkit/console.h"
#include "toolkit/headless_backend.h"

namespace runner {
namespace {

using toolkit::TheConsole;

// An 80 x 25 screen of dots, so that drawn blanks show; the run window is
// columns 11..30, rows 5..9: twenty columns, five rows.
class RunInWindowTest : public ::testing::Test {
 protected:
  static constexpr uint8_t kLeft = 11, kTop = 5, kRight = 30, kBottom = 9, kAttr = 0x1E;

  RunInWindowTest() {
    screen().fill(screen().bounds(), U'.', 0x07);
    screen().setCursor(kLeft, kTop);
  }

  toolkit::Screen& screen() { return TheConsole().screen(); }
  // Row y of the run window.
  std::string row(int y) { return screen().rowText(y, kLeft, kRight); }
  int16_t run(const std::string& command) {
    return RunInWindow(command, true, kLeft, kTop, kRight, kBottom, kAttr, environment);
  }

  toolkit::HeadlessBackend term{80, 25};
  toolkit::ConsoleScope scope{term};
  os::Environment environment = os::Environment::OfThisProcess();
};

TEST_F(RunInWindowTest, TabPutsTheThirdLetterInTheNinthColumnOfTheWindow) {
  EXPECT_EQ(run("printf 'ab\\tc'"), 0);
  EXPECT_EQ(row(5), "ab      c...........");
  EXPECT_EQ(screen().at(kLeft + 8, kTop).ch, U'c');
  EXPECT_EQ(screen().at(kLeft + 8, kTop).attr, kAttr);
  // The cursor stays where the drawing left it.
  EXPECT_EQ(screen().cursor().x, kLeft + 9);
  EXPECT_EQ(screen().cursor().y, kTop);
}

TEST_F(RunInWindowTest, ALineLongerThanTheWindowWraps) {
  run("printf '%s' abcdefghijklmnopqrstuvwxy");
  EXPECT_EQ(row(5), "abcdefghijklmnopqrst");
  EXPECT_EQ(row(6), "uvwxy...............");
  EXPECT_EQ(screen().cursor().x, kLeft + 5);
  EXPECT_EQ(screen().cursor().y, kTop + 1);
}

TEST_F(RunInWindowTest, OutputReachingTheBottomRightCellScrollsAndGoesOnOnTheBottomRow) {
  run("printf '1\\n2\\n3\\n4\\n%s' ABCDEFGHIJKLMNOPQRST; printf Z");
  EXPECT_EQ(screen().rowText(4, kLeft, kRight), "....................");
  EXPECT_EQ(row(5), "2...................");
  EXPECT_EQ(row(6), "3...................");
  EXPECT_EQ(row(7), "4...................");
  EXPECT_EQ(row(8), "ABCDEFGHIJKLMNOPQRST");
  EXPECT_EQ(row(9), "Z                   ");
  EXPECT_EQ(screen().at(kLeft + 1, kBottom).attr, kAttr);  // the line scrolled in
  EXPECT_EQ(screen().cursor().x, kLeft + 1);
  EXPECT_EQ(screen().cursor().y, kBottom);
}

TEST_F(RunInWindowTest, BackspaceAtTheLeftEdgeDoesNothing) {
  run("printf '\\bX\\n\\rab\\bY'");
  EXPECT_EQ(row(5), "X...................");
  EXPECT_EQ(row(6), "aY..................");
}

TEST_F(RunInWindowTest, AnEmptyWriteDrawsNothing) {
  screen().setCursor(kLeft + 3, kTop + 1);
  EXPECT_EQ(run("printf ''"), 0);
  for (int y = kTop; y <= kBottom; ++y) EXPECT_EQ(row(y), "....................");
  EXPECT_EQ(screen().cursor().x, kLeft + 3);
  EXPECT_EQ(screen().cursor().y, kTop + 1);
}

TEST_F(RunInWindowTest, InvalidWindowsRunNothing) {
  const std::string marker = std::filesystem::temp_directory_path() / "run-in-window-marker";
  std::filesystem::remove(marker);
  struct Window {
    uint8_t left, top, right, bottom;
  };
  for (Window w :
       {Window{0, 5, 30, 9}, Window{11, 0, 30, 9}, Window{31, 5, 30, 9}, Window{11, 10, 30, 9}}) {
    const auto before = screen().cells();
    EXPECT_EQ(RunInWindow("echo x; touch " + marker, true, w.left, w.top, w.right, w.bottom, kAttr,
                          environment),
              kInvalidWindow);
    EXPECT_EQ(screen().cells(), before);
    EXPECT_FALSE(std::filesystem::exists(marker));
  }
}

TEST_F(RunInWindowTest, AOneColumnWindowIsAWindow) {
  EXPECT_EQ(RunInWindow("printf ab", true, 40, 5, 40, 9, kAttr, environment), 0);
  EXPECT_EQ(screen().at(40, 5).ch, U'a');
  EXPECT_EQ(screen().at(40, 6).ch, U'b');
}

TEST_F(RunInWindowTest, TheCursorIsMovedIntoTheWindowAndASecondRunContinuesBelowTheFirst) {
  screen().setCursor(2, 20);  // left of and below the window
  run("echo first");
  run("echo second");
  // The first run starts on the bottom row; each line end scrolls.
  EXPECT_EQ(row(6), "....................");
  EXPECT_EQ(row(7), "first...............");
  EXPECT_EQ(row(8), "second              ");
  EXPECT_EQ(row(9), "                    ");
}

TEST_F(RunInWindowTest, OutputWrittenJustBeforeTheChildEndsIsDrawn) {
  run("printf 'last words'; exec 1>&-");
  EXPECT_EQ(row(5), "last words..........");
}

TEST_F(RunInWindowTest, ThePtyHasTheWindowsSize) {
  run("stty size");
  EXPECT_EQ(row(5), "5 20................");
}

TEST_F(RunInWindowTest, KeysTypedDuringTheRunReachTheChild) {
  term.type("hello");
  term.keys({toolkit::kbEnter});
  run("read line; echo \"got $line\"");
  // The pty echoes what was typed, then the child answers.
  EXPECT_EQ(row(5), "hello...............");
  EXPECT_EQ(row(6), "got hello...........");
  EXPECT_TRUE(term.scriptDone());
}

TEST_F(RunInWindowTest, CtrlCStopsTheChildAndNotThisProgram) {
  term.keys({toolkit::kbCtrlC});
  EXPECT_EQ(run("sleep 30; echo survived"), 0);
  EXPECT_EQ(row(5).find("survived"), std::string::npos);
}

TEST_F(RunInWindowTest, TheChildGetsTheEnvironmentItIsGiven) {
  environment.set("JEVO_RUN_MARK", "from-the-caller");
  run("echo $JEVO_RUN_MARK");
  EXPECT_EQ(row(5), "from-the-caller.....");
}

TEST_F(RunInWindowTest, NoDescriptorOfThisProgramReachesTheChild) {
  // Only the pty as standard input, output and error, and the listing's own.
  run("ls /proc/self/fd | tr '\\n' ' '");
  EXPECT_EQ(row(5), "0 1 2 3 ............");
}

TEST_F(RunInWindowTest, NoChildIsLeftUnreaped) {
  run("true");
  run("exit 3");
  EXPECT_EQ(waitpid(-1, nullptr, WNOHANG), -1);
  EXPECT_EQ(errno, ECHILD);
}

TEST_F(RunInWindowTest, AProgramThatCannotBeExecutedGivesItsErrorNumber) {
  EXPECT_EQ(
      RunInWindow("/nonexistent/program", false, kLeft, kTop, kRight, kBottom, kAttr, environment),
      2);
}

TEST_F(RunInWindowTest, RunInWindowAndWaitPausesBelowTheOutput) {
  // The caller's box: its interior is the text window.
  TheConsole().setTextWindow({5, 4, 60, 10});
  TheConsole().setTextAttr(0x70);
  screen().setCursor(kLeft, kTop);
  bool paused = false;
  term.then([&] {
    paused = true;
    EXPECT_EQ(row(5), "done................");
    // The output's line end left the cursor on row 6; a line end, then the
    // prompt at the left edge of the text window.
    EXPECT_EQ(screen().rowText(6, kLeft, kRight), "....................");
    EXPECT_EQ(screen().rowText(7, 5, 34), " Press Any Key to Continue... ");
    EXPECT_EQ(screen().at(5, 7).attr, 0x70);
  });
  term.keys({toolkit::kbSpace});
  EXPECT_EQ(RunInWindowAndWait("echo done", true, kLeft, kTop, kRight, kBottom, kAttr, environment),
            0);
  EXPECT_TRUE(paused);
  EXPECT_TRUE(term.scriptDone());
}

TEST_F(RunInWindowTest, ScreenUpdatesKeepToTheFrameRate) {
  const int before = term.presentCount();
  const auto start = std::chrono::steady_clock::now();
  run("i=0; while [ $i -lt 2000 ]; do echo line $i; i=$((i+1)); done");
  const auto elapsed = std::chrono::steady_clock::now() - start;
  EXPECT_EQ(row(8), "line 1999           ");
  EXPECT_EQ(row(9), "                    ");
  // Thousands of writes, shown at most once every sixtieth of a second (and
  // once when the run starts).
  const auto frames = elapsed / std::chrono::microseconds(1'000'000 / 60);
  EXPECT_LE(term.presentCount() - before, frames + 2);
}

}  // namespace
}  // namespace runner
