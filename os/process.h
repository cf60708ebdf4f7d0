#pragma once

#include <sys/types.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "os/environment.h"
#include "os/files.h"

namespace os {

// A started child program that leads a process group of its own (its pid is
// the group's id), reaped exactly once by waiting on its own pid. While it
// has not been reaped it is on a list of live children whose groups are
// killed when this program ends: at exit, on a terminating signal, and when
// the object is dropped early (a run abandoned by an exception). Dropped
// once reaped, the run is over: what is left of its group is ended
// (EndLeftoverGroup).
class ChildProcess {
 public:
  explicit ChildProcess(pid_t pid);
  ChildProcess(ChildProcess&& other) noexcept;
  ChildProcess& operator=(ChildProcess&&) = delete;
  ChildProcess(const ChildProcess&) = delete;
  ChildProcess& operator=(const ChildProcess&) = delete;
  ~ChildProcess();

  pid_t pid() const { return pid_; }
  bool reaped() const { return reaped_; }
  // The wait status once reaped.
  int status() const { return status_; }

  // Reaps the child if it has ended, without waiting; true once reaped.
  bool tryReap();
  // Waits until the child has ended and reaps it. A child stopped by a
  // terminal's suspend key is continued: there is no job control here.
  void waitForExit();
  // Sends sig to the child's whole process group (what is left of it, once
  // the child is reaped).
  void signalGroup(int sig) const;
  // Whether any process of the child's group is still there.
  bool groupAlive() const;
  // A descriptor that becomes readable once the child has ended, for waits
  // on other descriptors too; empty where the system has none.
  FileHandle exitDescriptor() const;

 private:
  bool reap(int options);

  pid_t pid_ = -1;
  bool reaped_ = false;
  int status_ = 0;
};

// What a child does before its program is executed, in the child: it runs
// in this program's memory, so it makes only async-signal-safe calls and
// changes nothing there. Returns 0, or an errno value that fails the start.
using ChildSetup = std::function<int()>;

struct StartedChild {
  ChildProcess process;
  // 0 when the program runs; else why it could not be executed (the child
  // has then ended by itself and still needs reaping).
  int execError;
};

// Starts a child that executes argv[0] (a path) with argv and environment,
// and returns once it has or could not (no copy of this program's memory is
// made for it). The child
// gets every signal at its default and none blocked, SIGCHLD of this
// program is reset to its default so that the child can be waited for, and
// `setup` runs in the child before the program is executed; then the child
// leads a process group of its own if the setup did not make one. No
// descriptor but standard input, output and error reaches the program.
// Empty (errno set) when no child could be made.
std::optional<StartedChild> StartChild(const std::vector<std::string>& argv,
                                       const Environment& environment, const ChildSetup& setup);

}  // namespace os
