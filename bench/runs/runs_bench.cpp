// Archive runs of many files through JEVO beside the same command lines run
// by other means, on a pty, in the same run:
//
//   runs_bench [FILES] [ROUNDS] [BIG FILES]
//
// JEVO (without its welcome delay) is started on a pty of 80 x 25 in a
// working directory whose archive configuration runs the tool; Select Files
// marks and adds the files of files/, F9 names the archive, and the time is
// taken from the name's Enter to the selection screen's help line coming
// back after the line that says the files were archived. The runs of a round go one right after the
// other, so that a load that comes and goes weighs on them alike: each figure is the median of
// ROUNDS (5), and a goal is judged from the rounds' ratios.
//
// One run per file (the configuration's description says so): FILES (1000)
// small files with zip and with a tool that does nothing, beside the same
// command lines, as JEVO builds them, run one after another on one pty with
// no shell (each line's program started with its words, as JEVO starts it)
// and each through `sh -c`. It says which way JEVO starts the lines. Goal:
// with zip, JEVO within 1.15 times the loop without a shell.
//
// Few runs, JEVO's way for the families that take many files: FILES small
// files with the zip sample (zip -j) and FILES / 5 with 7z, and BIG FILES
// (400) files of 1 MiB with the appending zip sample (zip -j -g), each
// beside one run of the tool that takes them all. Goals: JEVO within 3
// times the one run for the small files, 1.2 times for the big ones.
//
// The exit code is 1 when a goal was missed.

#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "bench/support.h"
#include "bench/table.h"
#include "config/config_files.h"
#include "os/command.h"
#include "shell/command_lines.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

struct Tool {
  const char* name;
  const char* path;
  const char* program;
  const char* options;
  const char* description = "";  // "one run per file" chooses that
};

// A program on a pty of 80 x 25 in `dir`, its output read as it comes.
class OnPty {
 public:
  OnPty(const std::vector<std::string>& argv, const std::string& dir) {
    pid_ = bench::StartOnPty(argv, dir, master_);
  }
  ~OnPty() {
    if (pid_ > 0) {
      kill(pid_, SIGKILL);
      waitpid(pid_, nullptr, 0);
    }
    if (master_ >= 0) close(master_);
  }
  bool started() const { return pid_ > 0; }
  void send(const std::string& bytes) {
    if (write(master_, bytes.data(), bytes.size()) < 0) std::perror("write");
  }
  // Reads until `marker` has come since the last wait; false at the end of
  // the output or after 60 s.
  bool waitFor(const std::string& marker) {
    char buffer[65536];
    for (;;) {
      const size_t found = seen_.find(marker);
      if (found != std::string::npos) {
        seen_.erase(0, found + marker.size());
        return true;
      }
      pollfd p{master_, POLLIN, 0};
      if (poll(&p, 1, 60000) <= 0) return false;
      const ssize_t n = read(master_, buffer, sizeof buffer);
      if (n <= 0) return false;
      seen_.append(buffer, size_t(n));
    }
  }
  // Reads until the program has ended; its exit status.
  int waitForExit() {
    char buffer[65536];
    while (read(master_, buffer, sizeof buffer) > 0) {
    }
    int status = 0;
    waitpid(pid_, &status, 0);
    pid_ = -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }

 private:
  pid_t pid_ = -1;
  int master_ = -1;
  std::string seen_;
};

double SecondsSince(Clock::time_point start) {
  return std::chrono::duration<double>(Clock::now() - start).count();
}

// The working directory: the defaults, the archive configuration of `tool`
// with arc/ as its target, and `files` files of `size` bytes in files/.
// Returns the command lines an archive run of them into "arc" gives.
std::vector<std::string> Prepare(const std::string& dir, const Tool& tool, int files, size_t size) {
  fs::remove_all(dir);
  fs::create_directories(dir + "/files");
  fs::create_directories(dir + "/arc");
  const fs::path old = fs::current_path();
  fs::current_path(dir);
  config::ToolConfig archiver;
  archiver.setConfigFileName("ZIP");
  archiver.setProgramPath(tool.path);
  archiver.setProgramName(tool.program);
  archiver.setOptions(tool.options);
  archiver.setDescription(tool.description);
  archiver.setTargetDir(dir + "/arc/");
  config::CreateToolConfig("ZIP.ZFG", archiver);
  config::ToolConfig unarchiver;
  unarchiver.setProgramName("true");
  config::CreateToolConfig("UNZIP.UFG", unarchiver);
  config::DefaultsRecord& defaults = config::Defaults();
  defaults.clear();
  defaults.setProgramDir(dir + "/");
  defaults.setDefaultPath(config::tkArchive, dir + "/ZIP.ZFG");
  defaults.setDefaultPath(config::tkUnarchive, dir + "/UNZIP.UFG");
  config::CreateDefaults();
  fs::current_path(old);

  // Text of words from a small alphabet: it compresses as documents do.
  std::string text(size, ' ');
  unsigned seed = 12345;
  for (char& c : text) {
    seed = seed * 1103515245u + 12345u;
    const unsigned r = (seed >> 16) % 32;
    c = r < 26 ? char('a' + r) : r < 31 ? ' ' : '\n';
  }
  std::vector<std::string> lines;
  for (int i = 0; i < files; ++i) {
    char name[32];
    std::snprintf(name, sizeof name, "f%04d.txt", i);
    const std::string file = dir + "/files/" + name;
    std::ofstream out(file);
    if (size == 0) {
      out << "a small file, number " << i << "\n";
    } else {
      out << i << text;
    }
    lines.push_back(shell::ArchiveCommand(archiver, "arc", file));
  }
  return lines;
}

// The archive run through JEVO: seconds, negative when it could not be
// driven.
double ThroughJevo(const std::string& dir) {
  OnPty jevo({JEVO_PROGRAM}, dir);
  if (!jevo.started() || !jevo.waitFor("Archive File Menu and More")) return -1;
  jevo.send("\r");  // the JEvo menu
  if (!jevo.waitFor("Select Files")) return -1;
  jevo.send("\r");
  if (!jevo.waitFor("Marked Files")) return -1;
  jevo.send("\x1b[B\x1b[B\r");  // past ../ and arc/, into files/
  if (!jevo.waitFor("f0000.txt")) return -1;
  jevo.send("\x1bOR");    // F3: mark all
  jevo.send("\x1bOQ");    // F2: add them
  jevo.send("\x1b[20~");  // F9: name the archive and run
  if (!jevo.waitFor("Filename to Create:")) return -1;
  jevo.send("arc");
  const auto start = Clock::now();
  jevo.send("\r");
  // A run of many files may be over before its help line is drawn: the
  // line that says all were archived is what tells.
  if (!jevo.waitFor("archived into")) return -1;
  if (!jevo.waitFor("Marked Files")) return -1;
  const double seconds = SecondsSince(start);
  jevo.send("\x1b");
  usleep(100 * 1000);  // a lone Esc, then Alt-X
  jevo.send("\x1bx");
  return jevo.waitForExit() == 0 ? seconds : -1;
}

// Runs a program on a pty in `dir` until it ends: seconds, negative when it
// failed.
double Timed(const std::vector<std::string>& argv, const std::string& dir) {
  const auto start = Clock::now();
  OnPty program(argv, dir);
  if (!program.started() || program.waitForExit() != 0) return -1;
  return SecondsSince(start);
}

std::string WriteLines(const std::string& dir, const std::vector<std::string>& lines) {
  const std::string list = dir + "/lines";
  std::ofstream out(list);
  for (const std::string& line : lines) out << line << "\n";
  return list;
}

// The same lines, each through `sh -c`, read by one shell on a pty.
double ThroughShell(const std::string& dir, const std::vector<std::string>& lines) {
  WriteLines(dir, lines);
  return Timed({"/bin/sh", "-c", "while IFS= read -r line; do sh -c \"$line\"; done < lines"}, dir);
}

// The same lines, each line's program started with its words and waited
// for, by this program on a pty (its --run-lines mode).
double WithoutShell(const std::string& dir, const std::vector<std::string>& lines) {
  return Timed({"/proc/self/exe", "--run-lines", WriteLines(dir, lines)}, dir);
}

// --run-lines FILE: starts each line of FILE as JEVO does without a shell,
// one after another; 1 when a line cannot be so started or fails.
int RunLines(const char* file) {
  const os::Environment environment = os::Environment::OfThisProcess();
  std::ifstream in(file);
  for (std::string line; std::getline(in, line);) {
    const std::optional<os::DirectStart> direct = os::DirectArguments(environment, line);
    if (!direct) return 1;
    std::vector<char*> args;
    for (const std::string& a : direct->argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    pid_t pid = 0;
    if (posix_spawn(&pid, args[0], nullptr, nullptr, args.data(),
                    direct->environment.envp().data()) != 0)
      return 1;
    int status = 0;
    waitpid(pid, &status, 0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return 1;
  }
  return 0;
}

// How many of the lines JEVO starts without a shell.
size_t StartedDirectly(const std::vector<std::string>& lines) {
  const os::Environment environment = os::Environment::OfThisProcess();
  return size_t(std::count_if(lines.begin(), lines.end(), [&](const std::string& line) {
    return os::DirectArguments(environment, line).has_value();
  }));
}

// Prints JEVO's figures beside a reference's, taken in the same rounds; a
// goal of 0 is none, only shown. False when the goal was missed.
bool Check(const std::string& what, const std::vector<double>& jevo, const std::string& reference,
           const std::vector<double>& theirs, double goal, double busyShare) {
  return !bench::Missed(
      bench::ReportPairs(what, bench::Pairs{jevo, theirs, busyShare}, reference, "s", goal));
}

// The figures of the rounds: JEVO, the reference, the sh -c loop, and how
// busy the machine was meanwhile.
struct Rounds {
  std::vector<double> jevo, reference, shell;
  bench::CpuPressure pressure;
};

}  // namespace

int main(int argc, char** argv) {
  if (argc == 3 && std::string_view(argv[1]) == "--run-lines") return RunLines(argv[2]);
  const int files = argc > 1 ? std::max(1, std::atoi(argv[1])) : 1000;
  const int rounds = argc > 2 ? std::max(1, std::atoi(argv[2])) : 5;
  const int bigFiles = argc > 3 ? std::max(1, std::atoi(argv[3])) : 400;
  std::string dir = (fs::temp_directory_path() / "jevo-runs-bench-XXXXXX").string();
  if (!mkdtemp(dir.data())) {
    std::perror("mkdtemp");
    return 2;
  }
  const auto fresh = [&] {
    fs::remove_all(dir + "/arc");
    fs::create_directories(dir + "/arc");
  };
  bool met = true;

  // One run per file, as the user may choose it; a tool that does nothing
  // shows what a run costs JEVO itself.
  const struct {
    Tool tool;
    double goal;
  } runs[] = {{{"zip, one run per file", "/usr/bin/", "zip", "-j", "one run per file"}, 1.15},
              {{"a tool that does nothing", "/bin/", "true", "", "one run per file"}, 0}};
  for (const auto& [tool, goal] : runs) {
    Rounds taken;
    size_t direct = 0;
    for (int round = 0; round < rounds; ++round) {
      const std::vector<std::string> lines = Prepare(dir, tool, files, 0);
      direct = StartedDirectly(lines);
      const double j = ThroughJevo(dir);
      fresh();
      const double d = WithoutShell(dir, lines);
      fresh();
      const double s = ThroughShell(dir, lines);
      if (j < 0 || d < 0 || s < 0) {
        std::fprintf(stderr, "%s: a run could not be done\n", tool.name);
        fs::remove_all(dir);
        return 2;
      }
      taken.jevo.push_back(j);
      taken.reference.push_back(d);
      taken.shell.push_back(s);
    }
    std::printf("%s: %zu of %d command lines start the program without a shell\n", tool.name,
                direct, files);
    const std::string what = std::to_string(files) + " archive runs, " + tool.name;
    const double busy = taken.pressure.share();
    met = Check(what, taken.jevo, "loop without shell", taken.reference, goal, busy) && met;
    Check(what, taken.jevo, "sh -c loop", taken.shell, 0, busy);
  }

  // The families that take many files, the way JEVO runs them by default,
  // beside one run of the tool on all of the files.
  const struct {
    Tool tool;
    int files;
    size_t size;
    std::vector<std::string> oneRun;  // the tool's words before the archive
    double goal;
  } fewRuns[] = {
      {{"zip", "/usr/bin/", "zip", "-j"}, files, 0, {"/usr/bin/zip", "-j"}, 3},
      {{"7z", "/usr/bin/", "7z", "a -bd -spd"},
       std::max(1, files / 5),
       0,
       {"/usr/bin/7z", "a", "-bd", "-spd"},
       3},
      {{"zip -g", "/usr/bin/", "zip", "-j -g"}, bigFiles, 1 << 20, {"/usr/bin/zip", "-j"}, 1.2},
  };
  for (const auto& [tool, count, size, words, goal] : fewRuns) {
    Rounds taken;
    for (int round = 0; round < rounds; ++round) {
      Prepare(dir, tool, count, size);
      const double j = ThroughJevo(dir);
      fresh();
      std::vector<std::string> oneRun = words;
      oneRun.push_back(dir + "/arc/arc");
      for (int i = 0; i < count; ++i) {
        char name[32];
        std::snprintf(name, sizeof name, "/files/f%04d.txt", i);
        oneRun.push_back(dir + name);
      }
      const double o = Timed(oneRun, dir);
      if (j < 0 || o < 0) {
        std::fprintf(stderr, "%s: %s could not be done\n", tool.name,
                     j < 0 ? "the run through JEVO" : "the one run");
        fs::remove_all(dir);
        return 2;
      }
      taken.jevo.push_back(j);
      taken.reference.push_back(o);
    }
    const std::string what =
        std::to_string(count) + (size ? " files of 1 MiB, " : " files, ") + tool.name;
    met = Check(what, taken.jevo, std::string("one ") + tool.program + " run", taken.reference,
                goal, taken.pressure.share()) &&
          met;
  }

  fs::remove_all(dir);
  std::printf("%s\n", met ? "goals met" : "GOALS NOT MET");
  return met ? 0 : 1;
}
