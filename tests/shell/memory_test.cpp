#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "os/memory.h"
#include "shell/start_up.h"

namespace {

using os::MemoryFigures;

// AddressSanitizer maps terabytes of shadow memory at start, so no address
// space limit leaves a sanitized program room to run. GCC says so with
// __SANITIZE_ADDRESS__, Clang 14 only through __has_feature.
#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define JEVO_ADDRESS_SANITIZER
#endif
#endif
#if defined(__SANITIZE_ADDRESS__) || defined(JEVO_ADDRESS_SANITIZER)
constexpr bool kUnderAddressSanitizer = true;
#else
constexpr bool kUnderAddressSanitizer = false;
#endif
#define SKIP_UNDER_ADDRESS_SANITIZER() \
  if (kUnderAddressSanitizer)          \
  GTEST_SKIP() << "address space limits cannot apply under AddressSanitizer"

TEST(FreeMemory, IsTheLeastOfWhatIsAvailableAndTheRoomUnderEachLimit) {
  struct Case {
    const char* what;
    MemoryFigures figures;
    uint64_t expected;
  };
  const Case cases[] = {
      {"no limits", {4000000, std::nullopt, 900, std::nullopt, 800}, 4000000},
      {"address space", {4000000, 1000000, 875001, std::nullopt, 0}, 124999},
      {"data segment", {4000000, std::nullopt, 0, 600000, 475000}, 125000},
      {"both limits", {4000000, 1000000, 800000, 1000000, 900000}, 100000},
      {"available is least", {5000, 1000000, 800000, std::nullopt, 0}, 5000},
      {"a limit already passed", {4000000, 1000000, 1000001, std::nullopt, 0}, 0},
      {"nothing known", {std::nullopt, std::nullopt, 0, std::nullopt, 0}, UINT64_MAX},
  };
  for (const Case& c : cases) EXPECT_EQ(os::FreeMemory(c.figures), c.expected) << c.what;
}

TEST(FreeMemory, OfThisProcessFollowsItsAddressSpaceLimit) {
  SKIP_UNDER_ADDRESS_SANITIZER();
  rlimit saved{};
  ASSERT_EQ(getrlimit(RLIMIT_AS, &saved), 0);
  ASSERT_TRUE(os::CurrentMemoryFigures().systemAvailable.has_value());
  rlimit tight = saved;
  // Well above what the process uses, so nothing here fails for lack of room.
  tight.rlim_cur = rlim_t(64) << 30;
  if (saved.rlim_cur != RLIM_INFINITY && saved.rlim_cur < tight.rlim_cur) GTEST_SKIP();
  ASSERT_EQ(setrlimit(RLIMIT_AS, &tight), 0);
  const MemoryFigures limited = os::CurrentMemoryFigures();
  ASSERT_EQ(setrlimit(RLIMIT_AS, &saved), 0);
  ASSERT_TRUE(limited.addressSpaceLimit.has_value());
  EXPECT_EQ(*limited.addressSpaceLimit, uint64_t(64) << 30);
  EXPECT_GT(limited.addressSpaceUsed, 0u);
  EXPECT_EQ(
      os::FreeMemory(limited),
      std::min(*limited.systemAvailable, *limited.addressSpaceLimit - limited.addressSpaceUsed));
}

TEST(CheckFreeMemory, NeedsOneHundredTwentyFiveThousandBytes) {
  testing::internal::CaptureStdout();
  EXPECT_FALSE(shell::CheckFreeMemory(124999));
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "Not Enough Memory. 124999\n");
  testing::internal::CaptureStdout();
  EXPECT_TRUE(shell::CheckFreeMemory(125000));
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
}

// What the real program printed on standard output and how it ended under an
// address-space limit.
struct ProgramRun {
  std::string out;
  int exitCode = -1;  // -1: it did not exit normally
};

ProgramRun RunJevoWithAddressSpace(rlim_t limit, const std::string& dir) {
  int fds[2];
  if (pipe(fds) != 0) return {};
  const pid_t pid = fork();
  if (pid == 0) {
    dup2(fds[1], STDOUT_FILENO);
    close(fds[0]);
    close(fds[1]);
    const int null = open("/dev/null", O_RDWR);
    dup2(null, STDIN_FILENO);
    dup2(null, STDERR_FILENO);
    if (chdir(dir.c_str()) != 0) _exit(126);
    rlimit r{limit, limit};
    setrlimit(RLIMIT_AS, &r);
    execl(JEVO_PATH, JEVO_PATH, static_cast<char*>(nullptr));
    _exit(127);
  }
  close(fds[1]);
  ProgramRun run;
  char buffer[512];
  for (ssize_t n; (n = read(fds[0], buffer, sizeof buffer)) > 0;) run.out.append(buffer, size_t(n));
  close(fds[0]);
  int status = 0;
  waitpid(pid, &status, 0);
  if (WIFEXITED(status)) run.exitCode = WEXITSTATUS(status);
  return run;
}

// The real program under a real limit. How much address space it has
// mapped when it checks is not known beforehand, so the limit is narrowed
// down: too little and the program cannot even load; enough and it starts
// (and here, in an empty directory, ends with its configuration line).
TEST(CheckFreeMemory, TheProgramEndsWithItsLineUnderAnAddressSpaceLimit) {
  SKIP_UNDER_ADDRESS_SANITIZER();
  std::string dir = (std::filesystem::temp_directory_path() / "memory-test-XXXXXX").string();
  ASSERT_NE(mkdtemp(dir.data()), nullptr);
  const std::string started = "Archive Configuration not Found! Run JVCFG ...\n";
  rlim_t low = 0, high = rlim_t(1) << 32;
  ASSERT_EQ(RunJevoWithAddressSpace(high, dir).out, started);
  ProgramRun found;
  rlim_t limit = 0;
  while (high - low > 4096) {
    limit = low + (high - low) / 2;
    const ProgramRun run = RunJevoWithAddressSpace(limit, dir);
    if (run.out.rfind("Not Enough Memory. ", 0) == 0) {
      found = run;
      break;
    }
    (run.out == started ? high : low) = limit;
  }
  ASSERT_EQ(found.exitCode, 1) << found.out;
  const std::string amount = found.out.substr(19);
  ASSERT_FALSE(amount.empty());
  EXPECT_EQ(amount.back(), '\n');
  const unsigned long long free = std::stoull(amount);
  EXPECT_LT(free, shell::kRequiredMemory);
  EXPECT_EQ(amount, std::to_string(free) + "\n");  // decimal, no leading blanks
  // With the room the check asks for, and some over for what the program
  // maps after it, the program starts.
  const ProgramRun roomy =
      RunJevoWithAddressSpace(limit + (shell::kRequiredMemory - free) + 65536, dir);
  EXPECT_EQ(roomy.out, started);
  EXPECT_EQ(roomy.exitCode, 0);
  std::filesystem::remove_all(dir);
}

}  // namespace
