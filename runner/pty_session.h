#pragma once

#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "os/files.h"
#include "os/pty_run.h"
#include "os/run_outcome.h"
#include "terminal/keys.h"

namespace runner {

// After terminal::kStopKey the run's whole process group gets SIGTERM, and
// SIGKILL when it has not ended within this time.
inline constexpr int kStopGraceMs = 2000;

// One run of a child on its pty, in progress until the child has been
// reaped and its output read: what the pty still holds is read until its
// end, or for a short time when a process the child left behind keeps it
// open. A subclass hands the output on and gives the child its input;
// stop() ends a run that will not end, as terminal::kStopKey does.
class PtySession {
 public:
  explicit PtySession(os::PtyChild& child);
  virtual ~PtySession() = default;
  PtySession(const PtySession&) = delete;
  PtySession& operator=(const PtySession&) = delete;

  void run();
  // How the run ended, once run() has returned.
  os::RunOutcome outcome() const;

 protected:
  using Clock = std::chrono::steady_clock;

  // The descriptor the input comes from, -1 for none.
  virtual int inputFd() const = 0;
  // Takes the input there is; `ready` when the descriptor said so (always
  // without a descriptor).
  virtual void takeInput(bool ready) = 0;
  virtual void output(std::string_view bytes) = 0;
  // After each wait: what the subclass does from time to time. Returns the
  // milliseconds until it wants to be called again, -1 for no time.
  virtual int afterWait() = 0;

  // Bytes for the child, written as it reads them.
  void send(std::string_view bytes) { toChild_ += bytes; }
  void stop();
  os::PtyChild& child() { return child_; }

 private:
  void sendPending();
  void readOutput();
  void lookForExit();
  bool over();
  int pollTimeout() const;

  os::PtyChild& child_;
  std::unique_ptr<char[]> buffer_;
  os::FileHandle exitFd_;
  std::string toChild_;
  bool outputOpen_ = true;
  bool stopping_ = false;
  bool killed_ = false;
  Clock::time_point killAt_{};
  std::optional<Clock::time_point> exitedAt_;
  int subclassTimeout_ = -1;
};

}  // namespace runner
