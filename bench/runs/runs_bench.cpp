// An archive run of many small files through JEVO beside the same command
// lines run one after another by a shell, both on a pty, in the same run:
//
//   runs_bench [FILES] [ROUNDS]
//
// JEVO (without its welcome delay) is started on a pty of 80 x 25 in a
// working directory whose archive configuration runs the tool; Select Files
// marks and adds the FILES files (150 by default) of files/, F9 names the
// archive, and the time is taken from the name's Enter to the selection
// screen's help line coming back. The reference is a shell on a pty that
// reads the same command lines, as JEVO builds them, and runs each through
// `sh -c`, as JEVO does. Each tool is timed ROUNDS times (3), the best
// counts. Goal: JEVO within 1.2 times the shell, with zip and with a tool
// that does nothing. The exit code is 0 when both goals are met.

#include <poll.h>
#include <pty.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "bench/table.h"
#include "config/config_files.h"
#include "shell/command_lines.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

struct Tool {
  const char* name;
  const char* path;
  const char* program;
  const char* options;
};

// A program on a pty of 80 x 25 in `dir`, its output read as it comes.
class OnPty {
 public:
  OnPty(const std::vector<std::string>& argv, const std::string& dir) {
    winsize size{};
    size.ws_col = 80;
    size.ws_row = 25;
    pid_ = forkpty(&master_, nullptr, nullptr, &size);
    if (pid_ == 0) {
      if (chdir(dir.c_str()) != 0) _exit(126);
      setenv("TERM", "xterm-256color", 1);
      setenv("LC_ALL", "C.UTF-8", 1);
      std::vector<char*> args;
      for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
      args.push_back(nullptr);
      execv(args[0], args.data());
      _exit(127);
    }
  }
  ~OnPty() {
    if (pid_ > 0) {
      kill(pid_, SIGKILL);
      waitpid(pid_, nullptr, 0);
    }
    if (master_ >= 0) close(master_);
  }
  bool started() const { return pid_ > 0; }
  // The processor time the program itself (not its children) has used.
  double cpuSeconds() const {
    std::ifstream stat("/proc/" + std::to_string(pid_) + "/stat");
    std::string line;
    std::getline(stat, line);
    std::istringstream rest(line.substr(line.rfind(')') + 2));
    std::string field;
    unsigned long long user = 0, system = 0;
    for (int i = 3; i <= 15 && rest >> field; ++i) {
      if (i == 14) user = std::stoull(field);
      if (i == 15) system = std::stoull(field);
    }
    return double(user + system) / double(sysconf(_SC_CLK_TCK));
  }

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
// with arc/ as its target, and `files` small files in files/. Returns the
// command lines an archive run of them into "arc" gives.
std::vector<std::string> Prepare(const std::string& dir, const Tool& tool, int files) {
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

  std::vector<std::string> lines;
  for (int i = 0; i < files; ++i) {
    char name[32];
    std::snprintf(name, sizeof name, "f%04d.txt", i);
    const std::string file = dir + "/files/" + name;
    std::ofstream(file) << "a small file, number " << i << "\n";
    lines.push_back(shell::ArchiveCommand(archiver, "arc", file));
  }
  return lines;
}

struct JevoTimes {
  double seconds = -1;  // from the archive name's Enter to the selection screen's return
  double cpu = 0;       // JEVO's own processor time meanwhile
};

// The archive run through JEVO; a negative time when it could not be driven.
JevoTimes ThroughJevo(const std::string& dir) {
  OnPty jevo({JEVO_PROGRAM}, dir);
  if (!jevo.started() || !jevo.waitFor("Archive File Menu and More")) return {};
  jevo.send("\r");  // the JEvo menu
  if (!jevo.waitFor("Select Files")) return {};
  jevo.send("\r");
  if (!jevo.waitFor("Marked Files")) return {};
  jevo.send("\x1b[B\x1b[B\r");  // past ../ and arc/, into files/
  if (!jevo.waitFor("f0000.txt")) return {};
  jevo.send("\x1bOR");    // F3: mark all
  jevo.send("\x1bOQ");    // F2: add them
  jevo.send("\x1b[20~");  // F9: name the archive and run
  if (!jevo.waitFor("Filename to Create:")) return {};
  jevo.send("arc");
  const double cpuBefore = jevo.cpuSeconds();
  const auto start = Clock::now();
  jevo.send("\r");
  if (!jevo.waitFor("File Compression in Progress")) return {};
  if (!jevo.waitFor("Marked Files")) return {};
  const JevoTimes times{SecondsSince(start), jevo.cpuSeconds() - cpuBefore};
  jevo.send("\x1b");
  usleep(100 * 1000);  // a lone Esc, then Alt-X
  jevo.send("\x1bx");
  return jevo.waitForExit() == 0 ? times : JevoTimes{};
}

// The same lines, each through `sh -c`, read by one shell on a pty.
double ThroughShell(const std::string& dir, const std::vector<std::string>& lines) {
  const std::string list = dir + "/lines";
  std::ofstream out(list);
  for (const std::string& line : lines) out << line << "\n";
  out.close();
  const auto start = Clock::now();
  OnPty shell({"/bin/sh", "-c", "while IFS= read -r line; do sh -c \"$line\"; done < lines"}, dir);
  if (!shell.started() || shell.waitForExit() != 0) return -1;
  return SecondsSince(start);
}

}  // namespace

int main(int argc, char** argv) {
  const int files = argc > 1 ? std::max(1, std::atoi(argv[1])) : 150;
  const int rounds = argc > 2 ? std::max(1, std::atoi(argv[2])) : 3;
  const Tool tools[] = {{"zip", "/usr/bin/", "zip", "-j"},
                        {"a tool that does nothing", "/bin/", "true", ""}};
  const std::string dir = (fs::temp_directory_path() / "jevo-runs-bench").string();
  bool met = true;
  for (const Tool& tool : tools) {
    double jevo = 1e9, shell = 1e9, cpu = 0;
    for (int round = 0; round < rounds; ++round) {
      const std::vector<std::string> lines = Prepare(dir, tool, files);
      const JevoTimes times = ThroughJevo(dir);
      const double j = times.seconds;
      fs::remove_all(dir + "/arc");
      fs::create_directories(dir + "/arc");
      const double s = ThroughShell(dir, lines);
      if (j < 0 || s < 0) {
        std::fprintf(stderr, "%s: the %s run could not be done\n", tool.name,
                     j < 0 ? "JEVO" : "shell");
        return 2;
      }
      if (j < jevo) cpu = times.cpu;
      jevo = std::min(jevo, j);
      shell = std::min(shell, s);
    }
    const double ratio = jevo / shell;
    const bool ok = ratio <= 1.2;
    met = met && ok;
    std::printf(
        "%-26s JEVO %7.3f s  shell loop %7.3f s  = %.2f x (goal <= 1.2)  %.2f ms a run, "
        "%.2f ms of them JEVO's own processor time\n",
        tool.name, jevo, shell, ratio, 1000 * jevo / files, 1000 * cpu / files);
    bench::AddTableRow({std::to_string(files) + " archive runs, " + tool.name,
                        bench::Figure(jevo, "s"), "shell loop " + bench::Figure(shell, "s"),
                        bench::Ratio(ratio), "<= 1.20 x", ok});
  }
  fs::remove_all(dir);
  std::printf("%s\n", met ? "goals met" : "GOALS NOT MET");
  return met ? 0 : 1;
}
