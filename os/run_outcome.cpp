#include "os/run_outcome.h"

#include <signal.h>
#include <sys/wait.h>

namespace os {

RunOutcome OutcomeOfWaitStatus(int waitStatus, bool throughInterpreter) {
  using End = RunOutcome::End;
  if (WIFSIGNALED(waitStatus)) return {End::Signalled, WTERMSIG(waitStatus)};
  const int status = WIFEXITED(waitStatus) ? WEXITSTATUS(waitStatus) : 0;
  if (throughInterpreter) {
    if (status == kInterpreterCannotRun || status == kInterpreterNotFound)
      return {End::NotFound, status};
    // The interpreter ends with 128 + N when the program it ran was killed
    // by signal N.
    if (status > kInterpreterSignalled && status - kInterpreterSignalled < NSIG)
      return {End::Signalled, status - kInterpreterSignalled};
  }
  return {End::Exited, status};
}

}  // namespace os
