/*
 * Runs a child process once per round, timing it from just before the spawn until it has been
 * waited for, so start-up and the reading of its output count too. Standard error is left alone. A
 * failed pipe or spawn ends the rounds and returns what earlier ones gave.
 */
#include "bench/viewer/reference_run.h"

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>

extern char** environ;

namespace bench {

ReferenceResult RunReference(const std::vector<std::string>& argv, int runs) {
  ReferenceResult result;
  std::vector<char*> args;
  for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);
  for (int run = 0; run < runs; ++run) {
    int out[2];
    if (::pipe(out) != 0) return result;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    const auto start = std::chrono::steady_clock::now();
    pid_t pid;
    const int error = posix_spawnp(&pid, args[0], &actions, nullptr, args.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    ::close(out[1]);
    if (error != 0) {
      ::close(out[0]);
      return result;
    }
    std::string output;
    char chunk[4096];
    for (ssize_t n; (n = ::read(out[0], chunk, sizeof chunk)) > 0;) output.append(chunk, size_t(n));
    ::close(out[0]);
    int status = 0;
    ::waitpid(pid, &status, 0);
    const double ms =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    result.ms = run == 0 ? ms : std::min(result.ms, ms);
    result.output = output;
    // 127 is how a spawned child reports a failed exec; other exit codes count as ran.
    result.ran = WIFEXITED(status) && WEXITSTATUS(status) != 127;
  }
  return result;
}

}  // namespace bench
