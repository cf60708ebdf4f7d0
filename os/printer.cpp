/*
 * Pipes a text into the first print spooler found and turns every failure into a message.
 * PrintText picks the command, starts it with the pipe as its input, writes the text, closes the
 * pipe and only then waits for the exit status. SIGPIPE is held back in the writing thread alone
 * while the text is written.
 */
#include "os/printer.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>

#include "os/command.h"
#include "os/environment.h"
#include "os/files.h"
#include "os/process.h"

namespace os {
namespace {

// Writes all of text to fd; a spooler that ends early makes this fail
// (EPIPE) instead of ending this program with SIGPIPE.
bool WriteAllWithoutSigpipe(int fd, std::string_view text) {
  sigset_t pipeSignal, old;
  sigemptyset(&pipeSignal);
  sigaddset(&pipeSignal, SIGPIPE);
  pthread_sigmask(SIG_BLOCK, &pipeSignal, &old);
  sigset_t pending;
  sigpending(&pending);
  // A SIGPIPE already pending belongs to someone else and must not be swallowed below.
  const bool wasPending = sigismember(&pending, SIGPIPE);
  const bool ok = WriteFully(fd, text);
  if (!ok && errno == EPIPE && !wasPending) {
    const timespec now{0, 0};
    // The zero timeout takes the signal without waiting. Left pending, it would be delivered as
    // soon as the old mask is restored.
    sigtimedwait(&pipeSignal, nullptr, &now);  // the signal this write raised
  }
  pthread_sigmask(SIG_SETMASK, &old, nullptr);
  return ok;
}

}  // namespace

std::string PrintText(std::string_view text) {
  const Environment environment = Environment::OfThisProcess();
  std::vector<std::string> argv;
  for (const char* spooler : {"lpr", "lp"}) {
    argv = CommandArguments(environment, spooler, false);
    if (argv.front().find('/') != std::string::npos) break;  // found on PATH
    argv.clear();
  }
  if (argv.empty()) return "No printer command (lpr or lp) found";

  static const std::string kFailed = "Error printing block";
  int pipeFds[2];
  if (::pipe2(pipeFds, O_CLOEXEC) != 0) return kFailed;
  const int readEnd = pipeFds[0], writeEnd = pipeFds[1];
  auto started = StartChild(argv, environment, [readEnd]() -> int {
    const int null = ::open("/dev/null", O_WRONLY);
    // dup2 clears close-on-exec on the copies, so these three survive the exec while the pipe's
    // own descriptors do not.
    if (null < 0 || ::dup2(readEnd, STDIN_FILENO) < 0 || ::dup2(null, STDOUT_FILENO) < 0 ||
        ::dup2(null, STDERR_FILENO) < 0)
      return errno;
    return 0;
  });
  ::close(readEnd);
  const bool written = started && started->execError == 0 && WriteAllWithoutSigpipe(writeEnd, text);
  ::close(writeEnd);
  if (!started) return kFailed;
  // The write end is closed by now, so the spooler sees the end of its input; waiting with it open
  // could last forever.
  started->process.waitForExit();
  const int status = started->process.status();
  if (!written || !WIFEXITED(status) || WEXITSTATUS(status) != 0) return kFailed;
  return {};
}

}  // namespace os
