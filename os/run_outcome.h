#pragma once

namespace os {

// How a run of a program ended, as the user is told.
struct RunOutcome {
  enum class End {
    Exited,         // by itself; `code` is its exit status, 0 for success
    Signalled,      // killed by signal `code`
    NotFound,       // the program could not be executed: `code` is the errno of the
                    // failed exec, or of the look for it before the run
    NotStarted,     // no child could be made (no pty, no process): `code` is the errno
    StoppedByUser,  // ended by the user's stop key, however it then ended
  };
  End end = End::Exited;
  int code = 0;

  bool succeeded() const { return end == End::Exited && code == 0; }
  bool operator==(const RunOutcome&) const = default;
};

// The exit statuses with which the command interpreter reports a command it
// could not run and one it did not find. A program may end with them too,
// so they tell of a missing program only where nothing looked for it first.
inline constexpr int kInterpreterCannotRun = 126;
inline constexpr int kInterpreterNotFound = 127;

// The outcome of a reaped child from its wait status: a signal only when
// one killed the child itself. (An interpreter's 128 + N may as well be a
// program's own status; a tool run in the interpreter's place by `exec` is
// the child, so its killing shows as such.)
RunOutcome OutcomeOfWaitStatus(int waitStatus);

}  // namespace os
