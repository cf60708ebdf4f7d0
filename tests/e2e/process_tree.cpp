#include "tests/e2e/process_tree.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace e2e {
namespace {

namespace fs = std::filesystem;

std::string Proc(pid_t pid) {
  return "/proc/" + std::to_string(pid);
}

// The threads of a process.
std::vector<pid_t> TasksOf(pid_t pid) {
  std::vector<pid_t> tasks;
  std::error_code error;
  for (const auto& entry : fs::directory_iterator(Proc(pid) + "/task", error))
    tasks.push_back(std::stoi(entry.path().filename().string()));
  return tasks;
}

// The fields of a task's status file that tell how it sleeps.
struct TaskStatus {
  char state = '?';
  unsigned long long pending = 0, blocked = 0;
  long long sleeps = -1;  // voluntary context switches
};

std::optional<TaskStatus> StatusOf(const std::string& task) {
  std::ifstream in(task + "/status");
  if (!in) return std::nullopt;
  TaskStatus status;
  unsigned long long shared = 0;
  for (std::string line; std::getline(in, line);) {
    std::istringstream value(line.substr(line.find(':') + 1));
    if (line.starts_with("State:")) {
      value >> status.state;
    } else if (line.starts_with("SigPnd:")) {
      value >> std::hex >> status.pending;
    } else if (line.starts_with("ShdPnd:")) {
      value >> std::hex >> shared;
    } else if (line.starts_with("SigBlk:")) {
      value >> std::hex >> status.blocked;
    } else if (line.starts_with("voluntary_ctxt_switches:")) {
      value >> status.sleeps;
    }
  }
  status.pending |= shared;
  return status;
}

// A time limit of a second or more, or none, leaves the caller waiting for
// the user; a shorter one means it acts by itself soon.
constexpr long long kLongWaitMs = 1000;

bool LongWaitMs(long long ms) {
  return ms < 0 || ms >= kLongWaitMs;
}

// The limit of a call given as a pointer to a timespec or a timeval (`unit`
// nanoseconds per count of its second field), read from the process's
// memory; none when the pointer is null.
bool LongWaitAt(pid_t pid, unsigned long long address, long long unit) {
  if (address == 0) return true;
  const int mem = ::open((Proc(pid) + "/mem").c_str(), O_RDONLY | O_CLOEXEC);
  if (mem < 0) return false;
  long long limit[2] = {0, 0};
  const bool read = ::pread(mem, limit, sizeof limit, off_t(address)) == sizeof limit;
  ::close(mem);
  return read && LongWaitMs(limit[0] * 1000 + limit[1] * unit / 1'000'000);
}

// Whether the task sits in a call that waits for the user (or for a child,
// a lock, a signal) without a time limit that ends soon.
bool WaitsInCall(pid_t pid, const std::string& task) {
  std::ifstream in(task + "/syscall");
  long number = -1;
  if (!(in >> number)) return false;  // "running"
  unsigned long long args[6] = {};
  for (auto& arg : args) in >> std::hex >> arg;
  const auto intArg = [&](int i) { return static_cast<long long>(static_cast<int>(args[i])); };
  switch (number) {
    case SYS_read:
    case SYS_wait4:
    case SYS_waitid:
    case SYS_futex:
    case SYS_pause:
    case SYS_rt_sigsuspend:
    case SYS_rt_sigtimedwait:
    case SYS_recvfrom:
    case SYS_recvmsg:
    case SYS_accept:
    case SYS_accept4:
      return true;
    case SYS_poll:
      return LongWaitMs(intArg(2));
    case SYS_epoll_wait:
    case SYS_epoll_pwait:
      return LongWaitMs(intArg(3));
    case SYS_ppoll:
      return LongWaitAt(pid, args[2], 1);
    case SYS_pselect6:
      return LongWaitAt(pid, args[4], 1);
    case SYS_select:
      return LongWaitAt(pid, args[4], 1000);
#ifdef SYS_epoll_pwait2
    case SYS_epoll_pwait2:
      return LongWaitAt(pid, args[3], 1);
#endif
    default:
      return false;
  }
}

}  // namespace

std::vector<pid_t> ChildrenOf(pid_t parent) {
  std::vector<pid_t> children;
  for (pid_t task : TasksOf(parent)) {
    std::ifstream in(Proc(parent) + "/task/" + std::to_string(task) + "/children");
    for (pid_t child; in >> child;) children.push_back(child);
  }
  return children;
}

std::vector<pid_t> ProcessTree(pid_t root) {
  std::vector<pid_t> tree{root};
  for (size_t i = 0; i < tree.size(); ++i)
    for (pid_t child : ChildrenOf(tree[i]))
      if (std::find(tree.begin(), tree.end(), child) == tree.end()) tree.push_back(child);
  return tree;
}

bool Alive(pid_t pid) {
  std::ifstream stat(Proc(pid) + "/stat");
  std::string line;
  if (!std::getline(stat, line)) return false;
  return line.substr(line.rfind(')') + 2, 1) != "Z";
}

std::optional<std::vector<long long>> WaitingForInput(const std::vector<pid_t>& processes) {
  std::vector<long long> sleeps;
  for (pid_t pid : processes) {
    const std::vector<pid_t> tasks = TasksOf(pid);
    if (tasks.empty()) return std::nullopt;  // gone meanwhile
    for (pid_t tid : tasks) {
      const std::string task = Proc(pid) + "/task/" + std::to_string(tid);
      const std::optional<TaskStatus> status = StatusOf(task);
      if (!status || status->state != 'S' || (status->pending & ~status->blocked) != 0 ||
          !WaitsInCall(pid, task))
        return std::nullopt;
      sleeps.push_back(tid);
      sleeps.push_back(status->sleeps);
    }
  }
  return sleeps;
}

void AdoptOrphans() {
  ::prctl(PR_SET_CHILD_SUBREAPER, 1);
}

std::vector<std::string> EndProcessesBelowThisOne() {
  std::vector<std::string> ended;
  std::vector<pid_t> killed;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  for (;;) {
    std::vector<pid_t> below = ProcessTree(::getpid());
    below.erase(below.begin());
    if (below.empty() || std::chrono::steady_clock::now() >= deadline) break;
    for (pid_t pid : below) {
      if (!Alive(pid)) continue;
      if (std::find(killed.begin(), killed.end(), pid) == killed.end()) {
        std::ifstream comm(Proc(pid) + "/comm");
        std::string name;
        std::getline(comm, name);
        ended.push_back(std::to_string(pid) + " (" + name + ")");
        killed.push_back(pid);
      }
      ::kill(pid, SIGKILL);
    }
    // Those whose parent is gone come to this process; the rest go with
    // their parents.
    for (pid_t child : ChildrenOf(::getpid())) ::waitpid(child, nullptr, 0);
  }
  return ended;
}

}  // namespace e2e
