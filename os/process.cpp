#include "os/process.h"

#include <fcntl.h>
#include <linux/close_range.h>
#include <signal.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <atomic>
#include <cerrno>
#include <cstdlib>

#include "os/fatal_signals.h"

namespace os {
namespace {

// The list of live children: plain atomics, so a signal handler can read it.
constexpr size_t kMaxLiveChildren = 8;
std::array<std::atomic<pid_t>, kMaxLiveChildren> liveChildren{};
// The process that made the list: a forked copy of this program inherits
// it but must not kill its parent's children.
std::atomic<pid_t> listOwner{0};

void KillLiveChildren() {
  if (listOwner.load() != getpid()) return;
  for (auto& slot : liveChildren) {
    const pid_t pid = slot.load();
    if (pid > 0 && ::kill(-pid, SIGKILL) != 0) ::kill(pid, SIGKILL);
  }
}

void AddLiveChild(pid_t pid) {
  // Ended when this program ends, by exit or by a signal.
  static const bool registered = [] {
    SetFatalSignalStep(FatalSignalStep::kEndChildren, KillLiveChildren);
    return std::atexit(KillLiveChildren) == 0;
  }();
  (void)registered;
  if (listOwner.load() != getpid()) {
    // A fresh list in a forked copy of the program.
    for (auto& slot : liveChildren) slot.store(0);
    listOwner.store(getpid());
  }
  for (auto& slot : liveChildren) {
    pid_t empty = 0;
    if (slot.compare_exchange_strong(empty, pid)) return;
  }
}

void RemoveLiveChild(pid_t pid) {
  for (auto& slot : liveChildren) {
    pid_t expected = pid;
    if (slot.compare_exchange_strong(expected, 0)) return;
  }
}

}  // namespace

ChildProcess::ChildProcess(pid_t pid) : pid_(pid) {
  AddLiveChild(pid);
}

ChildProcess::ChildProcess(ChildProcess&& other) noexcept
    : pid_(other.pid_), reaped_(other.reaped_), status_(other.status_) {
  other.reaped_ = true;
}

ChildProcess::~ChildProcess() {
  if (reaped_) return;
  signalGroup(SIGKILL);
  reap(0);
}

bool ChildProcess::reap(int options) {
  for (;;) {
    int status = 0;
    const pid_t r = waitpid(pid_, &status, options | WUNTRACED);
    if (r == pid_ && WIFSTOPPED(status)) {
      signalGroup(SIGCONT);
      if (options & WNOHANG) return false;
      continue;
    }
    if (r == 0) return false;
    if (r < 0 && errno == EINTR) continue;
    // Reaped now, or (ECHILD) by nobody that can tell its status.
    status_ = r == pid_ ? status : 0;
    reaped_ = true;
    RemoveLiveChild(pid_);
    return true;
  }
}

bool ChildProcess::tryReap() {
  return reaped_ || reap(WNOHANG);
}

void ChildProcess::waitForExit() {
  if (!reaped_) reap(0);
}

bool ChildProcess::groupAlive() const {
  return ::kill(-pid_, 0) == 0 || errno == EPERM;
}

FileHandle ChildProcess::exitDescriptor() const {
  if (reaped_) return FileHandle();
  return FileHandle(int(syscall(SYS_pidfd_open, pid_, 0)));
}

void ChildProcess::signalGroup(int sig) const {
  // Until the child has made its group, only the child itself exists. Once
  // it is reaped, its pid may name another process: only the group remains.
  if (::kill(-pid_, sig) != 0 && !reaped_) ::kill(pid_, sig);
}

std::optional<StartedChild> StartChild(const std::vector<std::string>& argv,
                                       const Environment& environment, const ChildSetup& setup) {
  if (argv.empty() || argv[0].empty()) {
    errno = ENOENT;
    return std::nullopt;
  }
  // Everything the child needs is made before fork: after it, the child may
  // only make async-signal-safe calls.
  std::vector<char*> args;
  for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);
  const std::vector<char*> envp = environment.envp();

  int report[2];
  if (pipe2(report, O_CLOEXEC) != 0) return std::nullopt;

  struct sigaction defaultAction {};
  defaultAction.sa_handler = SIG_DFL;
  sigemptyset(&defaultAction.sa_mask);
  sigaction(SIGCHLD, &defaultAction, nullptr);

  // No handler of this program may run in the child before it is reset.
  sigset_t all, previousMask, none;
  sigfillset(&all);
  sigemptyset(&none);
  sigprocmask(SIG_SETMASK, &all, &previousMask);
  const pid_t pid = fork();
  if (pid == 0) {
    for (int sig = 1; sig < NSIG; ++sig)
      if (sig != SIGKILL && sig != SIGSTOP) sigaction(sig, &defaultAction, nullptr);
    int error = setup ? setup() : 0;
    // A group of its own, unless the setup made one (or a session) already.
    if (error == 0 && getpgrp() != getpid() && setpgid(0, 0) != 0) error = errno;
    // Nothing but standard input, output and error reaches the program, also
    // none of the descriptors this program was started with.
    syscall(SYS_close_range, 3u, ~0u, CLOSE_RANGE_CLOEXEC);
    sigprocmask(SIG_SETMASK, &none, nullptr);
    if (error == 0) {
      execve(args[0], args.data(), envp.data());
      error = errno;
    }
    [[maybe_unused]] ssize_t n = write(report[1], &error, sizeof error);
    _exit(127);
  }
  const int forkError = errno;
  sigprocmask(SIG_SETMASK, &previousMask, nullptr);
  ::close(report[1]);
  if (pid < 0) {
    ::close(report[0]);
    errno = forkError;
    return std::nullopt;
  }
  ChildProcess child(pid);
  // The report pipe closes on a successful exec; otherwise it brings errno.
  int execError = 0;
  ssize_t n;
  do {
    n = read(report[0], &execError, sizeof execError);
  } while (n < 0 && errno == EINTR);
  if (n != ssize_t(sizeof execError)) execError = 0;
  ::close(report[0]);
  return StartedChild{std::move(child), execError};
}

int ExecErrorNumber(int errnoValue) {
  switch (errnoValue) {
    case 0:
      return 0;
    case ENOENT:
      return 2;
    case ENOTDIR:
      return 3;
    case EMFILE:
    case ENFILE:
      return 4;
    case EACCES:
    case EPERM:
      return 5;
    case ENOMEM:
    case EAGAIN:
      return 8;
    case E2BIG:
      return 10;
    case ENOEXEC:
      return 11;
    default:
      return 1;
  }
}

}  // namespace os
