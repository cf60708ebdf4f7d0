#pragma once

// What the benchmarks share: the median of a few warm runs, ours and a
// reference's run by turns, how busy the machine was meanwhile, reference
// tools started with their output thrown away, programs started on a pty,
// empty files for their data.

#include <fcntl.h>
#include <pty.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "bench/table.h"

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

// How busy the machine is from construction on: the share of the time in
// which some task waited for a processor (the kernel's CPU pressure), 0
// where the kernel does not tell it.
class CpuPressure {
 public:
  CpuPressure() : start_(Clock::now()), waited_(WaitedMicroseconds()) {}

  double share() const {
    const double elapsed = std::chrono::duration<double, std::micro>(Clock::now() - start_).count();
    const long long waited = WaitedMicroseconds();
    return elapsed > 0 && waited >= waited_ ? double(waited - waited_) / elapsed : 0;
  }

 private:
  static long long WaitedMicroseconds() {
    std::ifstream in("/proc/pressure/cpu");
    for (std::string word; in >> word;)
      if (word.starts_with("total=")) return std::stoll(word.substr(6));
    return 0;
  }

  Clock::time_point start_;
  long long waited_;
};

// Figures of ours and of a reference taken in pairs, one right after the
// other, so that a load that comes and goes weighs on both sides of a pair
// alike.
struct Pairs {
  std::vector<double> ours, reference;
  double busyShare = 0;  // of the machine meanwhile, as CpuPressure tells it

  double oursMedian() const { return Median(ours); }
  double referenceMedian() const { return Median(reference); }
  // ours / reference of each pair.
  std::vector<double> ratios() const {
    std::vector<double> r;
    for (size_t i = 0; i < ours.size() && i < reference.size(); ++i)
      r.push_back(ours[i] / reference[i]);
    return r;
  }
};

// `pairs` figures of each side by turns; which side goes first changes from
// pair to pair.
inline Pairs TakePairs(const std::function<double()>& ours,
                       const std::function<double()>& reference, int pairs) {
  Pairs taken;
  const CpuPressure pressure;
  for (int i = 0; i < pairs; ++i) {
    if (i % 2 == 0) {
      taken.ours.push_back(ours());
      taken.reference.push_back(reference());
    } else {
      taken.reference.push_back(reference());
      taken.ours.push_back(ours());
    }
  }
  taken.busyShare = pressure.share();
  return taken;
}

// The same after one run of each that warms the caches.
inline Pairs MeasurePairs(const std::function<double()>& ours,
                          const std::function<double()>& reference, int pairs = 7) {
  ours();
  reference();
  return TakePairs(ours, reference, pairs);
}

// Milliseconds of runs of each side, as MeasurePairs takes them.
inline Pairs TimePairs(const std::function<void()>& ours, const std::function<void()>& reference,
                       int pairs = 7) {
  const auto timed = [](const std::function<void()>& run) {
    return [&run] {
      const Clock::time_point start = Clock::now();
      run();
      return MillisecondsSince(start);
    };
  };
  return MeasurePairs(timed(ours), timed(reference), pairs);
}

// Prints pairs beside the reference's with their ratio goal, at most
// `most`, judged (see ReportRatio), and adds the row to the table.
inline Verdict ReportPairs(const std::string& what, const Pairs& pairs,
                           const std::string& reference, const char* unit, double most,
                           const char* notJudged = nullptr) {
  return ReportRatio(what, pairs.oursMedian(), reference, pairs.referenceMedian(), pairs.ratios(),
                     unit, most, pairs.busyShare, notJudged);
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

// Starts `argv` (its program by path) on a new pty of 80 x 25 in `dir`,
// told that the terminal is xterm-256color and the locale C.UTF-8; its
// process, -1 when it could not start, and the pty's master in `master`.
inline pid_t StartOnPty(const std::vector<std::string>& argv, const std::string& dir, int& master) {
  std::vector<char*> args;
  for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);
  winsize size{};
  size.ws_col = 80;
  size.ws_row = 25;
  const pid_t pid = ::forkpty(&master, nullptr, nullptr, &size);
  if (pid == 0) {
    if (::chdir(dir.c_str()) != 0) ::_exit(126);
    ::setenv("TERM", "xterm-256color", 1);
    ::setenv("LC_ALL", "C.UTF-8", 1);
    ::execv(args[0], args.data());
    ::_exit(127);
  }
  return pid;
}

// The data of a benchmark in the folder `data`, made by make(folder) unless
// data/stamp holds `stamp`, and kept for later runs. It is made in a folder
// beside and put in place whole, so that a run beside this one sees all of
// it or none; data of another layout goes. False when it cannot be made.
inline bool DataOnce(const std::string& data, const std::string& stamp,
                     const std::function<void(const std::string&)>& make) {
  namespace fs = std::filesystem;
  const auto stamped = [&] {
    std::ifstream in(data + "/stamp");
    std::string line;
    return std::getline(in, line) && line == stamp;
  };
  if (stamped()) return true;
  std::printf("making the data under %s (once) ...\n", data.c_str());
  std::fflush(stdout);
  const std::string made = data + ".new." + std::to_string(::getpid());
  std::error_code error;
  fs::remove_all(made, error);
  if (!fs::create_directory(made, error)) return false;
  make(made);
  std::ofstream(made + "/stamp") << stamp << "\n";
  if (std::rename(made.c_str(), data.c_str()) != 0 && !stamped()) {
    fs::remove_all(data, error);
    if (std::rename(made.c_str(), data.c_str()) != 0) return stamped();
  }
  fs::remove_all(made, error);  // another run put its own in place first
  return true;
}

// Runs make(0) to make(count - 1) on a few threads, for making data.
inline void MakeInParallel(size_t count, const std::function<void(size_t)>& make) {
  const unsigned threads = std::max(2u, std::thread::hardware_concurrency());
  std::vector<std::thread> workers;
  for (unsigned t = 0; t < threads; ++t)
    workers.emplace_back([&, t] {
      for (size_t i = t; i < count; i += threads) make(i);
    });
  for (std::thread& w : workers) w.join();
}

// Makes an empty file (nothing when it exists).
inline void Touch(const std::string& path) {
  const int fd = ::open(path.c_str(), O_CREAT | O_WRONLY | O_CLOEXEC, 0644);
  if (fd >= 0) ::close(fd);
}

}  // namespace bench
