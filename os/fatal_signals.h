#pragma once

#include <signal.h>

#include <array>
#include <string>

namespace os {

// Signals whose default action ends the program and that it can catch.
inline constexpr std::array kTerminatingSignals = {SIGHUP,  SIGINT,  SIGQUIT,   SIGTERM, SIGUSR1,
                                                   SIGUSR2, SIGALRM, SIGVTALRM, SIGPROF, SIGXCPU};
// Signals of a fault in the program itself.
inline constexpr std::array kCrashSignals = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT};

// The dispositions both programs run with: a write past the file size limit
// (SIGXFSZ) or into a pipe nobody reads any more (SIGPIPE) fails with EFBIG
// or EPIPE and takes that write's own failure path, where the default
// action would end the program in the middle of the write.
void IgnoreWriteFailureSignals();

// What a terminating signal or a crash does before the program ends, in
// this order: the live children are ended, the temporary files still named
// (RemovedOnFatalSignal) are removed, and the terminal is put back. Each
// step is set by the module that owns it and runs inside a signal handler,
// so it may make async-signal-safe calls only; nullptr takes it away.
// Setting a step installs the handlers (see InstallFatalSignalHandlers).
enum class FatalSignalStep { kEndChildren, kRestoreTerminal };
using FatalSignalAction = void (*)();
void SetFatalSignalStep(FatalSignalStep step, FatalSignalAction action);

// Installs, once, the handler of each terminating and crash signal that
// this program does not ignore (a signal ignored at start ends nothing, as
// under nohup). After the steps above, a terminating signal ends the
// program by its default action; a crash goes on to the action that was
// there before (a sanitizer's report, or the core dump).
void InstallFatalSignalHandlers();

// While it lives, a terminating signal or a crash removes the file of that
// name: a temporary file that must not outlive the program. Made and
// dropped with catchable signals blocked (SignalsBlocked) around the
// creation or removal of the file, no signal can fall in between.
class RemovedOnFatalSignal {
 public:
  explicit RemovedOnFatalSignal(const std::string& path);
  ~RemovedOnFatalSignal();
  RemovedOnFatalSignal(const RemovedOnFatalSignal&) = delete;
  RemovedOnFatalSignal& operator=(const RemovedOnFatalSignal&) = delete;

 private:
  int slot_ = -1;  // -1: the table was full, the file is not watched
};

// Holds every catchable signal back for its lifetime; they arrive when it
// ends.
class SignalsBlocked {
 public:
  SignalsBlocked();
  ~SignalsBlocked();
  SignalsBlocked(const SignalsBlocked&) = delete;
  SignalsBlocked& operator=(const SignalsBlocked&) = delete;

 private:
  sigset_t previous_;
};

}  // namespace os
