// Times JEVO from its start to its first drawn menu (with the welcome
// banner's delay taken out) beside a bare ncurses program that draws one
// 80 x 25 colour screen, both on a pty of 80 x 25 in the same run:
//
//   startup_bench [ROUNDS]
//
// A start is timed from just before the fork to the moment the program's
// marker text has come out of the pty: the menu's help line for JEVO, the
// last row for the reference. The two start by turns; JEVO passes when the
// pairs put it within five times the reference and its median is under
// 10 ms (a time the machine's load may hide: not judged when it was busy);
// the exit code is 1 when a goal was missed.

#include <poll.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "bench/jevo_directory.h"
#include "bench/support.h"
#include "bench/table.h"
#include "terminal/device_attributes.h"

namespace {

using Clock = std::chrono::steady_clock;

struct Program {
  const char* name;
  const char* path;
  std::string marker;  // text that shows the first screen is out
  std::string quit;    // the bytes that end it
};

// What xterm, the terminal the programs are told of, answers when it is
// asked what it is: the secondary device attributes, then the primary.
constexpr std::string_view kXtermAnswers = "\x1b[>41;367;0c\x1b[?64;1;2;6;9;15;16;17;18;21;22;28c";

// Starts a program on a new pty of 80 x 25, answering as a terminal does
// when it is asked what it is, waits for its marker, ends it; returns the
// milliseconds to the marker, or -1 when it never came.
double TimeStart(const Program& program, const std::string& dir) {
  const std::vector<std::string> argv = {program.path};
  int master = -1;
  const Clock::time_point start = Clock::now();
  const pid_t pid = bench::StartOnPty(argv, dir, master);
  if (pid < 0) return -1;
  std::string seen;
  double ms = -1;
  char buffer[65536];
  bool answered = false;
  for (;;) {
    pollfd p{master, POLLIN, 0};
    if (poll(&p, 1, 5000) <= 0) break;
    const ssize_t n = read(master, buffer, sizeof buffer);
    if (n <= 0) break;
    seen.append(buffer, size_t(n));
    if (!answered && seen.find(terminal::kAskDeviceAttributes) != std::string::npos) {
      answered = write(master, kXtermAnswers.data(), kXtermAnswers.size()) > 0;
    }
    if (seen.find(program.marker) != std::string::npos) {
      ms = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
      break;
    }
  }
  if (ms >= 0 && write(master, program.quit.data(), program.quit.size()) < 0) ms = -1;
  // Drain until the program has gone, so its pty closes cleanly.
  for (;;) {
    pollfd p{master, POLLIN, 0};
    if (poll(&p, 1, 2000) <= 0 || read(master, buffer, sizeof buffer) <= 0) break;
  }
  int status = 0;
  waitpid(pid, &status, 0);
  close(master);
  return ms;
}

}  // namespace

int main(int argc, char** argv) {
  const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 30;
  const std::string dir = bench::MakeJevoDirectory("jevo-startup-bench");
  if (dir.empty()) {
    std::fprintf(stderr, "cannot make a working directory\n");
    return 1;
  }
  const Program reference{"bare ncurses screen", REFERENCE_PROGRAM, "Reference screen drawn", "q"};
  const Program jevo{"JEVO to its first menu", JEVO_PROGRAM, "Archive File Menu and More", "\x1bx"};
  std::vector<double> times[2];
  // Warm the caches, then interleave the two so both see the same machine.
  for (int i = 0; i < 3; ++i) TimeStart(reference, dir), TimeStart(jevo, dir);
  const bench::CpuPressure pressure;
  for (int i = 0; i < rounds; ++i) {
    for (int which = 0; which < 2; ++which) {
      const double ms = TimeStart(which == 0 ? reference : jevo, dir);
      if (ms < 0) {
        std::fprintf(stderr, "%s: no first screen\n", which == 0 ? reference.name : jevo.name);
        return 1;
      }
      times[which].push_back(ms);
    }
  }
  std::filesystem::current_path("/");
  std::filesystem::remove_all(dir);

  const double ref = bench::Median(times[0]), mine = bench::Median(times[1]);
  std::printf("%-26s median %6.2f ms  fastest %6.2f ms  (%d runs)\n", reference.name, ref,
              *std::min_element(times[0].begin(), times[0].end()), rounds);
  std::printf("%-26s median %6.2f ms  fastest %6.2f ms  (%d runs)\n", jevo.name, mine,
              *std::min_element(times[1].begin(), times[1].end()), rounds);
  const std::vector<double> ratios = bench::Pairs{times[1], times[0]}.ratios();
  const double ratio = bench::Median(ratios);
  const bench::Verdict verdict = bench::Both(bench::RatioAtMost(ratios, 5.0, pressure.share()),
                                             bench::TimeGoal(mine < 10.0, pressure.share()));
  bench::AddTableRow({"start to the first menu (median)", bench::Figure(mine, "ms"),
                      std::string(reference.name) + " " + bench::Figure(ref, "ms"),
                      bench::Ratio(ratio), "<= 5 x, < 10 ms", verdict.met, verdict.measured,
                      verdict.why});
  std::printf("JEVO / reference: %.2f (limit 5, and under 10 ms): %s\n", ratio,
              bench::Result(verdict).c_str());
  return bench::Missed(verdict) ? 1 : 0;
}
