// Reads the directory tree of a generated file tree of 250,000 directories
// and half a million files beside `find DIR -xdev -type d` and
// `fdfind -u -t d . DIR`, on the same data in the same run, warm cache; and
// measures how soon the tree view has its first screen (the way to a deep
// directory read, then what the rest of the reading gives within the
// view's wait). (The list of one directory
// of many files is bench/lists.)
//
//   dirtree_bench [DATA_DIR]
//
// The data is made once under DATA_DIR (default $TMPDIR/jevo-dirtree-bench)
// and reused by later runs.

#include <sys/stat.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "bench/support.h"
#include "bench/table.h"
#include "os/directory_tree.h"

namespace {

constexpr int kDirectories = 250000;
constexpr int kFilesPerDirectory = 2;
constexpr int kFanOut = 10;
constexpr const char* kLayoutStamp = "layout 2";
// What the tree view waits for the whole tree before its first screen.
constexpr int kViewWaitMs = 50;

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
  const unsigned threads = std::max(2u, std::thread::hardware_concurrency());
  std::vector<std::thread> workers;
  for (unsigned t = 0; t < threads; ++t)
    workers.emplace_back([&, t] {
      for (size_t d = t; d < dirs.size(); d += threads)
        for (int f = 0; f < kFilesPerDirectory; ++f)
          bench::Touch(dirs[d] + "/file" + std::to_string(f) + ".txt");
    });
  for (std::thread& w : workers) w.join();
}

bool Available(const std::string& program) {
  return bench::RunQuietly({program, "--version"});
}

void Report(const char* what, const bench::Pairs& pairs, const char* reference, double goal) {
  bench::ReportRatio(what, pairs.oursMedian(), reference, pairs.referenceMedian(), pairs.ratios(),
                     "ms", goal);
}

}  // namespace

int main(int argc, char** argv) {
  const char* tmp = std::getenv("TMPDIR");
  const std::string data =
      argc > 1 ? argv[1] : std::string(tmp && *tmp ? tmp : "/tmp") + "/jevo-dirtree-bench";
  if (!bench::DataOnce(data, kLayoutStamp,
                       [](const std::string& dir) { MakeTree(dir + "/tree"); })) {
    std::fprintf(stderr, "cannot make %s\n", data.c_str());
    return 2;
  }
  const std::string tree = data + "/tree";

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
  Report("directory tree, whole", find, "find -xdev -type d", 1.5);

  const std::string deep = tree + "/dir3/dir4/dir5/dir6";
  size_t shown = 0;
  const bench::CpuPressure pressure;
  const double first = bench::Measure([&] {
    os::DirectoryTreeReading reading(tree, deep);
    reading.waitFor(kViewWaitMs);
    shown = reading.tree().size();
  });
  std::printf("first screen: %zu directories read\n", shown);
  bench::ReportLimit("directory tree, first screen", first, "ms", 100, pressure.share());
  if (Available("fdfind")) {
    const bench::Pairs fd = bench::TimePairs(ours, [&] {
      bench::RunQuietly({"fdfind", "-u", "-t", "d", ".", tree});
    });
    Report("directory tree", fd, "fdfind -u -t d", 1.0);
  } else {
    std::printf("fdfind not found (apt-get install fd-find): no comparison with fd\n");
  }
  return 0;
}
