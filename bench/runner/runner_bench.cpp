// A windowed run of `cat` on a large generated text beside the same bytes
// through a bare pty (`script -q -c 'cat FILE' /dev/null`), in the same
// run. Not a test: run it by hand,
//   build-dir/bench/runner/runner_bench [--file PATH] [--size-mib N] [--runs N]
// The file is made when it is missing or has another size (200 MiB by
// default, in the temporary directory) and is kept for later runs.
// Goals: the windowed run takes at most 1.1 times the bare pty's time, and
// shows the screen at most 60 times a second. The exit code is 0 when both
// are met.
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
// 80 x 25 screen), on the headless terminal, which counts the updates.
WindowedResult Windowed(const std::string& path) {
  terminal::HeadlessBackend term(80, 25);
  terminal::ConsoleScope scope(term);
  const os::Environment environment = os::Environment::OfThisProcess();
  const auto start = Clock::now();
  const std::string command = "cat " + os::ShellQuote(path);
  runner::RunInWindow({.command = command, .window = {3, 6, 78, 10}}, environment);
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
  std::string path = (std::filesystem::temp_directory_path() / "jevo-runner-bench.txt").string();
  uint64_t mib = 200;
  int runs = 3;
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
  const uint64_t size = mib << 20;
  std::error_code error;
  if (std::filesystem::file_size(path, error) != size) {
    std::printf("Making %s (%llu MiB)...\n", path.c_str(), (unsigned long long)mib);
    if (!bench::GenerateText(path, size)) {
      std::fprintf(stderr, "cannot write %s\n", path.c_str());
      return 2;
    }
  }

  // Both in turn, the best of each; the first runs also warm the page cache.
  double bare = 1e9;
  WindowedResult windowed{1e9, 0, false};
  for (int run = 0; run < runs; ++run) {
    bare = std::min(bare, BarePty(path));
    const WindowedResult w = Windowed(path);
    if (w.seconds < windowed.seconds) windowed = w;
  }

  const double ratio = windowed.seconds / bare;
  const double updatesPerSecond = windowed.updates / windowed.seconds;
  std::printf("file                 %s, %llu MiB\n", path.c_str(), (unsigned long long)mib);
  std::printf("bare pty (script)    %8.3f s\n", bare);
  std::printf("run window           %8.3f s  = %.3f x bare (goal <= 1.1)\n", windowed.seconds,
              ratio);
  std::printf("screen updates       %8d    = %.1f a second (goal <= 60)\n", windowed.updates,
              updatesPerSecond);
  std::printf("last line shown      %s\n", windowed.lastLineShown ? "yes" : "NO");
  const bool met = ratio <= 1.1 && updatesPerSecond <= 60 && windowed.lastLineShown;
  bench::AddTableRow({"windowed run of cat", bench::Figure(windowed.seconds, "s"),
                      "bare pty (script) " + bench::Figure(bare, "s"), bench::Ratio(ratio),
                      "<= 1.10 x", ratio <= 1.1 && windowed.lastLineShown});
  bench::AddTableRow({"screen updates a second", bench::Figure(updatesPerSecond, "/s"), "-", "-",
                      "<= 60 /s", updatesPerSecond <= 60});
  std::printf("%s\n", met ? "goals met" : "GOALS NOT MET");
  return met ? 0 : 1;
}
