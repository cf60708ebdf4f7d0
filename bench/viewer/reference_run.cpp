/*
 * Starts other programs as child processes and times them by the wall clock, the runs one after
 * another. RunReference collects what a program writes to a pipe until it ends, while
 * RunOnTerminal gives it a pseudo-terminal and stops it once the wanted text has appeared. For
 * that, ReadUntil feeds the raw bytes to a ScreenText and searches what is left of them. Both keep
 * the lowest time, and both return at the first run they cannot carry out, with whatever the
 * earlier runs gave.
 */
#include "bench/viewer/reference_run.h"

#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>

extern char** environ;

namespace bench {

ReferenceResult RunReference(const std::vector<std::string>& argv, int runs) {
  ReferenceResult result;
  std::vector<char*> args;
  // The pointers borrow the strings of argv, which outlives every run; the null after them ends
  // the list as exec expects.
  for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);
  for (int run = 0; run < runs; ++run) {
    int out[2];
    if (::pipe(out) != 0) return result;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    const auto start = std::chrono::steady_clock::now();
    pid_t pid;
    // The error comes back as the return value, not in errno. The time counted includes starting
    // the process.
    const int error = posix_spawnp(&pid, args[0], &actions, nullptr, args.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    ::close(out[1]);
    if (error != 0) {
      ::close(out[0]);
      return result;
    }
    std::string output;
    char chunk[4096];
    // read gives 0 only when no process holds the write end any more, which is why the parent
    // closed its own copy above. Draining the pipe before waitpid keeps a child with much output
    // from blocking on a full pipe.
    for (ssize_t n; (n = ::read(out[0], chunk, sizeof chunk)) > 0;) output.append(chunk, size_t(n));
    ::close(out[0]);
    int status = 0;
    ::waitpid(pid, &status, 0);
    const double ms =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    // The first run sets the time outright, since the initial 0 would win every min.
    result.ms = run == 0 ? ms : std::min(result.ms, ms);
    result.output = output;
    // 127 is the customary status for a program that could not be executed. Other exit codes count
    // as having run, such as grep's 1 for no match.
    result.ran = WIFEXITED(status) && WEXITSTATUS(status) != 127;
  }
  return result;
}

namespace {

// The text a program wrote, without its escape sequences, carriage returns,
// line feeds and backspaces: what reads on its screen, in order.
class ScreenText {
 public:
  // The state outlives the call, so a sequence split between two reads is still dropped whole: ESC
  // [ 1 in one and m A in the next leave just A.
  void feed(std::string_view bytes) {
    for (const char c : bytes) {
      if (state_ == State::Escape) {
        state_ = c == '[' ? State::Csi : c == ']' ? State::Osc : State::Text;
      } else if (state_ == State::Csi) {
        // Parameters such as 1 and ; lie below 0x40; the first byte from 0x40 to 0x7E ends the
        // sequence.
        if (c >= 0x40 && c <= 0x7E) state_ = State::Text;
      } else if (state_ == State::Osc) {
        if (c == '\a' || c == '\x1b') state_ = State::Text;
      } else if (c == '\x1b') {
        state_ = State::Escape;
      } else if (c != '\r' && c != '\n' && c != '\b') {
        text_ += c;
      }
    }
  }
  bool shows(const std::string& s) const { return text_.find(s) != std::string::npos; }
  void clear() { text_.clear(); }

 private:
  enum class State { Text, Escape, Csi, Osc };
  State state_ = State::Text;
  std::string text_;
};

// Reads the pty until the screen text holds `wanted` or the time is up.
bool ReadUntil(int fd, ScreenText& screen, const std::string& wanted,
               std::chrono::steady_clock::time_point deadline) {
  char chunk[65536];
  while (!screen.shows(wanted)) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                          deadline - std::chrono::steady_clock::now())
                          .count();
    if (left <= 0) return false;
    pollfd in{fd, POLLIN, 0};
    // A timeout or an interrupted poll goes back to the loop, where the deadline decides.
    if (::poll(&in, 1, int(left)) <= 0) continue;
    const ssize_t n = ::read(fd, chunk, sizeof chunk);
    // On Linux the master's read fails once the program has ended and its output is used up, so
    // waiting longer would be pointless.
    if (n <= 0) return false;
    screen.feed({chunk, size_t(n)});
  }
  return true;
}

}  // namespace

ReferenceResult RunOnTerminal(const std::vector<std::string>& argv, const std::string& first,
                              const std::string& keys, const std::string& shown, int runs,
                              int limitMs) {
  ReferenceResult result;
  std::vector<char*> args;
  for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);
  for (int run = 0; run < runs; ++run) {
    winsize size{25, 80, 0, 0};
    int master = -1;
    const auto start = std::chrono::steady_clock::now();
    const pid_t pid = ::forkpty(&master, nullptr, nullptr, &size);
    if (pid < 0) return result;
    // The child leaves by _exit when exec fails, so stdio buffers copied from the parent are not
    // flushed a second time.
    if (pid == 0) {
      ::setenv("TERM", "xterm", 1);
      ::execvp(args[0], args.data());
      ::_exit(127);
    }
    // One deadline covers both waits, counted from before the fork.
    const auto deadline = start + std::chrono::milliseconds(limitMs);
    ScreenText screen;
    auto from = start;
    bool ok = true;
    if (!first.empty()) {
      ok = ReadUntil(master, screen, first, deadline);
      // Forgets the first screen, so that `shown` must be written after it to count.
      screen.clear();
      from = std::chrono::steady_clock::now();
      if (ok) ok = ::write(master, keys.data(), keys.size()) == ssize_t(keys.size());
    }
    ok = ok && ReadUntil(master, screen, shown, deadline);
    const double ms =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - from).count();
    ::kill(pid, SIGKILL);
    ::waitpid(pid, nullptr, 0);
    ::close(master);
    // The child is already killed, reaped and its terminal closed here, so a failed run leaves
    // nothing behind.
    if (!ok) return result;
    result.ms = run == 0 ? ms : std::min(result.ms, ms);
    result.ran = true;
  }
  return result;
}

}  // namespace bench
