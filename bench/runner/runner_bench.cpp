// A windowed run of `cat` on a large generated text beside the same bytes
// through a bare pty (`script -q -c 'cat FILE' /dev/null`), in the same
// run. Not a test: run it by hand,
//   build-dir/bench/runner/runner_bench [--file PATH] [--size-mib N] [--runs N]
// The file is made when it is missing or has another size (200 MiB by
// default, in the temporary directory under a name of its size) and is kept
// for later runs. The two runs go by turns, N pairs (7).
// Goals: the windowed run takes at most 1.1 times the bare pty's time,
// judged from the pairs, and shows the screen at most 60 times a second.
// The exit code is 1 when a goal was missed.
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "bench/support.h"
#include "bench/table.h"
#include "bench/viewer/text_generator.h"
#include "os/environment.h"
#include "os/shell_quote.h"
#include "runner/run_in_window.h"
#include "terminal/console.h"
#include "terminal/headless_backend.h"

namespace {

using Clock = std::chrono::steady_clock;

double SecondsSince(Clock::time_point start) {
  return std::chrono::duration<double>(Clock::now() - start).count();
}

struct WindowedResult {
  double seconds = 0;
  int updates = 0;
  bool lastLineShown = false;
};

// The file's last line, as cat leaves it on the window's last written row.
std::string LastLine(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  in.seekg(-4096, std::ios::end);
  std::string tail((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (!tail.empty() && tail.back() == '\n') tail.pop_back();
  return tail.substr(tail.rfind('\n') + 1);
}

// cat in the run window of an archive run (columns 3..78, rows 6..10 of an
// 80 x 25 screen), on the headless terminal, which counts the updates; its
// output is kept as every windowed run of the shell keeps it.
WindowedResult Windowed(const std::string& path) {
  terminal::HeadlessBackend term(80, 25);
  terminal::ConsoleScope scope(term);
  const os::Environment environment = os::Environment::OfThisProcess();
  const auto start = Clock::now();
  const std::string command = "cat " + os::ShellQuote(path);
  runner::KeptOutput kept(5);
  runner::RunInWindow({.command = command, .window = {3, 6, 78, 10}, .output = &kept}, environment);
  WindowedResult r{SecondsSince(start), term.presentCount(), false};
  // The end of the file's last line is on one of the window's rows.
  const std::string last = LastLine(path);
  const std::string end = last.substr(last.find_last_of(" \t") + 1);
  for (int y = 6; y <= 10; ++y)
    if (terminal::TheConsole().screen().rowText(y, 3, 78).find(end) != std::string::npos)
      r.lastLineShown = true;
  return r;
}

// The same bytes through a bare pty: script copies them to /dev/null.
double BarePty(const std::string& path) {
  const std::string command = "cat " + os::ShellQuote(path);
  const auto start = Clock::now();
  const pid_t pid = fork();
  if (pid == 0) {
    const int null = open("/dev/null", O_RDWR);
    dup2(null, 0);
    dup2(null, 1);
    execlp("script", "script", "-q", "-c", command.c_str(), "/dev/null", nullptr);
    _exit(127);
  }
  int status = 0;
  waitpid(pid, &status, 0);
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
    std::fprintf(stderr, "script did not run (is util-linux installed?)\n");
    std::exit(2);
  }
  return SecondsSince(start);
}

}  // namespace

int main(int argc, char** argv) {
  std::string path;
  uint64_t mib = 200;
  int runs = 7;
  for (int i = 1; i + 1 < argc; i += 2) {
    const std::string option = argv[i];
    if (option == "--file") {
      path = argv[i + 1];
    } else if (option == "--size-mib") {
      mib = std::strtoull(argv[i + 1], nullptr, 10);
    } else if (option == "--runs") {
      runs = std::max(1, std::atoi(argv[i + 1]));
    }
  }
  // A file of each size of its own, so that runs of other sizes beside
  // this one leave it alone.
  if (path.empty())
    path = (std::filesystem::temp_directory_path() /
            ("jevo-runner-bench-" + std::to_string(mib) + "MiB.txt"))
               .string();
  if (!bench::TextOfSize(path, mib << 20)) {
    std::fprintf(stderr, "cannot write %s\n", path.c_str());
    return 2;
  }

  // Both by turns; the first runs also warm the page cache. Every run shows
  // the last line and keeps to the rate of updates.
  bool lastLineShown = true;
  double updatesPerSecond = 0;
  const bench::Pairs pairs = bench::MeasurePairs(
      [&] {
        const WindowedResult w = Windowed(path);
        lastLineShown = lastLineShown && w.lastLineShown;
        updatesPerSecond = std::max(updatesPerSecond, w.updates / w.seconds);
        return w.seconds;
      },
      [&] { return BarePty(path); }, runs);

  std::printf("file %s, %llu MiB\n", path.c_str(), (unsigned long long)mib);
  const bench::Verdict window =
      bench::ReportPairs("windowed run of cat", pairs, "bare pty (script)", "s", 1.1);
  std::printf("last line shown in every run: %s\n", lastLineShown ? "yes" : "NO");
  if (!lastLineShown)
    bench::AddTableRow(
        {"windowed run of cat: last line shown", "no", "-", "-", "every run", false});
  // A rate the frame limit keeps, however busy the machine.
  const bool rateKept = updatesPerSecond <= 60;
  std::printf("screen updates a second, most: %.1f (goal <= 60) %s\n", updatesPerSecond,
              bench::Result(rateKept, true));
  bench::AddTableRow({"screen updates a second, most", bench::Figure(updatesPerSecond, "/s"), "-",
                      "-", "<= 60 /s", rateKept});
  const bool missed = bench::Missed(window) || !rateKept || !lastLineShown;
  std::printf("%s\n", missed ? "GOALS NOT MET" : "goals met (or not judged)");
  return missed ? 1 : 0;
}
