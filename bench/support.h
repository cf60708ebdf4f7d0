#pragma once

// What the benchmarks share: the median of a few warm runs, reference tools
// started with their output thrown away, empty files for their data.

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <string>
#include <vector>

extern char** environ;

namespace bench {

using Clock = std::chrono::steady_clock;

inline double MillisecondsSince(Clock::time_point start) {
  return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

inline double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

// The median of the figures of `rounds` runs, after one run that warms the
// caches.
inline double MedianOfRuns(const std::function<double()>& run, int rounds = 5) {
  run();
  std::vector<double> figures;
  for (int i = 0; i < rounds; ++i) figures.push_back(run());
  return Median(figures);
}

// Milliseconds of one run, as MedianOfRuns takes them.
inline double Measure(const std::function<void()>& run, int rounds = 5) {
  return MedianOfRuns(
      [&] {
        const Clock::time_point start = Clock::now();
        run();
        return MillisecondsSince(start);
      },
      rounds);
}

// Runs a program found on PATH with its output thrown away; false when it
// did not run or did not end with 0.
inline bool RunQuietly(const std::vector<std::string>& argv) {
  std::vector<char*> args;
  for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  pid_t pid = 0;
  const int failed = posix_spawnp(&pid, args[0], &actions, nullptr, args.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (failed) return false;
  int status = 0;
  ::waitpid(pid, &status, 0);
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// Makes an empty file (nothing when it exists).
inline void Touch(const std::string& path) {
  const int fd = ::open(path.c_str(), O_CREAT | O_WRONLY | O_CLOEXEC, 0644);
  if (fd >= 0) ::close(fd);
}

}  // namespace bench
