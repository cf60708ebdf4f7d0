/*
 * Runs a program with its output sent to a file, bounded in size and time. The setup step prepares
 * session, descriptors and size limit in the child; the parent then alternates between trying to
 * reap it and sleeping until it ends or the deadline passes. The child is reaped on every path
 * that started one.
 */
#include "os/program_output.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>

#include "os/files.h"
#include "os/process.h"

namespace os {

OutputRun RunForOutput(const std::vector<std::string>& argv, const Environment& environment,
                       int outFd, uint64_t maxBytes, int timeoutMs) {
  const rlimit sizeLimit{rlim_t(maxBytes), rlim_t(maxBytes)};
  auto started = StartChild(argv, environment, [outFd, sizeLimit]() -> int {
    // No controlling terminal: nothing the program does reaches the screen.
    if (::setsid() < 0) return errno;
    const int input = ::open("/dev/null", O_RDONLY);
    // Set in the child, the size limit carries over the exec and leaves this program's own limit
    // alone.
    if (input < 0 || ::dup2(input, STDIN_FILENO) < 0 || ::dup2(outFd, STDOUT_FILENO) < 0 ||
        ::dup2(outFd, STDERR_FILENO) < 0 || ::setrlimit(RLIMIT_FSIZE, &sizeLimit) != 0)
      return errno;
    return 0;
  });
  if (!started) return {OutputRun::End::NotStarted, errno};
  ChildProcess& child = started->process;
  if (started->execError != 0) {
    // The child has already ended by itself, so this only collects it.
    child.waitForExit();
    return {OutputRun::End::NotStarted, started->execError};
  }
  // Usage texts come at once; the time only bounds a program that hangs.
  using Clock = std::chrono::steady_clock;
  const Clock::time_point deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
  const FileHandle ended = child.exitDescriptor();
  constexpr int kLookEveryMs = 5;  // where the system gives no such descriptor
  while (!child.tryReap()) {
    // Rounded up, so 0.4 ms left still waits 1 ms instead of counting as timed out.
    const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - Clock::now()).count();
    if (left <= 0) {
      // Signalled before it is reaped, while its pid surely still names this child.
      child.signalGroup(SIGKILL);
      child.waitForExit();
      return {OutputRun::End::TimedOut, 0};
    }
    pollfd wait{ended.fd(), POLLIN, 0};
    ::poll(&wait, 1, ended ? int(left) : std::min(int(left), kLookEveryMs));
  }
  return {OutputRun::End::Ended, 0};
}

}  // namespace os
