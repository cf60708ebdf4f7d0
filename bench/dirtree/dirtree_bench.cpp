// The directory tree at the limits of the disk:
// - a generated tree of 250,000 directories and half a million files read
//   whole beside `find DIR -xdev -type d` and `fdfind -u -t d . DIR`, warm
//   cache, by turns;
// - the tree of `/` from a cold page cache beside `fdfind -u -t d
//   --one-file-system . /`, each run after the cache was dropped (needs
//   root; not taken with --quick);
// - how soon the tree view has its first screen on a folder 4 levels down,
//   as the user meets it: from the view being asked for the tree to its
//   first screen drawn;
// - how soon Esc closes the view while a tree of an awkward shape is read:
//   1,000,000 folders in one folder, a chain of 10,000 folders (from the key
//   to the view gone and its readers ended), the key coming at several
//   moments of the reading.
// (The list of one directory of many files is bench/lists.)
//
//   dirtree_bench [--quick] [DATA_DIR]
//
// --quick takes 100,000 folders in the one folder and leaves out the cold
// tree. The data is made once under DATA_DIR (default
// $TMPDIR/jevo-dirtree-bench) and reused by later runs. The exit code is 1
// when a goal was missed.

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "bench/support.h"
#include "bench/table.h"
#include "os/directory_tree.h"
#include "terminal/backend.h"
#include "terminal/console.h"
#include "terminal/headless_backend.h"
#include "toolkit/dir_tree.h"

namespace {

constexpr int kDirectories = 250000;
constexpr int kFilesPerDirectory = 2;
constexpr int kFanOut = 10;
constexpr int kFlatFolders = 1000000, kQuickFlatFolders = 100000;
constexpr int kChainLevels = 10000;
constexpr const char* kLayoutStamp = "layout 2";
constexpr const char* kFlatStamp = "layout 1";
constexpr int kColdPairs = 5;
constexpr double kGoalFirstScreenMs = 100, kGoalEscMs = 100;
// When Esc comes, in milliseconds after the view is asked for the tree.
constexpr int kEscMoments[] = {20, 150, 600, 2000};

// Directories level by level, kFanOut below each, until there are
// kDirectories; each holds kFilesPerDirectory empty files.
void MakeTree(const std::string& root) {
  ::mkdir(root.c_str(), 0755);
  std::vector<std::string> dirs;
  for (size_t parent = 0; dirs.size() < size_t(kDirectories); ++parent) {
    const std::string base = parent == 0 ? root : dirs[parent - 1];
    for (int i = 0; i < kFanOut && dirs.size() < size_t(kDirectories); ++i) {
      dirs.push_back(base + "/dir" + std::to_string(i));
      ::mkdir(dirs.back().c_str(), 0755);
    }
  }
  bench::MakeInParallel(dirs.size(), [&](size_t d) {
    for (int f = 0; f < kFilesPerDirectory; ++f)
      bench::Touch(dirs[d] + "/file" + std::to_string(f) + ".txt");
  });
}

// `count` folders in one folder, made by a few threads.
void MakeFlat(const std::string& dir, int count) {
  ::mkdir(dir.c_str(), 0755);
  bench::MakeInParallel(size_t(count),
                        [&](size_t i) { ::mkdir((dir + "/f" + std::to_string(i)).c_str(), 0755); });
}

// A chain of folders, each in the one before: deeper than any path the
// system takes, so each is made from the one before.
void MakeChain(const std::string& dir, int levels) {
  ::mkdir(dir.c_str(), 0755);
  const int was = ::open(".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (::chdir(dir.c_str()) != 0) return;
  for (int level = 0; level < levels; ++level)
    if (::mkdir("d", 0755) != 0 || ::chdir("d") != 0) break;
  if (::fchdir(was) != 0) std::perror("fchdir");
  ::close(was);
}

bool Available(const std::string& program) {
  return bench::RunQuietly({program, "--version"});
}

bench::Verdict Report(const char* what, const bench::Pairs& pairs, const char* reference,
                      double goal) {
  return bench::ReportPairs(what, pairs, reference, "ms", goal);
}

// Empties the page cache, so that the next read goes to the disk; false
// where this program may not.
bool DropPageCache() {
  ::sync();
  std::ofstream drop("/proc/sys/vm/drop_caches");
  drop << "3\n";
  drop.flush();
  return bool(drop);
}

// Milliseconds of `run` right after the page cache was dropped.
double Cold(const std::function<void()>& run) {
  DropPageCache();
  const bench::Clock::time_point start = bench::Clock::now();
  run();
  return bench::MillisecondsSince(start);
}

// A terminal whose one key, Esc, is typed at a moment set in advance.
class EscAtBackend : public terminal::Backend {
 public:
  explicit EscAtBackend(bench::Clock::time_point at) : at_(at) {}
  int width() const override { return 80; }
  int height() const override { return 25; }
  bool monochrome() const override { return false; }
  void present(const screen::Screen&) override {}
  terminal::Key waitKey(int timeoutMs) override {
    const auto until =
        timeoutMs < 0 ? at_
                      : std::min(at_, bench::Clock::now() + std::chrono::milliseconds(timeoutMs));
    std::this_thread::sleep_until(until);
    return pendingKey();
  }
  terminal::Key pendingKey() override {
    return bench::Clock::now() >= at_ ? terminal::kbEsc : terminal::kbNone;
  }
  int inputFd() const override { return -1; }
  void bell() override {}
  void delay(int ms) override { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }
  void suspend() override {}
  void resume() override {}

 private:
  bench::Clock::time_point at_;
};

const toolkit::ComponentLook kTreeLook{screen::ColourSet{}, toolkit::kSingleFrame, false, ""};

// Milliseconds from Esc, typed `afterMs` after the view was asked for the
// tree of `root`, to the view gone with its readers.
double EscLatency(const std::string& root, int afterMs) {
  const bench::Clock::time_point at = bench::Clock::now() + std::chrono::milliseconds(afterMs);
  EscAtBackend term(at);
  {
    terminal::ConsoleScope scope(term);
    toolkit::DirTreeView view(screen::Rect{50, 3, 75, 22}, kTreeLook);
    view.setRoot(root, root);
    view.draw();
    view.process();
  }
  return bench::MillisecondsSince(at);
}

// The slowest answer to Esc over the moments it comes at.
bench::Verdict ReportEsc(const std::string& what, const std::string& root) {
  const bench::CpuPressure pressure;
  double slowest = 0;
  for (int moment : kEscMoments) {
    const double ms = EscLatency(root, moment);
    std::printf("  Esc %4d ms after the start: closed %.1f ms later\n", moment, ms);
    slowest = std::max(slowest, ms);
  }
  return bench::ReportLimit(what, slowest, "ms", kGoalEscMs, pressure.share());
}

// Milliseconds from the view being asked for the tree of `root` to its
// first screen drawn, on `current`.
double FirstScreen(const std::string& root, const std::string& current, size_t& shown) {
  terminal::HeadlessBackend term;
  terminal::ConsoleScope scope(term);
  return bench::Measure([&] {
    toolkit::DirTreeView view(screen::Rect{50, 3, 75, 22}, kTreeLook);
    view.setRoot(root, current);
    view.draw();
    shown = view.tree().size();
  });
}

}  // namespace

int main(int argc, char** argv) {
  bool quick = false;
  std::string data;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--quick") == 0) {
      quick = true;
    } else {
      data = argv[i];
    }
  }
  if (data.empty()) {
    const char* tmp = std::getenv("TMPDIR");
    data = std::string(tmp && *tmp ? tmp : "/tmp") + "/jevo-dirtree-bench";
  }
  const int flatCount = quick ? kQuickFlatFolders : kFlatFolders;
  const std::string flatData = data + "-flat-" + std::to_string(flatCount);
  if (!bench::DataOnce(data, kLayoutStamp,
                       [](const std::string& dir) { MakeTree(dir + "/tree"); }) ||
      !bench::DataOnce(flatData, kFlatStamp, [&](const std::string& dir) {
        MakeFlat(dir + "/flat", flatCount);
        MakeChain(dir + "/chain", kChainLevels);
      })) {
    std::fprintf(stderr, "cannot make %s\n", data.c_str());
    return 2;
  }
  const std::string tree = data + "/tree";
  bool missed = false;

  size_t directories = 0;
  const auto ours = [&] {
    os::DirectoryTreeReading reading(tree, "");
    reading.wait();
    directories = reading.tree().size();
  };
  const bench::Pairs find = bench::TimePairs(ours, [&] {
    bench::RunQuietly({"find", tree, "-xdev", "-type", "d"});
  });
  std::printf("tree of %s: %zu directories (root included)\n", tree.c_str(), directories);
  missed |= bench::Missed(Report("directory tree, whole", find, "find -xdev -type d", 1.5));
  const bool fdThere = Available("fdfind");
  if (fdThere) {
    const bench::Pairs fd = bench::TimePairs(ours, [&] {
      bench::RunQuietly({"fdfind", "-u", "-t", "d", ".", tree});
    });
    missed |= bench::Missed(Report("directory tree", fd, "fdfind -u -t d", 1.0));
  } else {
    std::printf("fdfind not found (apt-get install fd-find): no comparison with fd\n");
  }

  // The tree of / from the disk.
  const char* coldWhat = "tree of /, cold page cache";
  const char* coldReference = "fdfind --one-file-system";
  if (!fdThere || quick || !DropPageCache()) {
    const char* why = !fdThere ? "fdfind is not installed"
                      : quick  ? "not taken with --quick"
                               : "dropping the page cache needs root";
    std::printf("%s: not measured (%s)\n", coldWhat, why);
    bench::AddTableRow({coldWhat, "-", coldReference, "-", "<= 1.00 x", false, false, why});
  } else {
    size_t rootDirectories = 0;
    const bench::Pairs cold = bench::TakePairs(
        [&] { return Cold([&] { rootDirectories = os::DirectoryTree::Read("/").size(); }); },
        [] {
          return Cold([] {
            bench::RunQuietly({"fdfind", "-u", "-t", "d", "--one-file-system", ".", "/"});
          });
        },
        kColdPairs);
    std::printf("tree of /: %zu directories\n", rootDirectories);
    missed |= bench::Missed(Report(coldWhat, cold, coldReference, 1.0));
  }

  const std::string deep = tree + "/dir3/dir4/dir5/dir6";
  size_t shown = 0;
  const bench::CpuPressure pressure;
  const double first = FirstScreen(tree, deep, shown);
  std::printf("first screen: %zu directories read\n", shown);
  missed |= bench::Missed(bench::ReportLimit("directory tree, first screen", first, "ms",
                                             kGoalFirstScreenMs, pressure.share()));

  missed |= bench::Missed(
      ReportEsc("Esc while " + std::to_string(flatCount) + " folders in one folder are read",
                flatData + "/flat"));
  missed |= bench::Missed(
      ReportEsc("Esc while a chain of " + std::to_string(kChainLevels) + " folders is read",
                flatData + "/chain"));
  return missed ? 1 : 0;
}
