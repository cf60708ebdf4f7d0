// Times File Utilities' copy of a file of 1.5 GiB (with no data on the
// disk) from the Enter that gives its destination to the first screen that
// shows its notice and how far the copy is, on the headless terminal; Esc
// then stops the copy.
//
//   utilities_bench [ROUNDS]
//
// Goal: the median under 100 ms (a time the machine's load may hide: not
// judged when it was busy). The exit code is 1 when the goal was missed.

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "bench/support.h"
#include "bench/table.h"
#include "shell/directory_utilities.h"
#include "shell/shell_state.h"
#include "terminal/console.h"
#include "terminal/headless_backend.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr uintmax_t kSize = uintmax_t(1536) << 20;

// The headless terminal, noting when the destination's Enter is read and
// when a screen with the copy's progress is first shown.
class TimingTerminal : public terminal::HeadlessBackend {
 public:
  terminal::Key waitKey(int timeoutMs) override {
    const terminal::Key key = HeadlessBackend::waitKey(timeoutMs);
    if (key == terminal::kbEnter && !entered) entered = Clock::now();
    return key;
  }
  void present(const screen::Screen& screen) override {
    HeadlessBackend::present(screen);
    if (!entered || shown) return;
    for (int y = 1; y <= screen.height(); ++y)
      if (screen.rowText(y, 1, screen.width()).find(" of 1.5 GiB, ") != std::string::npos)
        shown = Clock::now();
  }
  std::optional<Clock::time_point> entered, shown;
};

// One copy: its milliseconds from Enter to the progress on the screen, or
// -1 when it never showed.
double OneCopy(const fs::path& dir) {
  TimingTerminal term;
  terminal::ConsoleScope scope(term);
  shell::ResetState();
  // ../ dest/ big.bin: mark the file, copy it to dest, stop, leave.
  term.keys({terminal::kbDown, terminal::kbDown, terminal::kbSpace, terminal::kbAltC});
  term.type("dest");
  term.keys({terminal::kbEnter, terminal::kbEsc});
  // The keys after the stop wait for its message: while the copy goes on,
  // every key typed is taken.
  term.then([] {});
  term.keys({terminal::kbEnter, terminal::kbEsc});
  fs::current_path(dir);
  shell::DirectoryUtilities("*.*");
  if (!fs::is_empty(dir / "dest")) std::fprintf(stderr, "the stopped copy left a file\n");
  if (!term.entered || !term.shown) return -1;
  return std::chrono::duration<double, std::milli>(*term.shown - *term.entered).count();
}

}  // namespace

int main(int argc, char** argv) {
  const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 7;
  std::string scratch = (fs::temp_directory_path() / "jevo-utilities-bench-XXXXXX").string();
  if (!mkdtemp(scratch.data())) {
    std::perror("mkdtemp");
    return 2;
  }
  const fs::path dir = scratch;
  fs::create_directory(dir / "dest");
  std::ofstream(dir / "big.bin").close();
  fs::resize_file(dir / "big.bin", kSize);

  const bench::CpuPressure pressure;
  std::vector<double> times;
  for (int i = 0; i < rounds; ++i) {
    const double ms = OneCopy(dir);
    if (ms < 0) {
      std::fprintf(stderr, "the copy's progress never showed\n");
      return 2;
    }
    times.push_back(ms);
  }
  fs::current_path("/");
  fs::remove_all(dir);

  const double median = bench::Median(times);
  std::printf("Enter to the notice and progress on the screen: median %.2f ms (%d copies)\n",
              median, rounds);
  const bench::Verdict verdict =
      bench::ReportLimit("copy of 1.5 GiB: Enter to notice and progress (median)", median, "ms",
                         100, pressure.share());
  return bench::Missed(verdict) ? 1 : 0;
}
