#include "os/fatal_signals.h"

#include <limits.h>
#include <unistd.h>

#include <atomic>
#include <cstring>

namespace os {
namespace {

std::array<std::atomic<FatalSignalAction>, 2> steps{};

// The named temporary files a fatal signal removes: plain buffers and
// atomic flags, so that a signal handler can read them.
struct WatchedFile {
  std::atomic<bool> inUse{false};
  char path[PATH_MAX];
};
std::array<WatchedFile, 4> watchedFiles;

std::array<struct sigaction, NSIG> previousActions{};

void RunStep(FatalSignalStep step) {
  if (FatalSignalAction action = steps[size_t(step)].load()) action();
}

void RunSteps() {
  const int savedErrno = errno;
  RunStep(FatalSignalStep::kEndChildren);
  for (WatchedFile& file : watchedFiles)
    if (file.inUse.load()) ::unlink(file.path);
  RunStep(FatalSignalStep::kRestoreTerminal);
  errno = savedErrno;
}

void OnTerminatingSignal(int sig) {
  RunSteps();
  struct sigaction byDefault {};
  byDefault.sa_handler = SIG_DFL;
  sigemptyset(&byDefault.sa_mask);
  sigaction(sig, &byDefault, nullptr);
  raise(sig);  // delivered, and ends the program, once this handler returns
}

// A fault the processor raised happens again on return, now under the
// earlier action; a signal that was sent is sent again.
void OnCrash(int sig, siginfo_t* info, void*) {
  RunSteps();
  sigaction(sig, &previousActions[size_t(sig)], nullptr);
  if (info->si_code <= 0) raise(sig);
}

bool Ignored(int sig) {
  struct sigaction current {};
  sigaction(sig, nullptr, &current);
  return !(current.sa_flags & SA_SIGINFO) && current.sa_handler == SIG_IGN;
}

}  // namespace

void IgnoreWriteFailureSignals() {
  struct sigaction ignore {};
  ignore.sa_handler = SIG_IGN;
  sigemptyset(&ignore.sa_mask);
  sigaction(SIGXFSZ, &ignore, nullptr);
  sigaction(SIGPIPE, &ignore, nullptr);
}

void SetFatalSignalStep(FatalSignalStep step, FatalSignalAction action) {
  steps[size_t(step)].store(action);
  if (action) InstallFatalSignalHandlers();
}

void InstallFatalSignalHandlers() {
  static bool installed = false;
  if (installed) return;
  installed = true;
  // No second signal interrupts the steps; it ends the program after them.
  struct sigaction terminate {};
  terminate.sa_handler = OnTerminatingSignal;
  sigemptyset(&terminate.sa_mask);
  for (int sig : kTerminatingSignals) sigaddset(&terminate.sa_mask, sig);
  for (int sig : kTerminatingSignals)
    if (!Ignored(sig)) sigaction(sig, &terminate, nullptr);

  struct sigaction crash {};
  crash.sa_sigaction = OnCrash;
  crash.sa_flags = SA_SIGINFO;
  crash.sa_mask = terminate.sa_mask;
  for (int sig : kCrashSignals) sigaction(sig, &crash, &previousActions[size_t(sig)]);
}

RemovedOnFatalSignal::RemovedOnFatalSignal(const std::string& path) {
  InstallFatalSignalHandlers();
  if (path.size() >= PATH_MAX) return;
  for (size_t i = 0; i < watchedFiles.size(); ++i) {
    WatchedFile& file = watchedFiles[i];
    if (file.inUse.load()) continue;
    std::memcpy(file.path, path.c_str(), path.size() + 1);
    file.inUse.store(true);
    slot_ = int(i);
    return;
  }
}

RemovedOnFatalSignal::~RemovedOnFatalSignal() {
  if (slot_ >= 0) watchedFiles[size_t(slot_)].inUse.store(false);
}

SignalsBlocked::SignalsBlocked() {
  sigset_t all;
  sigfillset(&all);
  sigprocmask(SIG_BLOCK, &all, &previous_);
}

SignalsBlocked::~SignalsBlocked() {
  sigprocmask(SIG_SETMASK, &previous_, nullptr);
}

}  // namespace os
