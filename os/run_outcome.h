#pragma once

namespace os {

// How a run of a program ended, as the user is told.
struct RunOutcome {
  enum class End {
    Exited,         // by itself; `code` is its exit status, 0 for success
    Signalled,      // killed by signal `code` (itself, or the program the interpreter ran)
    NotFound,       // the program could not be executed: `code` is the errno of the
                    // failed exec, or the interpreter's 126 (cannot run) or 127 (not found)
    NotStarted,     // no child could be made (no pty, no process): `code` is the errno
    StoppedByUser,  // ended by the user's stop key, however it then ended
  };
  End end = End::Exited;
  int code = 0;

  bool succeeded() const { return end == End::Exited && code == 0; }
  bool operator==(const RunOutcome&) const = default;
};

// The exit status with which the command interpreter reports a command it
// could not run, one it did not find, and (with the signal's number added)
// one a signal killed.
inline constexpr int kInterpreterCannotRun = 126;
inline constexpr int kInterpreterNotFound = 127;
inline constexpr int kInterpreterSignalled = 128;

// The outcome of a reaped child from its wait status. Through the command
// interpreter, its statuses 126 and 127 mean the program was not found, and
// 128 + N that signal N killed it.
RunOutcome OutcomeOfWaitStatus(int waitStatus, bool throughInterpreter);

}  // namespace os
