#include "runner/run_in_window.h"

#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <optional>
#include <string>
#include <vector>

#include "os/command.h"
#include "os/process.h"
#include "os/pty_run.h"
#include "runner/key_bytes.h"
#include "runner/output_interpreter.h"
#include "runner/run_window.h"
#include "toolkit/console.h"

namespace runner {
namespace {

using Clock = std::chrono::steady_clock;
// At most 60 screen updates a second while output streams.
constexpr Clock::duration kFrame = std::chrono::microseconds(1'000'000 / 60);
// Output is read until the pty has no more or this much has come, and drawn
// as one piece: most of a long burst then scrolls away undrawn.
constexpr size_t kChunk = 256 * 1024;

// When a run last showed the screen; kept across runs, so that runs
// following each other keep to the frame rate too.
Clock::time_point lastFrame;

using Notification = void (*)(int stage);
void NoNotification(int) {}

uint8_t CursorPosition(int oneBased) {
  return uint8_t(std::clamp(oneBased - 1, 0, 255));
}

// One run in progress: the child's output drawn, the user's keys sent.
class WindowRun {
 public:
  WindowRun(os::PtyChild& child, RunWindowState& state)
      : child_(child),
        console_(toolkit::TheConsole()),
        state_(state),
        cells_(console_.screen(), state),
        output_(state, cells_),
        buffer_(kChunk) {}

  void run() {
    toolkit::Backend& backend = console_.backend();
    const int inputFd = backend.inputFd();
    bool keysMayWait = true;
    show();  // the caller's box, before a child that is silent for a while
    while (outputOpen_) {
      if (keysMayWait) takeKeys(backend);
      sendKeys();
      pollfd fds[2] = {{child_.master(), short(POLLIN | (toChild_.empty() ? 0 : POLLOUT)), 0},
                       {inputFd, POLLIN, 0}};
      const int ready = poll(fds, inputFd >= 0 ? 2 : 1, msUntilFrame());
      if (ready < 0 && errno != EINTR) break;
      if (fds[0].revents & (POLLIN | POLLHUP | POLLERR)) readOutput();
      keysMayWait = inputFd < 0 || (fds[1].revents & POLLIN);
      if (unshown_ && Clock::now() - lastFrame >= kFrame) show();
    }
    child_.process().waitForExit();
    cells_.copyTo(console_.screen());
    placeCursor();
  }

 private:
  void takeKeys(toolkit::Backend& backend) {
    for (toolkit::Key key = backend.pendingKey(); key != toolkit::kbNone;
         key = backend.pendingKey())
      toChild_ += KeyBytes(key);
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
      const ssize_t n = read(child_.master(), buffer_.data() + used, kChunk - used);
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
    output_.feed(std::string_view(buffer_.data(), used));
    unshown_ = true;
  }

  int msUntilFrame() const {
    if (!unshown_) return -1;
    const auto due = lastFrame + kFrame - Clock::now();
    const auto ms = std::chrono::ceil<std::chrono::milliseconds>(due).count();
    return int(std::max<decltype(ms)>(ms, 0));
  }

  void placeCursor() { console_.screen().setCursor(state_.CurCol + 1, state_.CurRow + 1); }

  void show() {
    cells_.copyTo(console_.screen());
    placeCursor();
    console_.refresh();
    lastFrame = Clock::now();
    unshown_ = false;
  }

  os::PtyChild& child_;
  toolkit::Console& console_;
  RunWindowState& state_;
  WindowCells cells_;
  OutputInterpreter output_;
  std::vector<char> buffer_;
  std::string toChild_;
  bool outputOpen_ = true;
  bool unshown_ = false;
};

int16_t Run(std::string_view command, bool useInterpreter, uint8_t left, uint8_t top, uint8_t right,
            uint8_t bottom, uint8_t attr, const os::Environment& environment, Notification notify) {
  if (left > right || top > bottom || left < 1 || top < 1) return kInvalidWindow;

  toolkit::Screen& screen = toolkit::TheConsole().screen();
  RunWindowState state;
  state.WinLeft = uint8_t(left - 1);
  state.WinTop = uint8_t(top - 1);
  state.WinRight = uint8_t(right - 1);
  state.WinBottom = uint8_t(bottom - 1);
  state.WinAttr = attr;
  state.CurCol = CursorPosition(screen.cursor().x);
  state.CurRow = CursorPosition(screen.cursor().y);
  ClampCursorToWindow(state);
  screen.setCursor(state.CurCol + 1, state.CurRow + 1);

  std::optional<os::PtyChild> child =
      os::PtyChild::Start(os::CommandArguments(environment, command, useInterpreter), environment,
                          right - left + 1, bottom - top + 1);
  if (!child) return int16_t(os::ExecErrorNumber(errno));
  WindowRun(*child, state).run();
  notify(kChildEnded);
  return int16_t(os::ExecErrorNumber(child->execError()));
}

}  // namespace

int16_t RunInWindow(std::string_view command, bool useInterpreter, uint8_t left, uint8_t top,
                    uint8_t right, uint8_t bottom, uint8_t attr,
                    const os::Environment& environment) {
  return Run(command, useInterpreter, left, top, right, bottom, attr, environment, NoNotification);
}

int16_t RunInWindowAndWait(std::string_view command, bool useInterpreter, uint8_t left, uint8_t top,
                           uint8_t right, uint8_t bottom, uint8_t attr,
                           const os::Environment& environment) {
  return Run(command, useInterpreter, left, top, right, bottom, attr, environment, PauseAfterRun);
}

void PauseAfterRun(int stage) {
  if (stage != kChildEnded) return;
  toolkit::Console& console = toolkit::TheConsole();
  console.writeText("\r\n");
  console.writeText(kPausePrompt);
  console.readKey();
}

}  // namespace runner
