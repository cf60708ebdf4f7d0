#include "os/leftover_groups.h"

#include <signal.h>
#include <unistd.h>

#include <array>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

#include "os/fatal_signals.h"

namespace os {
namespace {

using Clock = std::chrono::steady_clock;

bool GroupAlive(pid_t group) {
  return ::kill(-group, 0) == 0 || errno == EPERM;
}

// The groups in their grace time. A slot's group is an atomic of its own,
// so that KillLeftoverGroups can read it from a signal handler.
class GroupEnder {
 public:
  void add(pid_t group) {
    std::lock_guard lock(mutex_);
    Slot* free = nullptr;
    for (Slot& slot : slots_)
      if (slot.group.load() == 0) free = &slot;
    if (!free) {
      ::kill(-group, SIGKILL);  // no room to wait: no grace
      return;
    }
    free->killAt = Clock::now() + std::chrono::milliseconds(kLeftoverGraceMs);
    free->group.store(group);
    // A forked copy of the program has the slots but not the thread.
    if (threadOwner_ != ::getpid()) {
      threadOwner_ = ::getpid();
      std::thread([this] { run(); }).detach();
    }
    wake_.notify_one();
  }

  void killAll() {
    for (Slot& slot : slots_)
      if (const pid_t group = slot.group.exchange(0); group > 0) ::kill(-group, SIGKILL);
  }

 private:
  struct Slot {
    std::atomic<pid_t> group{0};
    Clock::time_point killAt;
  };

  void run() {
    const SignalsBlocked quiet;  // signals are the main thread's to handle
    std::unique_lock lock(mutex_);
    for (;;) {
      Clock::time_point next = Clock::time_point::max();
      for (Slot& slot : slots_) {
        const pid_t group = slot.group.load();
        if (group == 0) continue;
        if (!GroupAlive(group)) {
          slot.group.store(0);
        } else if (Clock::now() >= slot.killAt) {
          ::kill(-group, SIGKILL);
          slot.group.store(0);
        } else {
          next = std::min(next, slot.killAt);
        }
      }
      if (next == Clock::time_point::max()) {
        wake_.wait(lock);
      } else {
        wake_.wait_until(lock, next);
      }
    }
  }

  std::array<Slot, 64> slots_;
  std::mutex mutex_;
  std::condition_variable wake_;
  pid_t threadOwner_ = 0;
};

// Made at the first use and never destroyed: its thread may still wait on
// it while the program ends. A signal handler finds it here, or nothing.
std::atomic<GroupEnder*> theEnder{nullptr};

GroupEnder& Ender() {
  static GroupEnder* const ender = [] {
    auto* made = new GroupEnder;
    theEnder.store(made);
    return made;
  }();
  return *ender;
}

}  // namespace

void EndLeftoverGroup(pid_t group) {
  if (group <= 1 || group == ::getpgrp() || !GroupAlive(group)) return;
  ::kill(-group, SIGTERM);
  // One stopped (reading the terminal from the background) takes SIGTERM
  // only once it goes on.
  ::kill(-group, SIGCONT);
  if (GroupAlive(group)) Ender().add(group);
}

void KillLeftoverGroups() {
  if (GroupEnder* ender = theEnder.load()) ender->killAll();
}

}  // namespace os
