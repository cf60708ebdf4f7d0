#include "runner/run_in_window.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>

#include "os/shell_quote.h"
#include "terminal/console.h"
#include "terminal/headless_backend.h"
#include "tests/dialogs/scratch_dir.h"

namespace runner {
namespace {

using terminal::TheConsole;

// An 80 x 25 screen of dots, so that drawn blanks show; the run window is
// columns 11..30, rows 5..9: twenty columns, five rows.
class RunInWindowTest : public ::testing::Test {
 protected:
  static constexpr uint8_t kLeft = 11, kTop = 5, kRight = 30, kBottom = 9, kAttr = 0x1E;
  static constexpr screen::Rect kWindow{kLeft, kTop, kRight, kBottom};

  RunInWindowTest() {
    // The members below are set up before this body runs, so TheConsole() already works on the
    // headless terminal.
    screen().fill(screen().bounds(), U'.', 0x07);
    screen().setCursor(kLeft, kTop);
  }

  screen::Screen& screen() { return TheConsole().screen(); }
  // Row y of the run window.
  std::string row(int y) { return screen().rowText(y, kLeft, kRight); }
  os::RunOutcome run(const std::string& command) {
    return RunInWindow({.command = command, .window = kWindow, .attr = kAttr}, environment);
  }

  terminal::HeadlessBackend term{80, 25};
  terminal::ConsoleScope scope{term};
  os::Environment environment = os::Environment::OfThisProcess();
};

TEST_F(RunInWindowTest, TabPutsTheThirdLetterInTheNinthColumnOfTheWindow) {
  // "ab" leaves the cursor two columns into the window, the tab writes 6 blanks, and "c" lands at
  // offset 8, the ninth column.
  EXPECT_TRUE(run("printf 'ab\\tc'").succeeded());
  EXPECT_EQ(row(5), "ab      c...........");
  EXPECT_EQ(screen().at(kLeft + 8, kTop).ch, U'c');
  EXPECT_EQ(screen().at(kLeft + 8, kTop).attr, kAttr);
  // The cursor stays where the drawing left it.
  EXPECT_EQ(screen().cursor().x, kLeft + 9);
  EXPECT_EQ(screen().cursor().y, kTop);
}

TEST_F(RunInWindowTest, ALineLongerThanTheWindowWraps) {
  // 25 letters in 20 columns: 20 on the first row and 5 on the second.
  run("printf '%s' abcdefghijklmnopqrstuvwxy");
  EXPECT_EQ(row(5), "abcdefghijklmnopqrst");
  EXPECT_EQ(row(6), "uvwxy...............");
  EXPECT_EQ(screen().cursor().x, kLeft + 5);
  EXPECT_EQ(screen().cursor().y, kTop + 1);
}

TEST_F(RunInWindowTest, OutputReachingTheBottomRightCellScrollsAndGoesOnOnTheBottomRow) {
  // The four digits take rows 5 to 8 and the twenty letters fill row 9. The last letter scrolls
  // the window, which drops the "1", and Z starts the new bottom row. Row 4, just above the
  // window, must stay as it was.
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
  // The first backspace comes at the left edge, so X still lands in the first column. The second
  // one steps back over the "b", and Y takes its place.
  run("printf '\\bX\\n\\rab\\bY'");
  EXPECT_EQ(row(5), "X...................");
  EXPECT_EQ(row(6), "aY..................");
}

TEST_F(RunInWindowTest, AnEmptyWriteDrawsNothing) {
  screen().setCursor(kLeft + 3, kTop + 1);
  EXPECT_TRUE(run("printf ''").succeeded());
  for (int y = kTop; y <= kBottom; ++y) EXPECT_EQ(row(y), "....................");
  EXPECT_EQ(screen().cursor().x, kLeft + 3);
  EXPECT_EQ(screen().cursor().y, kTop + 1);
}

TEST_F(RunInWindowTest, InvalidWindowsRunNothing) {
  const test_support::ScratchDir scratch;
  const std::string marker = scratch / "marker";
  for (screen::Rect w : {screen::Rect{0, 5, 30, 9}, screen::Rect{11, 0, 30, 9},
                         screen::Rect{31, 5, 30, 9}, screen::Rect{11, 10, 30, 9}}) {
    const auto before = screen().cells();
    const std::string command = "echo x; touch " + marker;
    EXPECT_EQ(RunInWindow({.command = command, .window = w}, environment),
              (os::RunOutcome{os::RunOutcome::End::NotStarted, EINVAL}));
    EXPECT_EQ(screen().cells(), before);
    EXPECT_FALSE(std::filesystem::exists(marker));
  }
}

TEST_F(RunInWindowTest, AOneColumnWindowIsAWindow) {
  // Equal left and right edges are valid. "a" fills the only column, so "b" goes to the row below.
  EXPECT_TRUE(
      RunInWindow({.command = "printf ab", .window = {40, 5, 40, 9}}, environment).succeeded());
  EXPECT_EQ(screen().at(40, 5).ch, U'a');
  EXPECT_EQ(screen().at(40, 6).ch, U'b');
}

TEST_F(RunInWindowTest, TheCursorIsMovedIntoTheWindowAndASecondRunContinuesBelowTheFirst) {
  // The cursor is brought to the bottom left cell. "first" is drawn on row 9 and scrolled to row 8
  // by its line end; the second run scrolls it on to row 7. Rows scrolled in are blank, which is
  // why "second" is followed by spaces and "first" by the dots that were there.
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
  // The shell closes its standard output and ends at once, so the text may still be waiting in the
  // pty when the end of the child is noticed.
  run("printf 'last words'; exec 1>&-");
  EXPECT_EQ(row(5), "last words..........");
}

TEST_F(RunInWindowTest, ThePtyHasTheWindowsSize) {
  run("stty size");
  // stty prints the rows first, then the columns.
  EXPECT_EQ(row(5), "5 20................");
}

TEST_F(RunInWindowTest, KeysTypedDuringTheRunReachTheChild) {
  term.type("hello");
  term.keys({terminal::kbEnter});
  run("read line; echo \"got $line\"");
  // The pty echoes what was typed, then the child answers.
  EXPECT_EQ(row(5), "hello...............");
  EXPECT_EQ(row(6), "got hello...........");
  EXPECT_TRUE(term.scriptDone());
}

TEST_F(RunInWindowTest, CtrlCInterruptsTheChildAndNotThisProgram) {
  term.keys({terminal::kbCtrlC});
  EXPECT_EQ(run("sleep 30; echo survived"),
            (os::RunOutcome{os::RunOutcome::End::Signalled, SIGINT}));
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
  // A descriptor inherited from this program would appear as a further number. The 3 is the
  // directory that ls has open while it lists it.
  EXPECT_EQ(row(5), "0 1 2 3 ............");
}

TEST_F(RunInWindowTest, NoChildIsLeftUnreaped) {
  run("true");
  run("exit 3");
  EXPECT_EQ(waitpid(-1, nullptr, WNOHANG), -1);
  // ECHILD tells that there are no children at all, as opposed to some other failure of waitpid.
  EXPECT_EQ(errno, ECHILD);
}

TEST_F(RunInWindowTest, TheOutcomeTellsHowTheChildEnded) {
  using End = os::RunOutcome::End;
  struct Case {
    const char* command;
    os::RunOutcome outcome;
  };
  const Case cases[] = {
      {"true", {End::Exited, 0}},
      {"echo fails; exit 15", {End::Exited, 15}},
      {"kill -9 $$", {End::Signalled, SIGKILL}},
      {"kill -TERM $$", {End::Signalled, SIGTERM}},
      // An interpreter's 128 + N is a status like any other: the child was
      // not killed. A program run in the interpreter's place is the child.
      {"sh -c 'kill -9 $$'; exit $?", {End::Exited, 137}},
      {"exec sh -c 'kill -HUP $$'", {End::Signalled, SIGHUP}},
      // So are the interpreter's statuses of a program it did not find or
      // could not run: the caller knows whether it looked for it first.
      {"/nonexistent/program", {End::Exited, 127}},
      {"/dev/null", {End::Exited, 126}},
  };
  for (const Case& c : cases) EXPECT_EQ(run(c.command), c.outcome) << c.command;
}

// A program the line starts directly that the system then cannot execute
// (a script whose interpreter is missing) is not found: no interpreter is
// started in its place to say so.
TEST_F(RunInWindowTest, AProgramStartedDirectlyThatCannotBeExecutedIsNotFound) {
  const test_support::ScratchDir scratch;
  const std::string script = scratch / "tool";
  std::ofstream(script) << "#!/nonexistent/sh\necho ran\n";
  std::filesystem::permissions(script, std::filesystem::perms::owner_all);
  EXPECT_EQ(run("exec " + os::ShellQuote(script)),
            (os::RunOutcome{os::RunOutcome::End::NotFound, ENOENT}));
  EXPECT_EQ(row(5), "....................");
}

// The stop key ends the run's whole group, also for a tool that ignores the
// interrupt or waits for input; a tool that ignores SIGTERM as well gets
// SIGKILL.
TEST_F(RunInWindowTest, TheStopKeyEndsAToolThatWillNotStop) {
  for (const char* command : {"trap '' INT; sleep 1000", "read line; echo got $line",
                              "trap '' INT TERM; sleep 1000 & wait; wait"}) {
    term.keys({terminal::kStopKey});
    EXPECT_EQ(run(command), (os::RunOutcome{os::RunOutcome::End::StoppedByUser, 0})) << command;
  }
  EXPECT_EQ(waitpid(-1, nullptr, WNOHANG), -1);
}

TEST_F(RunInWindowTest, TheRunEndsWhenAProcessLeftBehindStillHoldsThePty) {
  const test_support::ScratchDir scratch;
  const std::string pidFile = scratch / "left-behind";
  EXPECT_TRUE(run("echo start; setsid sh -c 'echo $$ > " + os::ShellQuote(pidFile) +
                  "; exec sleep 1000' & exit 0")
                  .succeeded());
  EXPECT_EQ(row(5), "start...............");
  std::ifstream in(pidFile);
  pid_t left = 0;
  if (in >> left && left > 0) ::kill(left, SIGKILL);
}

// Whether a process is there: not gone, nor a zombie waiting for its reaper.
bool Running(pid_t pid) {
  std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
  std::string text((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
  const size_t close = text.rfind(')');
  return close != std::string::npos && text.substr(close + 2, 1) != "Z";
}

// A tool that leaves a process in its group, one that ignores the hangup
// of the pty and SIGTERM too: it is gone soon after the run, which does
// not wait for it.
TEST_F(RunInWindowTest, WhatARunLeavesInItsGroupIsEndedAfterIt) {
  const std::string pidFile = std::filesystem::temp_directory_path() /
                              ("run-in-window-leftover-" + std::to_string(getpid()));
  // The tool ends once the process it leaves ignores both signals.
  EXPECT_TRUE(run("sh -c 'trap \"\" HUP TERM; echo $$ > " + pidFile + "; exec sleep 102' & " +
                  "until [ -s " + pidFile + " ]; do sleep 0.01; done")
                  .succeeded());
  const auto ended = std::chrono::steady_clock::now();
  std::ifstream in(pidFile);
  pid_t left = 0;
  ASSERT_TRUE(in >> left && left > 0);
  // The run came back without waiting for it: it is there still, in its
  // grace time.
  EXPECT_TRUE(Running(left));
  while (Running(left) && std::chrono::steady_clock::now() - ended < std::chrono::seconds(3))
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  EXPECT_FALSE(Running(left));
  if (Running(left)) ::kill(left, SIGKILL);
  std::filesystem::remove(pidFile);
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
  term.keys({terminal::kbSpace});
  EXPECT_TRUE(
      RunInWindowAndWait({.command = "echo done", .window = kWindow}, environment).succeeded());
  EXPECT_TRUE(paused);
  EXPECT_TRUE(term.scriptDone());
}

TEST_F(RunInWindowTest, APauseAfterAFailureSaysHowTheRunEndedAboveThePrompt) {
  TheConsole().setTextWindow({5, 4, 60, 10});
  screen().setCursor(kLeft, kTop);
  os::RunOutcome told;
  term.then([&] {
    EXPECT_EQ(row(5), "failing.............");
    EXPECT_EQ(screen().rowText(7, 5, 28), "TOOL ENDED WITH STATUS 3");
    EXPECT_EQ(screen().rowText(8, 5, 34), " Press Any Key to Continue... ");
    EXPECT_EQ(term.bells(), 1);
  });
  term.keys({terminal::kbSpace});
  const os::RunOutcome outcome =
      RunInWindowAndWait({.command = "echo failing; exit 3", .window = kWindow}, environment,
                         [&](const os::RunOutcome& ended) {
                           told = ended;
                           return std::string("TOOL ENDED WITH STATUS 3");
                         });
  EXPECT_EQ(outcome, (os::RunOutcome{os::RunOutcome::End::Exited, 3}));
  EXPECT_EQ(told, outcome);
  EXPECT_TRUE(term.scriptDone());
}

TEST_F(RunInWindowTest, RunsFollowingEachOtherKeepToTheFrameRateTogether) {
  const int before = term.presentCount();
  const auto start = std::chrono::steady_clock::now();
  for (int i = 0; i < 40; ++i) run("echo run " + std::to_string(i));
  // Shows an update that the frame rate limit may still be holding back, before the time is taken,
  // so that this frame is counted within the measured span.
  TheConsole().showHeldFrame();
  const auto elapsed = std::chrono::steady_clock::now() - start;
  // The last run's output reaches the terminal all the same.
  EXPECT_EQ(term.presented().rowText(8, kLeft, kRight), "run 39              ");
  // Half a second allows 500000 / 16666 = 30 frames, and the two extra leave room for frames at
  // either end of the span.
  const auto frames = elapsed / std::chrono::microseconds(1'000'000 / 60);
  EXPECT_LE(term.presentCount() - before, frames + 2);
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
