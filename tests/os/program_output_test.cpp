#include "os/program_output.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <string>

namespace os {
namespace {

// A temporary file for what the program prints, read back whole.
class Output {
 public:
  Output() {
    std::string pattern = (std::filesystem::temp_directory_path() / "output-test-XXXXXX").string();
    fd_ = ::mkstemp(pattern.data());
    EXPECT_GE(fd_, 0);
    path_ = pattern;
  }
  ~Output() {
    ::close(fd_);
    ::unlink(path_.c_str());
  }
  int fd() const { return fd_; }
  const std::string& path() const { return path_; }
  std::string text() const {
    std::string text(size_t(::lseek(fd_, 0, SEEK_END)), '\0');
    EXPECT_EQ(::pread(fd_, text.data(), text.size(), 0), ssize_t(text.size()));
    return text;
  }

 private:
  int fd_ = -1;
  std::string path_;
};

OutputRun RunShell(const std::string& script, const Output& out, uint64_t maxBytes = 4096,
                   int timeoutMs = 10000) {
  return RunForOutput({"/bin/sh", "-c", script}, Environment::OfThisProcess(), out.fd(), maxBytes,
                      timeoutMs);
}

// Both streams land in the file in the order written; standard input is
// empty and there is no terminal to reach, so nothing waits on the user.
TEST(RunForOutput, GathersBothStreamsWithoutInputOrTerminal) {
  const Output out;
  // read fails at once on the empty input, and opening /dev/tty fails without a controlling
  // terminal, so both messages appear. Exit status 3 still counts as Ended.
  const OutputRun run = RunShell(
      "echo usage; echo options >&2; read x || echo no input; "
      "(: </dev/tty) 2>/dev/null || echo no terminal; exit 3",
      out);
  EXPECT_EQ(run.end, OutputRun::End::Ended);
  EXPECT_EQ(out.text(), "usage\noptions\nno input\nno terminal\n");
}

TEST(RunForOutput, StopsAProgramThatWritesPastTheLimit) {
  const Output out;
  // yes would write forever, so only the byte limit can stop it; that too is reported as Ended and
  // not as TimedOut.
  const OutputRun run = RunShell("yes flood", out, 4096);
  EXPECT_EQ(run.end, OutputRun::End::Ended);
  EXPECT_LE(out.text().size(), 4096u);
  EXPECT_EQ(out.text().substr(0, 12), "flood\nflood\n");
}

// The program and what it started are ended at the time limit.
TEST(RunForOutput, KillsAProgramThatDoesNotEndInTime) {
  const Output out;
  const auto start = std::chrono::steady_clock::now();
  // One sleep runs in the background and one in the foreground. Returning within 50 seconds shows
  // that neither was waited for, and what was printed before the limit is kept.
  const OutputRun run = RunShell("echo started; sleep 100 & sleep 100", out, 4096, 200);
  EXPECT_EQ(run.end, OutputRun::End::TimedOut);
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(50));
  EXPECT_EQ(out.text(), "started\n");
}

TEST(RunForOutput, TellsWhyAProgramCouldNotStart) {
  const Output out, notAProgram;
  const std::string& plain = notAProgram.path();  // a file without the right to run it
  for (const auto& [program, error] :
       {std::pair{std::string("/nonexistent/tool"), ENOENT}, std::pair{plain, EACCES}}) {
    const OutputRun run =
        RunForOutput({program}, Environment::OfThisProcess(), out.fd(), 4096, 1000);
    EXPECT_EQ(run.end, OutputRun::End::NotStarted) << program;
    EXPECT_EQ(run.execError, error) << program;
  }
  EXPECT_EQ(out.text(), "");
}

}  // namespace
}  // namespace os
