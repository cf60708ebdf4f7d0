#include "os/process.h"

#include <fcntl.h>
#include <linux/close_range.h>
#include <sched.h>
#include <signal.h>
#include <sys/mman.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <atomic>
#include <cerrno>
#include <cstdlib>

#include "os/fatal_signals.h"
#include "os/leftover_groups.h"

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
  KillLeftoverGroups();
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
  other.pid_ = -1;
  other.reaped_ = true;
}

ChildProcess::~ChildProcess() {
  if (pid_ < 0) return;
  if (reaped_) {
    EndLeftoverGroup(pid_);
    return;
  }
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

namespace {

// What the child of StartChild gets between its start and the program's.
// It runs in this program's memory (CLONE_VM), while this program waits
// (CLONE_VFORK) until the program is executed or the child has ended: no
// copy of the memory is made, which a larger program would pay for at every
// run. So the child changes nothing in it but `error`, and makes only
// async-signal-safe calls.
struct ChildStart {
  char* const* argv;
  char* const* envp;
  const ChildSetup* setup;
  int error = 0;  // why the program could not be executed
};

// Not instrumented by AddressSanitizer, which would take the child's own
// stack for a stack it does not know and warn on the child's way out.
__attribute__((no_sanitize_address)) int RunChild(void* data) {
  ChildStart& start = *static_cast<ChildStart*>(data);
  struct sigaction defaultAction {};
  defaultAction.sa_handler = SIG_DFL;
  sigemptyset(&defaultAction.sa_mask);
  for (int sig = 1; sig < NSIG; ++sig)
    if (sig != SIGKILL && sig != SIGSTOP) sigaction(sig, &defaultAction, nullptr);
  int error = *start.setup ? (*start.setup)() : 0;
  // A group of its own, unless the setup made one (or a session) already.
  if (error == 0 && getpgrp() != getpid() && setpgid(0, 0) != 0) error = errno;
  // Nothing but standard input, output and error reaches the program, also
  // none of the descriptors this program was started with.
  syscall(SYS_close_range, 3u, ~0u, CLOSE_RANGE_CLOEXEC);
  sigset_t none;
  sigemptyset(&none);
  sigprocmask(SIG_SETMASK, &none, nullptr);
  if (error == 0) {
    execve(start.argv[0], start.argv, start.envp);
    error = errno;
  }
  start.error = error;
  _exit(127);
}

// The child's stack while it shares this program's memory.
constexpr size_t kChildStackSize = 64 * 1024;

}  // namespace

std::optional<StartedChild> StartChild(const std::vector<std::string>& argv,
                                       const Environment& environment, const ChildSetup& setup) {
  if (argv.empty() || argv[0].empty()) {
    errno = ENOENT;
    return std::nullopt;
  }
  // Everything the child needs is made before it starts.
  std::vector<char*> args;
  for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);
  const std::vector<char*> envp = environment.envp();
  void* stack = mmap(nullptr, kChildStackSize, PROT_READ | PROT_WRITE,
                     MAP_PRIVATE | MAP_ANONYMOUS | MAP_STACK, -1, 0);
  if (stack == MAP_FAILED) return std::nullopt;

  struct sigaction defaultAction {};
  defaultAction.sa_handler = SIG_DFL;
  sigemptyset(&defaultAction.sa_mask);
  sigaction(SIGCHLD, &defaultAction, nullptr);

  // No handler of this program may run in the child before it is reset;
  // and the child is on the list of children to end before a signal can end
  // this program, since its program has started by then and may be busy.
  const SignalsBlocked quiet;
  ChildStart start{args.data(), envp.data(), &setup};
  const pid_t pid = clone(RunChild, static_cast<char*>(stack) + kChildStackSize,
                          CLONE_VM | CLONE_VFORK | SIGCHLD, &start);
  const int cloneError = errno;
  munmap(stack, kChildStackSize);
  if (pid < 0) {
    errno = cloneError;
    return std::nullopt;
  }
  return StartedChild{ChildProcess(pid), start.error};
}

}  // namespace os
