#pragma once

// The processes a test started, read from /proc: which ones there are below
// a process, whether they all wait for the user, and ending them.

#include <sys/types.h>

#include <optional>
#include <string>
#include <vector>

namespace e2e {

// The children of `parent`, zombies included.
std::vector<pid_t> ChildrenOf(pid_t parent);
// `root` and every process below it, each parent before its children.
std::vector<pid_t> ProcessTree(pid_t root);
// Whether the process exists and is not a zombie.
bool Alive(pid_t pid);

// When every thread of the processes sleeps waiting for input, for a child,
// for a lock or for a signal, with no signal pending and no time limit that
// ends within a second (the key decoder's pause after Esc, a frame held
// back, a tick of work): how often each thread has gone to sleep so far, so
// that a second look can tell whether any woke up in between. Nothing when
// one of them is at work or about to be.
std::optional<std::vector<long long>> WaitingForInput(const std::vector<pid_t>& processes);

// Makes this process the reaper of every process it starts: one that
// outlives its parent (a daemon, the server of a terminal multiplexer) is
// handed to this process rather than to init, so it stays below it.
void AdoptOrphans();
// Kills every process below this one and reaps them; returns what each was
// ("1234 (sleep)"), for a report.
std::vector<std::string> EndProcessesBelowThisOne();

}  // namespace e2e
