#include "runner/run_on_terminal.h"

#include <poll.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <optional>

#include "os/command.h"
#include "os/files.h"
#include "os/pty_run.h"
#include "os/terminal_device.h"
#include "runner/pty_session.h"

namespace runner {
namespace {

// How often the terminal's size is looked at: a resize reaches the pty
// within this time.
constexpr int kSizeCheckMs = 200;

winsize SizeOf(int fd) {
  winsize size{};
  if (ioctl(fd, TIOCGWINSZ, &size) != 0 || size.ws_row == 0 || size.ws_col == 0)
    size = {24, 80, 0, 0};
  return size;
}

// The terminal's bytes to the child and the child's to the terminal.
class TerminalRelay : public PtySession {
 public:
  TerminalRelay(os::PtyChild& child, KeptOutput& kept, winsize size)
      : PtySession(child), kept_(kept), size_(size) {}

 private:
  int inputFd() const override { return os::Terminal().input; }

  void takeInput(bool ready) override {
    // Read only what is there: the terminal's descriptor blocks.
    pollfd waiting{inputFd(), POLLIN, 0};
    if (!ready || poll(&waiting, 1, 0) <= 0 || !(waiting.revents & POLLIN)) return;
    char bytes[4096];
    const ssize_t n = read(inputFd(), bytes, sizeof bytes);
    for (ssize_t i = 0; i < n; ++i) {
      if (bytes[i] == char(terminal::kStopKey.code)) {
        stop();
      } else {
        send(std::string_view(&bytes[i], 1));
      }
    }
  }

  void output(std::string_view bytes) override {
    (void)os::WriteFully(os::Terminal().output, bytes);
    kept_.feed(bytes);
  }

  // A new size of the terminal goes to the pty, whose programs are told.
  int afterWait() override {
    const auto now = Clock::now();
    if (now >= nextSizeCheck_) {
      nextSizeCheck_ = now + std::chrono::milliseconds(kSizeCheckMs);
      const winsize size = SizeOf(os::Terminal().output);
      if (size.ws_row != size_.ws_row || size.ws_col != size_.ws_col) {
        size_ = size;
        ioctl(child().master(), TIOCSWINSZ, &size_);
        kept_.resize(size_.ws_row);
      }
    }
    return kSizeCheckMs;
  }

  KeptOutput& kept_;
  winsize size_;
  Clock::time_point nextSizeCheck_ = Clock::now() + std::chrono::milliseconds(kSizeCheckMs);
};

// The terminal raw while this lives: every key reaches the child as the
// terminal sends it, to be read in the modes of the child's pty.
class RawTerminal {
 public:
  explicit RawTerminal(int fd) : fd_(fd) {
    haveModes_ = tcgetattr(fd_, &modes_) == 0;
    if (!haveModes_) return;
    termios raw = modes_;
    cfmakeraw(&raw);
    tcsetattr(fd_, TCSADRAIN, &raw);
  }
  ~RawTerminal() {
    if (haveModes_) tcsetattr(fd_, TCSADRAIN, &modes_);
  }
  RawTerminal(const RawTerminal&) = delete;
  RawTerminal& operator=(const RawTerminal&) = delete;
  // The modes the terminal had, for the pty; nullptr when it had none.
  const termios* modes() const { return haveModes_ ? &modes_ : nullptr; }

 private:
  int fd_;
  termios modes_{};
  bool haveModes_ = false;
};

}  // namespace

os::RunOutcome RunOnTerminal(std::string_view command, const os::Environment& environment,
                             KeptOutput& kept) {
  const winsize size = SizeOf(os::Terminal().output);
  const RawTerminal terminal(os::Terminal().input);
  std::optional<os::PtyChild> child =
      os::PtyChild::Start(os::CommandArguments(environment, command, true), environment,
                          size.ws_col, size.ws_row, terminal.modes());
  if (!child) return {os::RunOutcome::End::NotStarted, errno};
  kept.resize(size.ws_row);
  TerminalRelay relay(*child, kept, size);
  relay.run();
  return relay.outcome();
}

}  // namespace runner
