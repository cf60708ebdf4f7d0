// The three programs started as a user's shell starts them, with standard
// output and standard error read apart.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <ostream>
#include <string>
#include <vector>

#include "config/records.h"
#include "screen/placement.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;

// An exitCode still at -1 means that the program was never started, as no real exit status is
// negative.
struct Result {
  int exitCode = -1;
  std::string out, err;
};

std::string ReadText(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Each test in a scratch directory: `work()` is the empty directory the
// program starts in; what it prints is kept beside it.
class ProgramTest : public testing::Test {
 protected:
  // mkdtemp writes the final name into pattern, so root_ is taken from it afterwards. home() is
  // not created here: expectNothingDone() relies on its absence to see that a program set nothing
  // up.
  void SetUp() override {
    std::string pattern = (fs::temp_directory_path() / "cli-XXXXXX").string();
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    root_ = pattern;
    fs::create_directory(work());
  }
  void TearDown() override {
    // The overload with an error code reports a failed removal there instead of throwing, so
    // leftovers do not fail a test.
    std::error_code ignored;
    fs::remove_all(root_, ignored);
  }

  std::string work() const { return root_ + "/work"; }
  std::string home() const { return root_ + "/home"; }

  // Runs the program in work() with no terminal and stdin from /dev/null;
  // jevo-setup finds this build's programs and would set up home().
  Result run(const std::vector<std::string>& argv) {
    // Both files lie beside work(), not in it, so capturing output does not spoil the check that
    // work() stayed empty.
    const std::string out = root_ + "/out", err = root_ + "/err";
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    // O_TRUNC matters when a test runs several commands in turn: without it, a short output would
    // keep the tail of a longer one before it.
    posix_spawn_file_actions_addopen(&actions, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    posix_spawn_file_actions_addopen(&actions, 2, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    posix_spawn_file_actions_addchdir_np(&actions, work().c_str());
    std::vector<std::string> env = {"JEVO_HOME=" + home(),
                                    std::string("JEVO_BUILD_DIR=") + JEVO_BUILD_DIR};
    for (char** e = environ; *e != nullptr; ++e) {
      const std::string setting = *e;
      // Inherited values of these two are left out, so the child finds each name once, with the
      // value set above.
      if (!setting.starts_with("JEVO_HOME=") && !setting.starts_with("JEVO_BUILD_DIR="))
        env.push_back(setting);
    }
    // posix_spawn takes arrays of char pointers that end in a null pointer. These point into the
    // strings of argv and env, so neither may change between here and the spawn.
    std::vector<char*> args, envp;
    for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    for (const std::string& e : env) envp.push_back(const_cast<char*>(e.c_str()));
    args.push_back(nullptr);
    envp.push_back(nullptr);
    Result result;
    pid_t pid = -1;
    const int spawned = posix_spawn(&pid, args[0], &actions, nullptr, args.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    EXPECT_EQ(spawned, 0) << argv[0];
    // Without a started child there is no pid to wait for; waitpid with -1 would wait for any
    // child.
    if (spawned != 0) return result;
    int status = 0;
    EXPECT_EQ(::waitpid(pid, &status, 0), pid);
    // A signal is reported as a shell does it: 128 plus its number, so SIGSEGV (11) gives 139 and
    // cannot pass for the expected 0 or 2.
    result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    result.out = ReadText(out);
    result.err = ReadText(err);
    return result;
  }

 private:
  std::string root_;
};

// --- --help, --version and wrong arguments ------------------------------

struct Program {
  std::string name, path;
  bool terminal = true;  // it draws on a terminal
};

// GoogleTest finds this function by its argument type and shows the name as the parameter instead
// of the bytes of the struct.
void PrintTo(const Program& program, std::ostream* out) {
  *out << program.name;
}

class CommandLineTest : public ProgramTest, public testing::WithParamInterface<Program> {
 protected:
  // Hides the base class's run() and puts the path of the tested program in front; the qualified
  // call below keeps it from calling itself.
  Result run(const std::vector<std::string>& arguments) {
    std::vector<std::string> argv = {GetParam().path};
    argv.insert(argv.end(), arguments.begin(), arguments.end());
    return ProgramTest::run(argv);
  }
  std::string usageLine() const { return "usage: " + GetParam().name + " "; }

  // Nothing but printing happened: no working directory was set up.
  void expectNothingDone() {
    EXPECT_FALSE(fs::exists(home()));
    EXPECT_TRUE(fs::is_empty(work()));
  }
};

TEST_P(CommandLineTest, VersionIsTheProjectsOnStandardOutput) {
  const Result result = run({"--version"});
  EXPECT_EQ(result.exitCode, 0) << result.err;
  EXPECT_EQ(result.out, GetParam().name + " " + JEVO_PROJECT_VERSION + "\n");
  EXPECT_EQ(result.err, "");
  expectNothingDone();
}

TEST_P(CommandLineTest, HelpSaysWhatItReadsItsEnvironmentAndExitStatus) {
  for (const char* option : {"--help", "-h"}) {
    SCOPED_TRACE(option);
    const Result result = run({option});
    EXPECT_EQ(result.exitCode, 0) << result.err;
    EXPECT_TRUE(result.out.starts_with(usageLine())) << result.out;
    for (const char* part : {"JVCFG.dta", "Environment:", "Exit status:"})
      EXPECT_NE(result.out.find(part), std::string::npos) << part << "\n" << result.out;
    // The least size is the one the notice of a smaller terminal names.
    const std::string least = "at least " + std::to_string(screen::kLeastWidth) + " x " +
                              std::to_string(screen::kLeastHeight);
    // jevo-setup is listed with terminal = false, so its help need not name a least size.
    if (GetParam().terminal) {
      EXPECT_NE(result.out.find(least), std::string::npos) << result.out;
    }
    EXPECT_EQ(result.err, "");
    expectNothingDone();
  }
}

TEST_P(CommandLineTest, AnythingElseGivesTheUsageOnStandardErrorAndExitCode2) {
  for (const std::vector<std::string>& arguments : std::vector<std::vector<std::string>>{
           {"--bogus"}, {"-x"}, {"file"}, {"--help", "file"}, {"\x1b[31m"}}) {
    // For the pair "--help file" the trace shows the last word, "file": a valid option followed by
    // anything more is refused too.
    SCOPED_TRACE(arguments.back());
    const Result result = run(arguments);
    EXPECT_EQ(result.exitCode, 2);
    EXPECT_EQ(result.out, "");
    EXPECT_NE(result.err.find(usageLine()), std::string::npos) << result.err;
    // An argument is shown without the controls that would act on the terminal.
    EXPECT_EQ(result.err.find('\x1b'), std::string::npos) << result.err;
    expectNothingDone();
  }
}

INSTANTIATE_TEST_SUITE_P(Programs, CommandLineTest,
                         testing::Values(Program{"jevo", JEVO_PATH}, Program{"jvcfg", JVCFG_PATH},
                                         Program{"jevo-setup", JEVO_SETUP_PATH, false}),
                         [](const testing::TestParamInfo<Program>& info) {
                           // GoogleTest allows letters, digits and underscores in these names, so
                           // jevo-setup becomes jevosetup.
                           std::string name = info.param.name;
                           std::erase(name, '-');
                           return name;
                         });

// --- jevo started outside a working directory ------------------------------

using StartOutsideTest = ProgramTest;

TEST_F(StartOutsideTest, WithoutADefaultsFileStandardErrorSaysWhereItLookedAndWhatToDo) {
  const Result result = run({JEVO_PATH});
  EXPECT_EQ(result.exitCode, 0);
  EXPECT_EQ(result.out, "Archive Configuration not Found! Run JVCFG ...\n");
  EXPECT_EQ(std::count(result.err.begin(), result.err.end(), '\n'), 1) << result.err;
  EXPECT_TRUE(result.err.ends_with("\n")) << result.err;
  // The temporary directory may be reached through a symbolic link; canonical() gives the resolved
  // path that the message is expected to show.
  for (const std::string& part : {"JVCFG.dta in " + fs::canonical(work()).string() + ";",
                                  std::string("jevo-setup"), std::string("$JEVO_HOME")})
    EXPECT_NE(result.err.find(part), std::string::npos) << part << "\n" << result.err;
}

TEST_F(StartOutsideTest, WithADefaultsFileButNoArchiveConfigurationOnlyItsLine) {
  config::DefaultsRecord record;
  ASSERT_TRUE(record.setProgramDir(work() + "/"));
  // none.zfg is never created, so the defaults are found while the archive configuration they name
  // is not.
  ASSERT_TRUE(record.setDefaultPath(config::tkArchive, work() + "/none.zfg"));
  // The unnamed stream is destroyed at the end of this statement, which flushes and closes the
  // file before the program starts.
  std::ofstream(work() + "/JVCFG.dta", std::ios::binary)
      .write(reinterpret_cast<const char*>(record.bytes().data()), long(record.bytes().size()));
  const Result result = run({JEVO_PATH});
  EXPECT_EQ(result.exitCode, 0);
  EXPECT_EQ(result.out, "Archive Configuration Files not Found! Check Setup Config Defaults...\n");
  EXPECT_EQ(result.err, "");
}

}  // namespace
