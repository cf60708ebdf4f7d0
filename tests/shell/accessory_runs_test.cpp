/*
 * Runs four accessory commands against a scripted terminal: the virus scan, the cleaner, the
 * compressor and the maker of self-extracting files. A test sets up a tool's configuration and the
 * files it needs, queues keys and screen checks on the terminal in the order the dialogs will use
 * them, and only then calls run(). Afterwards it looks at what the tool was started with, the PATH
 * it got, and which fields of the shared shell state were emptied. Queuing out of order would hand
 * a key to the wrong dialog.
 */
#include "shell/accessory_runs.h"

#include <filesystem>
#include <string>
#include <vector>

#include "run_fixture.h"

namespace shell_test {
namespace {

using terminal::kbEnter;
using terminal::kbEsc;
using terminal::kbTab;

constexpr uint16_t kMakeExe = shell::cmMakeExe, kVirusScan = shell::cmVirusScan,
                   kRunClean = shell::cmRunClean, kRunPklite = shell::cmRunPklite;
// Thirty cells, counting the blank at each end, which is why the failed-run test reads columns 1
// to 30 of its row.
constexpr const char* kPausePrompt = " Press Any Key to Continue... ";

class AccessoryRunTest : public RunTest {
 protected:
  // Checks that the tool's run pauses, then gives the key.
  void expectPause() {
    // The check is queued before the key, so it sees the prompt while it still waits. Call this
    // after queuing the dialogs' steps and before run().
    term.then([&] { EXPECT_TRUE(screenShows(kPausePrompt)); });
    term.keys({kbEnter});
  }
};

TEST_F(AccessoryRunTest, VirusScanRunsOnTheTargetAtOnceAndLeavesThePath) {
  tool(config::tkScan).setTargetDir("/srv/files");
  tool(config::tkScan).setOptions("-r");
  const std::string before = childPath();
  expectPause();
  run(kVirusScan);
  // No dialog key was queued: the target and the options come straight from the configuration, the
  // target first.
  EXPECT_EQ(commandLines(), (Lines{stubLine() + " /srv/files -r"}));
  EXPECT_EQ(childPath(), before);
}

TEST_F(AccessoryRunTest, TheRealScannerReportsTheInfectedFile) {
  if (!HasProgram("/usr/bin/clamscan")) GTEST_SKIP() << "clamscan is not installed";
  makeFile("scan/clean.txt", "nothing to see\n");
  makeFile("scan/infected.txt", "the test signature matches this text\n");
  // An MD5 signature of the infected file: md5:size:name.
  ASSERT_EQ(std::system(("cd " + path("scan") + " && md5sum infected.txt | awk '{print $1\":" +
                         std::to_string(std::filesystem::file_size(path("scan/infected.txt"))) +
                         ":Jevo.Test\"}' > " + path("sigs.hdb"))
                            .c_str()),
            0);
  config::ToolConfig& scanner = tool(config::tkScan);
  scanner.setProgramPath("/usr/bin/");
  scanner.setProgramName("clamscan");
  scanner.setTargetDir("scan");
  // The -d option makes clamscan load just this one signature, so the result does not hang on an
  // installed database. Both relative names resolve only when the run starts in the scratch
  // directory.
  scanner.setOptions("--no-summary -d sigs.hdb");
  const std::string before = childPath();
  term.then([&] {
    EXPECT_TRUE(screenShows("scan/infected.txt: Jevo.Test.UNOFFICIAL FOUND"));
    EXPECT_TRUE(screenShows("scan/clean.txt: OK"));
    // Its status 1 is what it found, in words of its own.
    EXPECT_TRUE(screenShows("CLAMSCAN FOUND A VIRUS: scan"));
    EXPECT_TRUE(screenShows(kPausePrompt));
  });
  term.keys({kbEnter});
  run(kVirusScan);
  // The scan leaves the PATH alone even with a program path set, unlike the compressor and the
  // maker below.
  EXPECT_EQ(childPath(), before);
}

TEST_F(AccessoryRunTest, RunCleanWithEscCleansTheTargetAndAnEmptyVirusLeavesTwoBlanks) {
  tool(config::tkClean).setTargetDir("/srv/files");
  tool(config::tkClean).setOptions("-x");
  // A value left from before, so that finding it empty after the run proves the run cleared it.
  state().ArchiveName = "T";
  term.then([&] {
    EXPECT_EQ(row(1),
              helpLine("Enter a FileName or Press ESC to Use Default Dir/Drive or File from "
                       "Config.. "));
    EXPECT_NE(row(4).find("Select File to Clean"), std::string::npos);
  });
  // Esc does not cancel here: the run goes on with the configured target directory.
  term.keys({kbEsc});
  term.then([&] {
    EXPECT_EQ(row(1), helpLine("Enter the Virus Name/Code .. "));
    EXPECT_NE(row(11).find("Virus: "), std::string::npos);
  });
  term.keys({kbEnter});
  expectPause();
  run(kRunClean);
  // The empty virus name keeps its place between target and options, so the blanks on either side
  // of it meet.
  EXPECT_EQ(commandLines(), (Lines{stubLine() + " /srv/files  -x"}));
  EXPECT_TRUE(state().ArchiveName.empty());
  EXPECT_TRUE(state().VirusName.empty());
}

TEST_F(AccessoryRunTest, RunCleanOnAChosenFileWithTheVirusNameInCapitalsAsOneArgument) {
  tool(config::tkClean).setTargetDir("/srv/files");
  tool(config::tkClean).setOptions("-x");
  makeFile("sick file.com");
  term.keys({kbTab, kbEnter});
  // Blanks at both ends, one inside and a semicolon: the ends are trimmed, the rest is capitalised
  // and must arrive as a single argument.
  term.type("  jerusalem b;touch PWNED ");
  term.keys({kbEnter});
  expectPause();
  run(kRunClean);
  // Compared argument by argument, since a joined line would not show where one ends. The chosen
  // file replaces the configured target.
  EXPECT_EQ(toolRuns(),
            (std::vector<Lines>{{path("sick file.com"), "JERUSALEM B;TOUCH PWNED", "-x"}}));
  EXPECT_FALSE(std::filesystem::exists(path("PWNED")));
}

TEST_F(AccessoryRunTest, RunPkliteWithAnEmptyNewNamePassesTheFileFollowedByABlank) {
  config::ToolConfig& compressor = tool(config::tkPkLite);
  compressor.setProgramPath(path("bin") + "/");
  compressor.setOptions("-o");
  makeFile("prog", "#!/bin/sh\n", 0755);
  makeFile("data.exe");  // not a program
  term.then([&] {
    EXPECT_NE(row(4).find("Select File to Process"), std::string::npos);
    EXPECT_EQ(row(11, 18, 32), "prog           ");
    // The row below stays blank because data.exe lacks the execute permission and is not listed.
    EXPECT_EQ(row(12, 18, 32), "               ");
  });
  term.keys({kbTab, kbEnter});
  term.then([&] {
    EXPECT_EQ(row(1),
              helpLine("Select New FileName to change to, or Press enter to use same name"));
    EXPECT_EQ(row(7, 22, 41), "Filename to Create: ");
  });
  term.keys({kbEnter});
  expectPause();
  run(kRunPklite);
  // The trailing blank is what an empty new name leaves after the file.
  EXPECT_EQ(commandLines(), (Lines{stubLine() + " -o " + path("prog") + " "}));
  EXPECT_EQ(childPath(), dir() + "/:" + dir() + "/bin/:" + os::StandardUtilityPath());
  EXPECT_TRUE(state().ArchiveName.empty());
  EXPECT_TRUE(state().NewExeName.empty());
}

TEST_F(AccessoryRunTest, RunPkliteWithANewName) {
  makeFile("prog", "#!/bin/sh\n", 0755);
  state().NewExeName = "left over";  // emptied before the choice
  term.keys({kbTab, kbEnter});
  term.type("small");
  term.keys({kbEnter});
  expectPause();
  run(kRunPklite);
  EXPECT_EQ(toolRuns(), (std::vector<Lines>{{path("prog"), "small"}}));
}

TEST_F(AccessoryRunTest, MakeExeTurnsAnArchiveOfTheArchiversTargetIntoASelfExtractingFile) {
  // Two targets are in play: archives are looked for in the archiver's, while the result goes to
  // the maker's.
  tool(config::tkArchive).setTargetDir(path("arc") + "/");
  config::ToolConfig& maker = tool(config::tkExeMaker);
  maker.setProgramPath(path("bin") + "/");
  maker.setOptions("-s");
  maker.setTargetDir(path("exe") + "/");
  makeFile("arc/my arc.zip");
  makeFile("arc/other.txt");
  term.then([&] { EXPECT_NE(row(7).find("Extension required: zip"), std::string::npos); });
  term.keys({kbEnter});
  term.then([&] {
    EXPECT_NE(row(4).find("Select File to Make Exe"), std::string::npos);
    EXPECT_EQ(row(11, 18, 32), "my arc.zip     ");
    // other.txt is filtered out by the extension just accepted.
    EXPECT_EQ(row(12, 18, 32), "               ");
  });
  term.keys({kbTab, kbEnter});
  expectPause();
  run(kMakeExe);
  // The archive's path is quoted for its blank; the target directory follows it as the last
  // argument.
  EXPECT_EQ(commandLines(),
            Lines{stubLine() + " -s '" + path("arc/my arc.zip") + "' " + path("exe") + "/"});
  EXPECT_EQ(childPath(), dir() + "/:" + dir() + "/bin/:" + os::StandardUtilityPath());
  EXPECT_TRUE(state().ArchiveName.empty());
}

// Each run on the whole screen that fails says so above its pause prompt.
TEST_F(AccessoryRunTest, AFailedRunSaysHowItEndedAboveThePausePrompt) {
  // The script prints one line and exits with 4, giving the report both output to stand below and
  // a status to name.
  makeFile("bin/tool", "#!/bin/sh\necho 'tool trouble'\nexit 4\n", 0755);
  tool(config::tkScan).setTargetDir("/srv/files");
  makeFile("prog", "#!/bin/sh\n", 0755);
  struct Case {
    uint16_t command;
    std::vector<terminal::Key> keys;  // up to the run
    std::string report;
  };
  const Case cases[] = {
      {kVirusScan, {}, "TOOL ENDED WITH STATUS 4: /srv/files"},
      {kRunPklite, {kbTab, kbEnter, kbEnter}, "TOOL ENDED WITH STATUS 4: " + path("prog")},
  };
  for (const Case& c : cases) {
    for (terminal::Key key : c.keys) term.keys({key});
    term.then([&] {
      EXPECT_EQ(row(2, 1, 12), "tool trouble");
      // Reads as many cells as the report has bytes, so the scratch path must be plain ASCII and
      // short enough for one row.
      EXPECT_EQ(row(4, 1, int(c.report.size())), c.report);
      EXPECT_EQ(row(5, 1, 30), kPausePrompt);
    });
    term.keys({kbEnter});
    run(c.command);
  }
}

// Leaving the file dialog of "Make EXE" or "Run Pklite" runs nothing.
TEST_F(AccessoryRunTest, WithoutAChosenFileNothingRuns) {
  for (uint16_t command : {kMakeExe, kRunPklite}) {
    state().ArchiveName = "T";
    // Make EXE asks for the extension before its file dialog, so it needs one more key than Run
    // Pklite.
    if (command == kMakeExe) term.keys({kbEnter});  // the extension
    term.keys({kbEsc});
    term.then([&] { EXPECT_TRUE(messageBox("NO FILE WAS SELECTED..", "MESSAGE")); });
    term.keys({kbEnter});
    run(command);
    EXPECT_TRUE(state().ArchiveName.empty()) << command;
  }
  // Looked at after both commands, so a log written by either one would fail the test.
  EXPECT_FALSE(std::filesystem::exists(path("commands.log")));
}

}  // namespace
}  // namespace shell_test
