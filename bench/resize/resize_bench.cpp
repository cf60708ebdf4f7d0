// Times JEVO laying its screen out anew when its terminal is resized, while
// Select Files shows a list of a few hundred files, on a pty:
//
//   resize_bench [ROUNDS]
//
// A repaint is timed from the resize of the pty (which tells the program by
// SIGWINCH) to the last byte of the screen the program writes for the new
// size; the terminal goes from 80 x 25 to 200 x 60 and back by turns, and
// the goal is a median under 30 ms for the resizes to 200 x 60. Then 100
// resizes follow one another as a window's corner is dragged from 80 x 25 to
// 200 x 60, each made once the program has answered the last (so that none
// is taken together with the next), and the goal is that they cost the
// program under a second of processor time. Both are times of ours alone, which the machine's load
// may hide: not judged when it was busy. The exit code is 1 when a goal was missed.

#include <poll.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "bench/jevo_directory.h"
#include "bench/support.h"
#include "bench/table.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr int kFiles = 300;
constexpr double kGoalRepaintMs = 30;
constexpr int kDraggedResizes = 100;
constexpr double kGoalDraggedCpuSeconds = 1;
// The program has written its screen once nothing more came for this long.
constexpr int kQuietMs = 50;

// JEVO's working directory with the files the list shows.
std::string MakeWorkingDirectory() {
  const std::string dir = bench::MakeJevoDirectory("jevo-resize-bench");
  if (dir.empty()) return dir;
  for (int i = 0; i < kFiles; ++i) std::ofstream(dir + "/file" + std::to_string(i) + ".txt") << i;
  return dir;
}

// JEVO on a pty of its own, read as it writes.
class OnPty {
 public:
  explicit OnPty(const std::string& dir) { pid_ = bench::StartOnPty({JEVO_PROGRAM}, dir, master_); }
  // Ends the program: Esc leaves the list, Alt-X the menu; SIGTERM when
  // it has not ended once its output stopped.
  ~OnPty() {
    if (pid_ <= 0) return;
    type("\x1b");
    waitFor("Select Files to be Archived");
    type("\x1bx");
    char buffer[65536];
    for (pollfd p{master_, POLLIN, 0}; poll(&p, 1, 2000) > 0; p.revents = 0)
      if (read(master_, buffer, sizeof buffer) <= 0) break;
    int status = 0;
    if (waitpid(pid_, &status, WNOHANG) == 0) {
      kill(pid_, SIGTERM);
      waitpid(pid_, &status, 0);
    }
    close(master_);
  }

  bool started() const { return pid_ > 0; }

  // Waits up to five seconds for the text to come out.
  bool waitFor(const std::string& text) {
    std::string seen;
    char buffer[65536];
    for (pollfd p{master_, POLLIN, 0}; poll(&p, 1, 5000) > 0; p.revents = 0) {
      const ssize_t n = read(master_, buffer, sizeof buffer);
      if (n <= 0) return false;
      seen.append(buffer, size_t(n));
      if (seen.find(text) != std::string::npos) return true;
    }
    return false;
  }

  void type(const std::string& keys) {
    if (write(master_, keys.data(), keys.size()) < 0) std::perror("write");
  }

  void resize(int cols, int rows) {
    winsize size{};
    size.ws_col = uint16_t(cols), size.ws_row = uint16_t(rows);
    ioctl(master_, TIOCSWINSZ, &size);
  }

  // Milliseconds from `start` to the last byte written before the program
  // went quiet; -1 when nothing came within five seconds.
  double answered(Clock::time_point start) {
    char buffer[65536];
    Clock::time_point last = start;
    bool any = false;
    for (pollfd p{master_, POLLIN, 0}; poll(&p, 1, any ? kQuietMs : 5000) > 0; p.revents = 0) {
      if (read(master_, buffer, sizeof buffer) <= 0) break;
      last = Clock::now(), any = true;
    }
    return any ? std::chrono::duration<double, std::milli>(last - start).count() : -1;
  }

  // The processor time the program has used, in seconds.
  double cpuSeconds() const {
    std::ifstream stat("/proc/" + std::to_string(pid_) + "/stat");
    std::string field;
    // Past the name in parentheses, which may hold blanks.
    std::getline(stat, field, ')');
    long long utime = 0, stime = 0;
    for (int i = 3; i <= 15 && stat >> field; ++i) {
      if (i == 14) utime = std::stoll(field);
      if (i == 15) stime = std::stoll(field);
    }
    return double(utime + stime) / double(sysconf(_SC_CLK_TCK));
  }

 private:
  int master_ = -1;
  pid_t pid_ = -1;
};

}  // namespace

int main(int argc, char** argv) {
  const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 15;
  const std::string dir = MakeWorkingDirectory();
  if (dir.empty()) {
    std::fprintf(stderr, "cannot make a working directory\n");
    return 2;
  }
  bool missed = false, failed = false;
  {
    OnPty jevo(dir);
    if (!jevo.started() || !jevo.waitFor("Archive File Menu and More")) {
      std::fprintf(stderr, "JEVO did not start\n");
      return 2;
    }
    jevo.type("js");  // JEvo, Select Files
    if (!jevo.waitFor("File Selections Made")) {
      std::fprintf(stderr, "no list came\n");
      return 2;
    }
    std::vector<double> large;
    const bench::CpuPressure pressure;
    for (int i = 0; i < rounds + 1; ++i) {
      for (const auto& [cols, rows] : {std::pair{200, 60}, std::pair{80, 25}}) {
        const Clock::time_point start = Clock::now();
        jevo.resize(cols, rows);
        const double ms = jevo.answered(start);
        failed |= ms < 0;
        if (i > 0 && cols == 200) large.push_back(ms);  // the first round warms up
      }
    }
    const double repaint = failed ? -1 : bench::Median(large);
    std::printf("resize to 200 x 60 with Select Files open: median %.2f ms (%d runs)\n", repaint,
                rounds);
    missed |= bench::Missed(bench::ReportLimit("a resize to 200 x 60 repainted, a list open",
                                               repaint, "ms", kGoalRepaintMs, pressure.share()));

    const bench::CpuPressure dragging;
    const double before = jevo.cpuSeconds();
    for (int i = 1; i <= kDraggedResizes; ++i) {
      const Clock::time_point start = Clock::now();
      jevo.resize(80 + i * 120 / kDraggedResizes, 25 + i * 35 / kDraggedResizes);
      failed |= jevo.answered(start) < 0;
    }
    const double cpu = jevo.cpuSeconds() - before;
    std::printf("%d resizes dragged from 80 x 25 to 200 x 60: %.3f s of processor time\n",
                kDraggedResizes, cpu);
    missed |= bench::Missed(bench::ReportLimit("100 quick resizes, processor time", cpu, "s",
                                               kGoalDraggedCpuSeconds, dragging.share()));
  }
  std::filesystem::current_path("/");
  std::filesystem::remove_all(dir);
  if (failed) {
    std::fprintf(stderr, "JEVO did not answer a resize\n");
    return 2;
  }
  return missed ? 1 : 0;
}
