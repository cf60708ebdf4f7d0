// Reads the directory tree of a generated file tree of 100,000 directories
// and a million files beside `find DIR -type d` and `fdfind -u -t d . DIR`,
// and lists a directory of 200,000 files beside `ls -f` and `ls -l`, all on
// the same data in the same run, warm cache.
//
//   dirtree_bench [DATA_DIR]
//
// The data is made once under DATA_DIR (default $TMPDIR/jevo-dirtree-bench)
// and reused by later runs.

#include <fcntl.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "bench/table.h"
#include "os/dir_listing.h"
#include "os/directory_tree.h"
#include "toolkit/console.h"
#include "toolkit/dir_list.h"
#include "toolkit/headless_backend.h"

extern char** environ;

namespace {

constexpr int kDirectories = 100000;
constexpr int kFilesPerDirectory = 10;
constexpr int kFanOut = 10;
constexpr int kFlatFiles = 200000;
constexpr int kRounds = 5;
constexpr const char* kLayoutStamp = "layout 1";

using Clock = std::chrono::steady_clock;

double MillisecondsSince(Clock::time_point start) {
  return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

double Measure(const std::function<void()>& run) {
  run();  // warms the cache
  std::vector<double> times;
  for (int i = 0; i < kRounds; ++i) {
    const Clock::time_point start = Clock::now();
    run();
    times.push_back(MillisecondsSince(start));
  }
  return Median(times);
}

void Touch(const std::string& path) {
  const int fd = ::open(path.c_str(), O_CREAT | O_WRONLY | O_CLOEXEC, 0644);
  if (fd >= 0) ::close(fd);
}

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
          Touch(dirs[d] + "/file" + std::to_string(f) + ".txt");
    });
  for (std::thread& w : workers) w.join();
}

void MakeFlat(const std::string& dir) {
  ::mkdir(dir.c_str(), 0755);
  const unsigned threads = std::max(2u, std::thread::hardware_concurrency());
  std::vector<std::thread> workers;
  for (unsigned t = 0; t < threads; ++t)
    workers.emplace_back([&, t] {
      for (int i = int(t); i < kFlatFiles; i += int(threads))
        Touch(dir + "/name" + std::to_string(i) + ".dat");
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
  MakeFlat(data + "/flat");
  std::ofstream(data + "/stamp") << kLayoutStamp << "\n";
}

// Runs a command with its output thrown away; false when it did not run.
bool RunQuietly(const std::vector<std::string>& argv) {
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

bool Available(const std::string& program) {
  return RunQuietly({program, "--version"});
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

// The directory list of the selection screen on a screen of its own: read,
// sorted and drawn with the attributes of the rows shown, then presented.
double ListOnScreen(const std::string& dir, size_t& entries) {
  toolkit::HeadlessBackend term;
  toolkit::ConsoleScope scope(term);
  toolkit::ComponentLook look;
  look.frame = toolkit::kSingleFrame;
  return Measure([&] {
    toolkit::DirList list({2, 4, 38, 22}, look);
    list.read(dir, "*.*", os::kAnyFile);
    list.draw();
    toolkit::TheConsole().refresh();
    entries = list.count();
  });
}

// Every entry with all its attributes, as `ls -l` gives them.
double ListWithAllDetails(const std::string& dir) {
  return Measure([&] {
    std::vector<os::ListedEntry> entries;
    os::ListDirectory(dir, entries);
    for (os::ListedEntry& e : entries) os::FillDetails(dir, e);
  });
}

}  // namespace

int main(int argc, char** argv) {
  const char* tmp = std::getenv("TMPDIR");
  const std::string data =
      argc > 1 ? argv[1] : std::string(tmp && *tmp ? tmp : "/tmp") + "/jevo-dirtree-bench";
  MakeData(data);
  const std::string tree = data + "/tree";

  size_t directories = 0;
  const double ours = Measure([&] { directories = os::DirectoryTree::Read(tree).size(); });
  std::printf("tree of %s: %zu directories (root included)\n", tree.c_str(), directories);
  const double find = Measure([&] { RunQuietly({"find", tree, "-type", "d"}); });
  Report("directory tree", ours, "find -type d", find, 0.5);
  if (Available("fdfind")) {
    const double fd = Measure([&] { RunQuietly({"fdfind", "-u", "-t", "d", ".", tree}); });
    Report("directory tree", ours, "fdfind -u -t d", fd, 1.0);
  } else {
    std::printf("fdfind not found (apt-get install fd-find): no comparison with fd\n");
  }

  const std::string flat = data + "/flat";
  size_t entries = 0;
  const double onScreen = ListOnScreen(flat, entries);
  std::printf("\nlist of %s: %zu entries (drives included)\n", flat.c_str(), entries);
  const double lsF = Measure([&] { RunQuietly({"ls", "-f", flat}); });
  const double lsL = Measure([&] { RunQuietly({"ls", "-l", flat}); });
  Report("list on screen, names first", onScreen, "ls -f", lsF, 0);
  Report("list on screen, names first", onScreen, "ls -l", lsL, 0);
  std::printf("%-30s %8.1f ms   goal < 500 ms %s\n", "list on screen", onScreen,
              onScreen < 500 ? "ok" : "MISSED");
  bench::AddTableRow(
      {"list on screen", bench::Figure(onScreen, "ms"), "-", "-", "< 500 ms", onScreen < 500});
  Report("every entry with attributes", ListWithAllDetails(flat), "ls -l", lsL, 0);
  return 0;
}
