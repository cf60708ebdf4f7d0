/*
 * Decodes a wait status; the 0 that ChildProcess keeps when waitpid fails comes out as success.
 */
#include "os/run_outcome.h"

#include <sys/wait.h>

namespace os {

RunOutcome OutcomeOfWaitStatus(int waitStatus) {
  using End = RunOutcome::End;
  if (WIFSIGNALED(waitStatus)) return {End::Signalled, WTERMSIG(waitStatus)};
  return {End::Exited, WIFEXITED(waitStatus) ? WEXITSTATUS(waitStatus) : 0};
}

}  // namespace os
