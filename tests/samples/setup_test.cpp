/*
 * Runs the jevo-setup script as a user would and checks the working directory it fills. Settings
 * travel as environment variables through RunProgram: JEVO_HOME names the directory to fill and
 * JEVO_BUILD_DIR the build to take programs from. Most tests start the script in the source tree;
 * the last two first install the build under a temporary prefix and use that copy.
 * expectWorkingDirectory holds the conditions shared by the successful set-ups.
 */
#include <filesystem>
#include <string>
#include <vector>

#include "tests/config/temp_dir.h"
#include "tests/samples/run_program.h"

namespace samples_test {
namespace {

namespace fs = std::filesystem;
using config_test::Bytes;
using config_test::ReadFile;
using config_test::WriteFile;

// The set-up without installing packages or starting JEVO, from the source
// tree with this build's programs, into the working directory `home`.
class SetupTest : public config_test::InTempDir {
 protected:
  // The script's path is a parameter so that the same call can serve another copy of it; both
  // switches keep the run from touching the system or waiting for a user.
  ProgramResult setUp(const std::string& setup, const std::string& home) {
    return RunProgram({setup, "--no-install", "--no-start"},
                      {"JEVO_HOME=" + home, std::string("JEVO_BUILD_DIR=") + JEVO_BUILD_DIR});
  }
  ProgramResult setUpFromSource(const std::string& home) {
    return setUp(std::string(SAMPLES_SOURCE_DIR) + "/jevo-setup", home);
  }
  // Without a slash at the end, and not created here: the set-up has to make it.
  std::string home() const { return dir() + "/jevo"; }
  // `cmake --install` of this build under dir()/prefix, which it returns.
  std::string install() {
    const std::string prefix = dir() + "/prefix";
    const ProgramResult result =
        RunProgram({CMAKE_COMMAND_PATH, "--install", JEVO_BUILD_DIR, "--prefix", prefix});
    // Not an ASSERT, since those return without a value and cannot stand in a function that
    // returns a string. After a failed install the caller goes on and its own checks fail too.
    EXPECT_EQ(result.exitCode, 0) << result.output;
    return prefix;
  }

  // What a working directory needs for the demo runs.
  void expectWorkingDirectory(const std::string& work) {
    // CLAMSCAN.RFG and CLAMCLN.LFG are left out on purpose: this is also called for a directory
    // whose path is too long for them. Only presence is checked, so files changed by the user pass
    // as well.
    for (const char* file : {"JVCFG.dta", "ZIP.ZFG", "UNZIP.UFG", "GZEXE.TFG", "jevo.ndb",
                             "demo/readme.txt", "demo/letter.txt", "scan/testsig.txt"})
      EXPECT_TRUE(fs::is_regular_file(work + "/" + file)) << file;
    // These scripts are started as programs, so the owner's execute bit is picked out of the
    // permissions.
    for (const char* wrapper : {"jvunzip", "jvsfx", "jvclean", "jvgzexe"}) {
      const std::string path = work + "/bin/" + wrapper;
      EXPECT_TRUE((fs::status(path).permissions() & fs::perms::owner_exec) != fs::perms::none)
          << path;
    }
    EXPECT_TRUE((fs::status(work + "/demo/hello").permissions() & fs::perms::owner_exec) !=
                fs::perms::none);
    for (const char* folder : {"archives", "extract", "sfx"})
      EXPECT_TRUE(fs::is_directory(work + "/" + folder)) << folder;
  }
};

TEST_F(SetupTest, FirstRunFillsTheWorkingDirectory) {
  const ProgramResult result = setUpFromSource(home());
  ASSERT_EQ(result.exitCode, 0) << result.output;
  expectWorkingDirectory(home());
  EXPECT_NE(result.output.find("JEVO works in " + home()), std::string::npos) << result.output;
}

TEST_F(SetupTest, SecondRunKeepsWhatTheUserChangedAndRestoresWhatIsGone) {
  // The first run provides the files that are then changed or removed.
  ASSERT_EQ(setUpFromSource(home()).exitCode, 0);
  const std::string w = home() + "/";
  // The two patterns have the sizes of the real files, 546 and 1004 bytes; the wrapper is just the
  // line "#!/bin/sh", a script that does nothing.
  const Bytes zip = config_test::Pattern(546), defaults = config_test::Pattern(1004, 1),
              wrapper = {'#', '!', '/', 'b', 'i', 'n', '/', 's', 'h', '\n'};
  WriteFile(w + "ZIP.ZFG", zip);
  WriteFile(w + "JVCFG.dta", defaults);
  WriteFile(w + "bin/jvunzip", wrapper);
  fs::remove(w + "UNZIP.UFG");
  fs::remove(w + "scan/testsig.txt");  // as a clean run leaves it

  const ProgramResult again = setUpFromSource(home());
  ASSERT_EQ(again.exitCode, 0) << again.output;
  EXPECT_EQ(ReadFile(w + "ZIP.ZFG"), zip);
  EXPECT_EQ(ReadFile(w + "JVCFG.dta"), defaults);
  EXPECT_EQ(ReadFile(w + "bin/jvunzip"), wrapper);
  // A changed wrapper is reported as kept, while the files removed above are reported as made.
  EXPECT_NE(again.output.find("kept your bin/jvunzip"), std::string::npos) << again.output;
  EXPECT_NE(again.output.find("made UNZIP.UFG"), std::string::npos) << again.output;
  EXPECT_NE(again.output.find("made scan/testsig.txt"), std::string::npos) << again.output;
  // The search must find nothing: a kept configuration may not be announced as new.
  EXPECT_EQ(again.output.find("made ZIP.ZFG"), std::string::npos) << again.output;
  expectWorkingDirectory(home());
}

TEST_F(SetupTest, WorkingDirectoryWithABlankIsRefusedBeforeAnythingIsCopied) {
  const ProgramResult result = setUpFromSource(dir() + "/my jevo");
  EXPECT_NE(result.exitCode, 0);
  EXPECT_NE(result.output.find("choose a plainer working directory"), std::string::npos)
      << result.output;
  // The directory itself must not exist either, so the name has to be refused before it is
  // created.
  EXPECT_FALSE(fs::exists(dir() + "/my jevo"));
}

TEST_F(SetupTest, SampleThatDoesNotFitIsNamedAndTheRestIsSetUp) {
  // 60 characters: the signature database's path no longer fits in Options.
  ASSERT_LT(dir().size(), 50u);
  // The path has 59 characters, 60 with the slash that follows it: a dir() of 20 gives 20 + 1 + 38
  // = 59. The options would be 3 + 60 + 8 = 71 characters long against a limit of 40.
  const std::string home = dir() + "/" + std::string(60 - dir().size() - 2, 'w');
  const ProgramResult result = setUpFromSource(home);
  // The generator ends with 3 in this case, but the set-up still counts as done and only names the
  // sample left out.
  EXPECT_EQ(result.exitCode, 0) << result.output;
  EXPECT_NE(result.output.find("CLAMSCAN.RFG not made"), std::string::npos) << result.output;
  EXPECT_FALSE(fs::exists(home + "/CLAMSCAN.RFG"));
  expectWorkingDirectory(home);
}

TEST_F(SetupTest, InstalledCopySetsUpTheSameWay) {
  // The list that follows covers the commands, the generator, the files to be copied and the
  // manual pages, so a forgotten install rule shows up by name.
  const std::string prefix = install();
  for (const char* file :
       {"bin/jevo", "bin/jvcfg", "bin/jevo-setup", "libexec/jevo/make_samples",
        "share/jevo/bin/jvunzip", "share/jevo/work/demo/readme.txt", "share/jevo/deps.sh",
        "share/man/man1/jevo.1.gz", "share/man/man1/jvcfg.1.gz"})
    EXPECT_TRUE(fs::is_regular_file(prefix + "/" + file)) << file;

  // Run from elsewhere, with no source tree or build directory to lean on.
  const ProgramResult result =
      RunProgram({prefix + "/bin/jevo-setup", "--no-install", "--no-start"},
                 {"JEVO_HOME=" + home(), "JEVO_BUILD_DIR=" + dir() + "/no-build"});
  // Nothing here creates the no-build folder, so the programs must have come from the prefix.
  ASSERT_EQ(result.exitCode, 0) << result.output;
  expectWorkingDirectory(home());
}

// man-db looks for the pages beside each folder of PATH (../share/man), so
// an installed copy whose bin/ is on PATH needs no MANPATH.
TEST_F(SetupTest, ManFindsTheInstalledPagesThroughPath) {
  const std::string prefix = install();
  for (const std::string page : {"jevo", "jvcfg", "jevo-setup"}) {
    // The outer env of RunProgram sets PATH, the inner one removes MANPATH. The system folders
    // stay on PATH so that env and man themselves are found; the prefix comes first so that its
    // pages win over others of the same name. With -w, man prints the page's path instead of
    // showing it.
    const ProgramResult found = RunProgram({"env", "-u", "MANPATH", "man", "-w", page},
                                           {"PATH=" + prefix + "/bin:/usr/bin:/bin"});
    EXPECT_EQ(found.exitCode, 0) << page << ": " << found.output;
    // Only the folder is compared, which leaves the page's file name and ending open.
    EXPECT_TRUE(found.output.starts_with(prefix + "/share/man/man1/"))
        << page << ": " << found.output;
  }
}

}  // namespace
}  // namespace samples_test
