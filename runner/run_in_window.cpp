#include "runner/run_in_window.h"

#include <poll.h>
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "os/command.h"
#include "os/process.h"
#include "os/pty_run.h"
#include "runner/key_bytes.h"
#include "runner/output_interpreter.h"
#include "runner/run_window.h"
#include "terminal/console.h"

namespace runner {
namespace {

using Clock = std::chrono::steady_clock;
// Output is read until the pty has no more or this much has come, and drawn
// as one piece: most of a long burst then scrolls away undrawn.
constexpr size_t kChunk = 256 * 1024;
// How long the pty is still read once the child has been reaped: enough for
// the output it wrote last, bounded for a process it left holding the pty.
constexpr Clock::duration kDrainAfterExit = std::chrono::milliseconds(100);
// How often the child is looked at where the system gives no descriptor
// that tells of its end.
constexpr int kReapPollMs = 20;

uint8_t CursorPosition(int oneBased) {
  return uint8_t(std::clamp(oneBased - 1, 0, 255));
}

int MsUntil(Clock::time_point when) {
  const auto ms = std::chrono::ceil<std::chrono::milliseconds>(when - Clock::now()).count();
  return int(std::max<decltype(ms)>(ms, 0));
}

// The shorter of two poll timeouts, -1 standing for none.
int Sooner(int a, int b) {
  if (a < 0) return b;
  if (b < 0) return a;
  return std::min(a, b);
}

// One run in progress: the child's output drawn, the user's keys sent, until
// the child has ended and its output is read.
class RunInProgress {
 public:
  RunInProgress(os::PtyChild& child, RunWindowState& state, TerminalText* output)
      : child_(child),
        kept_(output),
        console_(terminal::TheConsole()),
        state_(state),
        cells_(console_.screen(), state),
        output_(state, cells_),
        // Not cleared: a run of a tool that prints a line reads a few bytes.
        buffer_(std::make_unique_for_overwrite<char[]>(kChunk)),
        exitFd_(child.process().exitDescriptor()) {}

  void run() {
    terminal::Backend& backend = console_.backend();
    const int inputFd = backend.inputFd();
    bool keysMayWait = true;
    // The cursor stands where the tool writes, so a tool that asks shows
    // where the answer goes.
    const bool cursorWasVisible = console_.screen().cursor().visible;
    console_.screen().showCursor(true);
    console_.refreshAtFrameRate();  // the caller's box, before a child that is silent for a while
    while (!over()) {
      if (keysMayWait) takeKeys(backend);
      sendKeys();
      const short toPty = short(POLLIN | (toChild_.empty() ? 0 : POLLOUT));
      pollfd fds[3] = {{outputOpen_ ? child_.master() : -1, toPty, 0},
                       {exitFd_.fd(), POLLIN, 0},
                       {inputFd, POLLIN, 0}};
      const int ready = poll(fds, inputFd >= 0 ? 3 : 2, pollTimeout());
      if (ready < 0 && errno != EINTR) break;
      if (fds[0].revents & (POLLIN | POLLHUP | POLLERR)) readOutput();
      if (!exitFd_ || (fds[1].revents & POLLIN)) lookForExit();
      keysMayWait = inputFd < 0 || (fds[2].revents & POLLIN);
      if (stopping_ && !killed_ && Clock::now() >= killAt_) {
        child_.process().signalGroup(SIGKILL);
        killed_ = true;
      }
      showOutput();
    }
    child_.process().waitForExit();
    cells_.copyTo(console_.screen());
    placeCursor();
    console_.screen().showCursor(cursorWasVisible);
    console_.refreshAtFrameRate();
  }

  bool stopped() const { return stopping_; }

 private:
  void takeKeys(terminal::Backend& backend) {
    for (terminal::Key key = backend.pendingKey(); key != terminal::kbNone;
         key = backend.pendingKey()) {
      if (key == kStopKey) {
        stop();
      } else {
        toChild_ += KeyBytes(key);
      }
    }
  }

  void stop() {
    if (stopping_) return;
    stopping_ = true;
    killAt_ = Clock::now() + std::chrono::milliseconds(kStopGraceMs);
    child_.process().signalGroup(SIGTERM);
  }

  void sendKeys() {
    while (!toChild_.empty()) {
      const ssize_t n = write(child_.master(), toChild_.data(), toChild_.size());
      if (n > 0) {
        toChild_.erase(0, size_t(n));
      } else if (n < 0 && errno == EINTR) {
        continue;
      } else {
        if (n < 0 && errno != EAGAIN) toChild_.clear();  // nobody reads the pty any more
        return;
      }
    }
  }

  void readOutput() {
    size_t used = 0;
    while (used < kChunk) {
      const ssize_t n = read(child_.master(), buffer_.get() + used, kChunk - used);
      if (n > 0) {
        used += size_t(n);
      } else if (n < 0 && errno == EINTR) {
        continue;
      } else {
        // EAGAIN: all there is for now. End of file or EIO: the slave side
        // is closed by everyone, and everything written has been read.
        if (n == 0 || errno != EAGAIN) outputOpen_ = false;
        break;
      }
    }
    if (used == 0) return;
    if (kept_) kept_->feed(std::string_view(buffer_.get(), used));
    output_.feed(std::string_view(buffer_.get(), used));
    unshown_ = true;
  }

  void lookForExit() {
    if (exitedAt_ || !child_.process().tryReap()) return;
    exitedAt_ = Clock::now();
    exitFd_.close();  // it would stay readable
  }

  // The run is over once the child has been reaped and the pty is read to
  // its end, or has been read for long enough after the exit. A stopped run
  // also waits for the rest of the group, which gets its grace time too.
  bool over() {
    if (!exitedAt_) return false;
    if (stopping_ && !killed_ && child_.process().groupAlive()) return false;
    return !outputOpen_ || Clock::now() - *exitedAt_ >= kDrainAfterExit;
  }

  int pollTimeout() const {
    int timeout = console_.msUntilHeldFrame();
    if (exitedAt_) timeout = Sooner(timeout, MsUntil(*exitedAt_ + kDrainAfterExit));
    if (!exitFd_ && !exitedAt_) timeout = Sooner(timeout, kReapPollMs);
    if (stopping_ && !killed_) {
      timeout = Sooner(timeout, MsUntil(killAt_));
      // What is left of the group once the child is gone gives no sign of its end.
      if (exitedAt_) timeout = Sooner(timeout, kReapPollMs);
    }
    return timeout;
  }

  void placeCursor() { console_.screen().setCursor(state_.CurCol + 1, state_.CurRow + 1); }

  // New output goes to the screen, and the screen to the terminal when a
  // frame is due.
  void showOutput() {
    if (unshown_) {
      cells_.copyTo(console_.screen());
      placeCursor();
      unshown_ = false;
      console_.refreshAtFrameRate();
    } else if (console_.msUntilHeldFrame() == 0) {
      console_.refreshAtFrameRate();
    }
  }

  os::PtyChild& child_;
  TerminalText* kept_;
  terminal::Console& console_;
  RunWindowState& state_;
  WindowCells cells_;
  OutputInterpreter output_;
  std::unique_ptr<char[]> buffer_;
  os::FileHandle exitFd_;
  std::string toChild_;
  bool outputOpen_ = true;
  bool unshown_ = false;
  bool stopping_ = false;
  bool killed_ = false;
  Clock::time_point killAt_{};
  std::optional<Clock::time_point> exitedAt_;
};

// The child of a run on a pty the size of its window. A line the
// interpreter would only hand to one program starts that program itself,
// which saves starting the interpreter for each of a batch's runs; a file
// that is no program the system can execute (a script without "#!") is
// then left to the interpreter, which runs it as a script of its own.
std::optional<os::PtyChild> StartOnPty(const RunRequest& request,
                                       const os::Environment& environment) {
  const screen::Rect& w = request.window;
  if (const auto direct = os::DirectArguments(environment, request.command)) {
    std::optional<os::PtyChild> child =
        os::PtyChild::Start(direct->argv, direct->environment, w.width(), w.height());
    if (!child || child->execError() != ENOEXEC) return child;
  }
  return os::PtyChild::Start(os::CommandArguments(environment, request.command, true), environment,
                             w.width(), w.height());
}

}  // namespace

os::RunOutcome RunInWindow(const RunRequest& request, const os::Environment& environment) {
  const screen::Rect& w = request.window;
  if (w.empty() || w.x1 < 1 || w.y1 < 1 || w.x2 > 255 || w.y2 > 255)
    return {os::RunOutcome::End::NotStarted, EINVAL};

  screen::Screen& screen = terminal::TheConsole().screen();
  RunWindowState state;
  state.WinLeft = uint8_t(w.x1 - 1);
  state.WinTop = uint8_t(w.y1 - 1);
  state.WinRight = uint8_t(w.x2 - 1);
  state.WinBottom = uint8_t(w.y2 - 1);
  state.WinAttr = request.attr;
  state.CurCol = CursorPosition(screen.cursor().x);
  state.CurRow = CursorPosition(screen.cursor().y);
  ClampCursorToWindow(state);
  screen.setCursor(state.CurCol + 1, state.CurRow + 1);

  std::optional<os::PtyChild> child = StartOnPty(request, environment);
  if (!child) return {os::RunOutcome::End::NotStarted, errno};
  RunInProgress run(*child, state, request.output);
  run.run();
  if (run.stopped()) return {os::RunOutcome::End::StoppedByUser, 0};
  if (child->execError() != 0) return {os::RunOutcome::End::NotFound, child->execError()};
  return os::OutcomeOfWaitStatus(child->process().status());
}

os::RunOutcome RunInWindowAndWait(const RunRequest& request, const os::Environment& environment,
                                  const OutcomeLine& describe,
                                  const std::function<void()>& showOutput) {
  const os::RunOutcome outcome = RunInWindow(request, environment);
  if (outcome.end != os::RunOutcome::End::NotStarted)
    PauseAfterRun(describe ? describe(outcome) : std::string(), showOutput);
  return outcome;
}

void PauseAfterRun(std::string_view outcomeLine, const std::function<void()>& showOutput) {
  terminal::Console& console = terminal::TheConsole();
  console.writeText("\r\n");
  if (!outcomeLine.empty()) {
    console.writeText(outcomeLine);
    console.writeText("\r\n");
    console.bell();
  }
  console.writeText(kPausePrompt);
  if (showOutput) {
    const screen::Cursor cursor = console.screen().cursor();
    console.writeText(" ");
    console.writeText(kShowOutputName);
    console.screen().setCursor(cursor.x, cursor.y);
  }
  while (console.readAnyKey() == kShowOutputKey && showOutput) showOutput();
}

}  // namespace runner
