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

bool HasStamp(const std::string& data) {
  std::ifstream in(data + "/stamp");
  std::string line;
  return std::getline(in, line) && line == kLayoutStamp;
}

void MakeData(const std::string& data) {
  if (HasStamp(data)) return;
  std::printf("making the data under %s (once) ...\n", data.c_str());
  std::fflush(stdout);
  ::mkdir(data.c_str(), 0755);
  MakeTree(data + "/tree");
  std::ofstream(data + "/stamp") << kLayoutStamp << "\n";
}

bool Available(const std::string& program) {
  return bench::RunQuietly({program, "--version"});
}

void Report(const char* what, double ours, const char* reference, double theirs, double goal) {
  const double ratio = ours / theirs;
  std::printf("%-30s %8.1f ms   %-16s %8.1f ms   ratio %5.2f", what, ours, reference, theirs,
              ratio);
  if (goal > 0) std::printf("   goal <= %.2f %s", goal, ratio <= goal ? "ok" : "MISSED");
  std::printf("\n");
  bench::AddTableRow({what, bench::Figure(ours, "ms"),
                      std::string(reference) + " " + bench::Figure(theirs, "ms"),
                      bench::Ratio(ratio), goal > 0 ? "<= " + bench::Ratio(goal) + " x" : "-",
                      goal <= 0 || ratio <= goal});
}

}  // namespace

int main(int argc, char** argv) {
  const char* tmp = std::getenv("TMPDIR");
  const std::string data =
      argc > 1 ? argv[1] : std::string(tmp && *tmp ? tmp : "/tmp") + "/jevo-dirtree-bench";
  MakeData(data);
  const std::string tree = data + "/tree";

  size_t directories = 0;
  const double ours = bench::Measure([&] {
    os::DirectoryTreeReading reading(tree, "");
    reading.wait();
    directories = reading.tree().size();
  });
  std::printf("tree of %s: %zu directories (root included)\n", tree.c_str(), directories);
  const double find =
      bench::Measure([&] { bench::RunQuietly({"find", tree, "-xdev", "-type", "d"}); });
  Report("directory tree, whole", ours, "find -xdev -type d", find, 1.5);

  const std::string deep = tree + "/dir3/dir4/dir5/dir6";
  size_t shown = 0;
  const double first = bench::Measure([&] {
    os::DirectoryTreeReading reading(tree, deep);
    reading.waitFor(kViewWaitMs);
    shown = reading.tree().size();
  });
  std::printf("first screen: %zu directories read, %.1f ms (goal < 100 ms) %s\n", shown, first,
              first < 100 ? "ok" : "MISSED");
  bench::AddTableRow({"directory tree, first screen", bench::Figure(first, "ms"), "-", "-",
                      "< 100 ms", first < 100});
  if (Available("fdfind")) {
    const double fd = bench::Measure([&] {
      bench::RunQuietly({"fdfind", "-u", "-t", "d", ".", tree});
    });
    Report("directory tree", ours, "fdfind -u -t d", fd, 1.0);
  } else {
    std::printf("fdfind not found (apt-get install fd-find): no comparison with fd\n");
  }
  return 0;
}
