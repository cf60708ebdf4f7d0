// The directory list with many entries: a directory of 200,000 files on
// screen beside `ls -f` (unsorted) and `ls` (sorted) on the same data in the
// same run, warm cache; F3 and F2 of the selection screen marking and adding
// 10,000 files; and the peak memory of a process that lists the 200,000
// files on the selection screen, marks them all and adds them.
//
//   lists_bench [DATA_DIR]
//
// The data is made once under DATA_DIR (default $TMPDIR/jevo-lists-bench)
// and reused by later runs. The exit code is 1 when a goal was missed.

#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "bench/support.h"
#include "bench/table.h"
#include "os/attributes.h"
#include "shell/select_files.h"
#include "shell/shell_state.h"
#include "terminal/console.h"
#include "terminal/headless_backend.h"
#include "toolkit/dir_list.h"

namespace {

constexpr int kManyFiles = 200000;
constexpr int kMarkedFiles = 10000;
constexpr const char* kLayoutStamp = "layout 1";
constexpr const char* kMemoryChild = "--memory-child";

constexpr double kGoalOverUnsortedLs = 1.5;
constexpr double kGoalOverSortedLs = 0.5;
constexpr double kGoalMarkAndAddMs = 100;
constexpr double kGoalMemoryMiB = 64;

// A directory of `count` empty files, made by a few threads.
void MakeFlat(const std::string& dir, int count) {
  ::mkdir(dir.c_str(), 0755);
  bench::MakeInParallel(
      size_t(count), [&](size_t i) { bench::Touch(dir + "/name" + std::to_string(i) + ".dat"); });
}

// The directory list of the selection screen on a screen of its own (read,
// sorted and drawn with the details of the rows shown, then presented) by
// turns with `reference`, a program run on the same directory.
bench::Pairs ListOnScreenBeside(const std::vector<std::string>& reference, const std::string& dir,
                                size_t& entries) {
  terminal::HeadlessBackend term;
  terminal::ConsoleScope scope(term);
  toolkit::ComponentLook look;
  look.frame = toolkit::kSingleFrame;
  return bench::TimePairs(
      [&] {
        toolkit::DirList list(screen::Rect{2, 4, 38, 22}, look);
        list.read(dir, "*.*", os::kAnyFile);
        list.draw();
        terminal::TheConsole().refresh();
        entries = list.count();
      },
      [&] { bench::RunQuietly(reference); });
}

// F3 and F2 on the selection screen listing `dir`: milliseconds from the
// screen waiting for F3 to its waiting for the key after F2.
double MarkAllAndAdd(const std::string& dir, size_t& added) {
  if (::chdir(dir.c_str()) != 0) return -1;
  terminal::HeadlessBackend term;
  terminal::ConsoleScope scope(term);
  return bench::MedianOfRuns([&] {
    bench::Clock::time_point start;
    double ms = 0;
    term.then([&] { start = bench::Clock::now(); });
    term.keys({terminal::kbF3, terminal::kbF2});
    term.then([&] { ms = bench::MillisecondsSince(start); });
    term.keys({terminal::kbEsc});
    shell::SelectFiles("*.*");
    added = shell::State().SelectedFiles.size();
    return ms;
  });
}

// The child of PeakMemoryMiB: the selection screen on `dir`, every file
// marked and added.
int SelectEverything(const std::string& dir) {
  if (::chdir(dir.c_str()) != 0) return 2;
  terminal::HeadlessBackend term;
  terminal::ConsoleScope scope(term);
  term.keys({terminal::kbF3, terminal::kbF2, terminal::kbEsc});
  shell::SelectFiles("*.*");
  return shell::State().SelectedFiles.size() == size_t(kManyFiles) ? 0 : 3;
}

// The most memory a process of its own holds while it runs SelectEverything.
double PeakMemoryMiB(const std::string& dir) {
  const pid_t pid = ::fork();
  if (pid < 0) return -1;
  if (pid == 0) {
    ::execl("/proc/self/exe", "lists_bench", kMemoryChild, dir.c_str(),
            static_cast<char*>(nullptr));
    _exit(127);
  }
  int status = 0;
  rusage usage{};
  if (::wait4(pid, &status, 0, &usage) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
    return -1;
  return double(usage.ru_maxrss) / 1024;  // ru_maxrss counts KiB
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 3 && std::strcmp(argv[1], kMemoryChild) == 0) return SelectEverything(argv[2]);
  const char* tmp = std::getenv("TMPDIR");
  const std::string data =
      argc > 1 ? argv[1] : std::string(tmp && *tmp ? tmp : "/tmp") + "/jevo-lists-bench";
  if (!bench::DataOnce(data, kLayoutStamp, [](const std::string& dir) {
        MakeFlat(dir + "/many", kManyFiles);
        MakeFlat(dir + "/marked", kMarkedFiles);
      })) {
    std::fprintf(stderr, "cannot make %s\n", data.c_str());
    return 2;
  }
  const std::string many = data + "/many";
  bool missed = false;

  size_t entries = 0;
  for (const auto& [reference, goal] :
       {std::pair{std::vector<std::string>{"ls", "-f", many}, kGoalOverUnsortedLs},
        std::pair{std::vector<std::string>{"ls", many}, kGoalOverSortedLs}}) {
    const bench::Pairs pairs = ListOnScreenBeside(reference, many, entries);
    const std::string name = reference.size() > 2 ? "ls -f" : "ls";
    missed |=
        bench::Missed(bench::ReportPairs("200,000 entries on screen", pairs, name, "ms", goal));
  }
  const char* collation = std::setlocale(LC_COLLATE, "");
  std::printf("list of %s: %zu entries (drives included); ls sorts in the locale %s\n",
              many.c_str(), entries, collation ? collation : "C");

  size_t added = 0;
  const bench::CpuPressure pressure;
  const double markAndAdd = MarkAllAndAdd(data + "/marked", added);
  std::printf("\nF3 and F2 on %zu files\n", added);
  missed |= bench::Missed(bench::ReportLimit("mark and add 10,000 files", markAndAdd, "ms",
                                             kGoalMarkAndAddMs, pressure.share()));

  const double memory = PeakMemoryMiB(many);
  std::printf("\npeak memory listing, marking and adding %d files\n", kManyFiles);
  missed |=
      bench::Missed(bench::ReportLimit("memory, 200,000 entries", memory, "MiB", kGoalMemoryMiB)) ||
      memory <= 0;
  return missed ? 1 : 0;
}
