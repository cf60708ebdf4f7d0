#include "os/run_outcome.h"

#include <sys/wait.h>

namespace os {

RunOutcome OutcomeOfWaitStatus(int waitStatus, bool throughInterpreter) {
  using End = RunOutcome::End;
  if (WIFSIGNALED(waitStatus)) return {End::Signalled, WTERMSIG(waitStatus)};
  const int status = WIFEXITED(waitStatus) ? WEXITSTATUS(waitStatus) : 0;
  if (throughInterpreter && (status == kInterpreterCannotRun || status == kInterpreterNotFound))
    return {End::NotFound, status};
  return {End::Exited, status};
}

}  // namespace os
