#include "runner/pty_session.h"

#include <poll.h>
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

namespace runner {
namespace {

using Clock = std::chrono::steady_clock;
// Output is read until the pty has no more or this much has come, and
// handed on as one piece: most of a long burst then scrolls away undrawn.
constexpr size_t kChunk = 256 * 1024;
// How long the pty is still read once the child has been reaped: enough for
// the output it wrote last, bounded for a process it left holding the pty.
constexpr Clock::duration kDrainAfterExit = std::chrono::milliseconds(100);
// How often the child is looked at where the system gives no descriptor
// that tells of its end.
constexpr int kReapPollMs = 20;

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

}  // namespace

PtySession::PtySession(os::PtyChild& child)
    : child_(child),
      // Not cleared: a run of a tool that prints a line reads a few bytes.
      buffer_(std::make_unique_for_overwrite<char[]>(kChunk)),
      exitFd_(child.process().exitDescriptor()) {}

void PtySession::run() {
  const int input = inputFd();
  bool inputReady = true;
  subclassTimeout_ = afterWait();
  while (!over()) {
    takeInput(inputReady);
    sendPending();
    const short toPty = short(POLLIN | (toChild_.empty() ? 0 : POLLOUT));
    pollfd fds[3] = {{outputOpen_ ? child_.master() : -1, toPty, 0},
                     {exitFd_.fd(), POLLIN, 0},
                     {input, POLLIN, 0}};
    const int ready = poll(fds, input >= 0 ? 3 : 2, pollTimeout());
    if (ready < 0 && errno != EINTR) break;
    if (fds[0].revents & (POLLIN | POLLHUP | POLLERR)) readOutput();
    if (!exitFd_ || (fds[1].revents & POLLIN)) lookForExit();
    inputReady = input < 0 || (fds[2].revents & POLLIN);
    if (stopping_ && !killed_ && Clock::now() >= killAt_) {
      child_.process().signalGroup(SIGKILL);
      killed_ = true;
    }
    subclassTimeout_ = afterWait();
  }
  child_.process().waitForExit();
}

os::RunOutcome PtySession::outcome() const {
  if (stopping_) return {os::RunOutcome::End::StoppedByUser, 0};
  if (child_.execError() != 0) return {os::RunOutcome::End::NotFound, child_.execError()};
  return os::OutcomeOfWaitStatus(child_.process().status());
}

void PtySession::stop() {
  if (stopping_) return;
  stopping_ = true;
  killAt_ = Clock::now() + std::chrono::milliseconds(kStopGraceMs);
  child_.process().signalGroup(SIGTERM);
}

void PtySession::sendPending() {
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

void PtySession::readOutput() {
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
  if (used > 0) output(std::string_view(buffer_.get(), used));
}

void PtySession::lookForExit() {
  if (exitedAt_ || !child_.process().tryReap()) return;
  exitedAt_ = Clock::now();
  exitFd_.close();  // it would stay readable
}

// The run is over once the child has been reaped and the pty is read to
// its end, or has been read for long enough after the exit. A stopped run
// also waits for the rest of the group, which gets its grace time too.
bool PtySession::over() {
  if (!exitedAt_) return false;
  if (stopping_ && !killed_ && child_.process().groupAlive()) return false;
  return !outputOpen_ || Clock::now() - *exitedAt_ >= kDrainAfterExit;
}

int PtySession::pollTimeout() const {
  int timeout = subclassTimeout_;
  if (exitedAt_) timeout = Sooner(timeout, MsUntil(*exitedAt_ + kDrainAfterExit));
  if (!exitFd_ && !exitedAt_) timeout = Sooner(timeout, kReapPollMs);
  if (stopping_ && !killed_) {
    timeout = Sooner(timeout, MsUntil(killAt_));
    // What is left of the group once the child is gone gives no sign of its end.
    if (exitedAt_) timeout = Sooner(timeout, kReapPollMs);
  }
  return timeout;
}

}  // namespace runner
