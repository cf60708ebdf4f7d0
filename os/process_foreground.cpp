#include "os/process_foreground.h"

#include <poll.h>
#include <signal.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>

#include "os/files.h"
#include "os/process.h"
#include "os/terminal_device.h"

namespace os {
namespace {

// Gives the terminal's foreground to a process group. From the background
// that would stop this program with SIGTTOU unless it is ignored meanwhile.
void GiveTerminalTo(pid_t group) {
  struct sigaction ignore {
  }, previous{};
  ignore.sa_handler = SIG_IGN;
  sigemptyset(&ignore.sa_mask);
  sigaction(SIGTTOU, &ignore, &previous);
  tcsetpgrp(STDIN_FILENO, group);
  sigaction(SIGTTOU, &previous, nullptr);
}

}  // namespace

RunOutcome RunInForeground(const std::vector<std::string>& argv, const Environment& environment) {
  const bool onTerminal = isatty(STDIN_FILENO);
  termios modes{};
  const bool haveModes = onTerminal && tcgetattr(STDIN_FILENO, &modes) == 0;

  // The child takes the foreground itself too, so that it has it before the
  // program starts whichever of the two runs first; signals are blocked in
  // the child until exec, so SIGTTOU cannot stop it.
  // Where this program's own output is redirected, the child still gets
  // the terminal that it is handed.
  const int screen = Terminal().output;
  const bool outputRedirected = screen != STDOUT_FILENO;
  const bool errorsRedirected = outputRedirected && !isatty(STDERR_FILENO);
  std::optional<StartedChild> child = StartChild(argv, environment, [=]() -> int {
    if (setpgid(0, 0) != 0) return errno;
    if (onTerminal) tcsetpgrp(STDIN_FILENO, getpid());
    if (outputRedirected && dup2(screen, STDOUT_FILENO) < 0) return errno;
    if (errorsRedirected && dup2(screen, STDERR_FILENO) < 0) return errno;
    return 0;
  });
  if (!child) return {RunOutcome::End::NotStarted, errno};
  const pid_t pid = child->process.pid();
  setpgid(pid, pid);  // fails harmlessly once the child has executed
  if (onTerminal) GiveTerminalTo(pid);

  child->process.waitForExit();

  if (onTerminal) GiveTerminalTo(getpgrp());
  if (haveModes) tcsetattr(STDIN_FILENO, TCSADRAIN, &modes);
  if (child->execError != 0) return {RunOutcome::End::NotFound, child->execError};
  const RunOutcome outcome = OutcomeOfWaitStatus(child->process.status());
  if (outcome == RunOutcome{RunOutcome::End::Signalled, SIGQUIT})
    return {RunOutcome::End::StoppedByUser, 0};
  return outcome;
}

void ClearTerminal() {
  (void)WriteFully(Terminal().output, "\x1b[H\x1b[2J");
}

void PromptForKeyOnTerminal(std::string_view text) {
  (void)WriteFully(Terminal().output, text);
  termios saved{};
  const bool haveModes = tcgetattr(STDIN_FILENO, &saved) == 0;
  if (haveModes) {
    // One key, unechoed; Ctrl-C is a key here too, not an interrupt.
    termios single = saved;
    single.c_lflag &= ~tcflag_t(ICANON | ECHO | ISIG);
    single.c_iflag &= ~tcflag_t(IXON);
    single.c_cc[VMIN] = 1;
    single.c_cc[VTIME] = 0;
    tcsetattr(STDIN_FILENO, TCSANOW, &single);
  }
  char key[64];
  ssize_t n;
  do {
    n = read(STDIN_FILENO, key, sizeof key);
  } while (n < 0 && errno == EINTR);
  // The rest of an escape sequence follows within moments.
  pollfd more{STDIN_FILENO, POLLIN, 0};
  while (n > 0 && poll(&more, 1, 30) > 0 && (n = read(STDIN_FILENO, key, sizeof key)) > 0) {
  }
  if (haveModes) tcsetattr(STDIN_FILENO, TCSANOW, &saved);
}

}  // namespace os
