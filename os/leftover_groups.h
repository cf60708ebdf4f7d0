#pragma once

#include <sys/types.h>

namespace os {

// What a run leaves in its process group once its child has been reaped (a
// program it started in the background, one that ignores the hangup of its
// terminal) is ended: SIGTERM at once, and SIGKILL kLeftoverGraceMs later
// to whatever of the group is still there. A thread of its own waits out
// the grace time, so the caller goes on at once. A process that left the
// group (a daemon that made a session of its own) is out of reach.
inline constexpr int kLeftoverGraceMs = 1000;
void EndLeftoverGroup(pid_t group);

// SIGKILL now to every group still in its grace time, for the end of the
// program; async-signal-safe.
void KillLeftoverGroups();

}  // namespace os
