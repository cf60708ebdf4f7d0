// Archives read from the inside: the check of an archive just made beside
// `cat` of the same files, and the list of an archive's members on screen.
//
//   archives_bench [DATA_DIR]
//
// The check: 400 files of 1 MiB of random bytes, in a zip whose members are
// stored (zip -0) and in one zip made as the zip sample makes it (random
// bytes do not shrink, so zip keeps them in stored blocks of its deflate),
// checked whole as JEVO checks an archive once its runs are over, by turns
// with `cat` of the 400 files to /dev/null. Goal: within 1.1 x cat for the
// stored members; the deflated ones are shown.
//
// The list: "Files to DeArchive", F3 on a zip of 10,000 members in a folder,
// from the key to the list drawn with its first rows. Goal: under 100 ms.
//
// The data is made once under DATA_DIR (default $TMPDIR/jevo-archives-bench)
// and reused by later runs. The exit code is 1 when a goal was missed.

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "bench/support.h"
#include "bench/table.h"
#include "shell/archive_check.h"
#include "shell/commands.h"
#include "shell/shell_state.h"
#include "terminal/console.h"
#include "terminal/headless_backend.h"

namespace {

constexpr const char* kLayoutStamp = "layout 1";
constexpr int kBigFiles = 400;
constexpr size_t kBigSize = size_t(1) << 20;
constexpr int kMembers = 10000;
constexpr double kGoalOverCat = 1.1;
constexpr double kGoalListMs = 100;

std::vector<std::string> BigFiles(const std::string& data) {
  std::vector<std::string> files;
  for (int i = 0; i < kBigFiles; ++i) files.push_back(data + "/big/f" + std::to_string(i) + ".bin");
  return files;
}

bool Make(const std::string& dir) {
  std::filesystem::create_directories(dir + "/big");
  std::mt19937_64 random(12345);
  std::vector<uint64_t> bytes(kBigSize / sizeof(uint64_t));
  for (const std::string& file : BigFiles(dir)) {
    for (uint64_t& word : bytes) word = random();
    std::ofstream(file, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(kBigSize));
  }
  std::filesystem::create_directories(dir + "/members/folder");
  for (int i = 0; i < kMembers; ++i)
    std::ofstream(dir + "/members/folder/m" + std::to_string(100000 + i) + ".txt")
        << "member " << i << "\n";
  return bench::RunQuietly({"sh", "-c",
                            "cd '" + dir +
                                "/big' && zip -q -j -0 ../stored.zip f*.bin && "
                                "zip -q -j ../deflated.zip f*.bin && cd ../members && "
                                "zip -q -r ../members.zip folder"});
}

// The check of the whole archive by turns with cat of the files.
bool CheckBesideCat(const std::string& data, const std::string& archive, const std::string& what,
                    double goal) {
  const std::vector<std::string> files = BigFiles(data);
  std::vector<std::string> cat = {"cat"};
  cat.insert(cat.end(), files.begin(), files.end());
  bool held = true;
  const bench::Pairs pairs = bench::TimePairs(
      [&] {
        const shell::ArchiveCheck check = shell::CheckArchive(archive, files);
        for (const shell::Held h : check.files) held = held && h == shell::Held::Yes;
      },
      [&] { bench::RunQuietly(cat); });
  if (!held) std::printf("%s: the check did not find every file\n", what.c_str());
  return !bench::Missed(bench::ReportPairs(what, pairs, "cat of the files", "ms", goal)) && held;
}

// F3 in "Files to DeArchive" on the archive: milliseconds from the prompt
// waiting for F3 to the list waiting for a key, drawn.
double ListOnScreen(const std::string& archive, bool& shown) {
  terminal::HeadlessBackend term;
  terminal::ConsoleScope scope(term);
  return bench::MedianOfRuns([&] {
    bench::Clock::time_point start;
    double ms = 0;
    shell::State().ArchiveName = archive;
    term.then([&] { start = bench::Clock::now(); });
    term.keys({terminal::kbF3});
    term.then([&] {
      ms = bench::MillisecondsSince(start);
      shown = terminal::TheConsole().screen().rowText(4).find("folder/") != std::string::npos;
    });
    term.keys({terminal::kbEsc, terminal::kbEsc});
    shell::RunShellCommand(shell::cmFilesToDeArchive);
    return ms;
  });
}

}  // namespace

int main(int argc, char** argv) {
  const char* tmp = std::getenv("TMPDIR");
  const std::string data =
      argc > 1 ? argv[1] : std::string(tmp && *tmp ? tmp : "/tmp") + "/jevo-archives-bench";
  bool made = true;
  if (!bench::DataOnce(data, kLayoutStamp, [&](const std::string& dir) { made = Make(dir); }) ||
      !made) {
    std::fprintf(stderr, "cannot make %s (zip is needed)\n", data.c_str());
    return 2;
  }
  bool met =
      CheckBesideCat(data, data + "/stored.zip", "check of 400 x 1 MiB, stored", kGoalOverCat);
  CheckBesideCat(data, data + "/deflated.zip", "check of 400 x 1 MiB, zip's deflate", 0);

  bool shown = false;
  const bench::CpuPressure pressure;
  const double list = ListOnScreen(data + "/members.zip", shown);
  if (!shown) std::printf("the list did not show the members' folder\n");
  met = !bench::Missed(bench::ReportLimit("list of 10,000 members on screen", list, "ms",
                                          kGoalListMs, pressure.share())) &&
        shown && met;
  return met ? 0 : 1;
}
