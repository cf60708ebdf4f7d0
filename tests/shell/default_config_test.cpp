/*
 * Plays a scripted user choosing tool configuration files in the shell and compares three things
 * afterwards: the defaults record in memory, the loaded tool slots and the bytes of JVCFG.dta.
 * Keys and screen checks are queued on the terminal first, and run() then works through them while
 * the command is active. A "Setup" choice loads the chosen file and saves the whole record, while
 * a "Change Default" choice reaches only the record and the slot. The fixture's snapshots of the
 * file and of the slots are what "nothing changed" is measured against.
 */
#include "shell/default_config.h"

#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "run_fixture.h"

namespace shell_test {
namespace {

using terminal::kbEnter;
using terminal::kbEsc;
using terminal::kbTab;

constexpr uint16_t kChangeJv = shell::cmChangeJvDefault,
                   kSelectViewer = shell::cmSelectArchiveViewer,
                   kSelectScan = shell::cmSelectDefaultScan,
                   kChangeUnJv = shell::cmChangeUnJvDefault, kSelectJv = shell::cmSelectDefaultJv,
                   kVirusScan = shell::cmVirusScan;

// The defaults file in the current directory names the configurations
// start.zfg and start.ufg, which are loaded.
class DefaultConfigTest : public RunTest {
 protected:
  // The order matters: the paths go into the record first, the slots are loaded from those paths,
  // and the file is written from the finished record. The two snapshots come last, so they
  // describe the state each test starts from.
  void SetUp() override {
    RunTest::SetUp();
    defaults().setDefaultPath(config::tkArchive, writeConfig("start.zfg", "archiver"));
    defaults().setDefaultPath(config::tkUnarchive, writeConfig("start.ufg", "dearchiver"));
    config::LoadToolConfig(defaults().defaultPath(config::tkArchive), tool(config::tkArchive));
    config::LoadToolConfig(defaults().defaultPath(config::tkUnarchive), tool(config::tkUnarchive));
    config::CreateDefaults();
    savedDefaults_ = ReadText("JVCFG.dta");
    saved_ = config::LoadedConfigs();
  }

  // A configuration file of the stub tool whose target tells it apart.
  std::string writeConfig(const std::string& name, const std::string& target) {
    // Writing a name that exists already puts new contents under it, which one test uses to change
    // a file behind the shell's back. Only the target differs between these files, so reading a
    // slot's target tells which file was loaded into it.
    config::ToolConfig c;
    c.setConfigFileName(name.substr(0, name.find('.')));
    c.setProgramPath(path("bin") + "/");
    c.setProgramName("tool");
    c.setTargetDir(target);
    config::CreateToolConfig(name, c);
    return path(name);
  }
  static std::string target(config::ToolKind kind) { return tool(kind).targetDir(); }
  // The slots other than `kind` as they were at the start.
  void expectOtherSlotsKept(config::ToolKind kind) {
    // Compares whole configurations rather than targets alone, so a choice loaded into the wrong
    // slot, or one that touches a neighbour, shows up here with the slot's number.
    for (config::ToolKind other : config::kAllToolKinds) {
      if (other != kind) {
        EXPECT_EQ(tool(other), saved_[other]) << "slot " << int(other);
      }
    }
  }

  // The raw bytes of JVCFG.dta at the end of SetUp. Both members are held by value: later changes
  // to the loaded slots do not reach the copy, so comparing with it means something.
  std::string savedDefaults_;
  config::ToolConfigs saved_;
};

TEST_F(DefaultConfigTest, SelectDefaultForScanSavesTheDefaultsAndTheNextScanUsesIt) {
  writeConfig("scan1.rfg", "/scanned/target");
  term.then([&] {
    EXPECT_EQ(row(1), helpLine("Selecting Default Configuration for Scan Program"));
    EXPECT_NE(row(4).find("Select Virus Scan Config"), std::string::npos);
    EXPECT_EQ(row(11, 18, 32), "scan1.rfg      ");
    // An empty second row proves the filter: start.zfg and start.ufg lie in the same directory and
    // would be listed here if the dialog offered more than .rfg files.
    EXPECT_EQ(row(12, 18, 32), "               ");
  });
  // Tab goes from the name field to the list, and Enter takes the first entry there.
  term.keys({kbTab, kbEnter});
  run(kSelectScan);
  EXPECT_EQ(defaults().defaultPath(config::tkScan), path("scan1.rfg"));
  const std::string file = ReadText("JVCFG.dta");
  ASSERT_EQ(file.size(), config::DefaultsRecord::kSize);
  // The file must be the record byte for byte, not just contain the new path.
  EXPECT_EQ(file, std::string(defaults().bytes().begin(), defaults().bytes().end()));
  EXPECT_EQ(target(config::tkScan), "/scanned/target");
  expectOtherSlotsKept(config::tkScan);
  EXPECT_EQ(row(1), helpLine(""));

  // A second script for a second command. The stub tool notes its arguments, so a single run with
  // "/scanned/target" shows that the scan took its configuration from the slot just loaded.
  term.then([&] { EXPECT_TRUE(screenShows(" Press Any Key to Continue... ")); });
  term.keys({kbEnter});
  run(kVirusScan);
  EXPECT_EQ(toolRuns(), std::vector<Lines>{{"/scanned/target"}});
}

TEST_F(DefaultConfigTest, SelectArchiveViewerWithoutAChoiceChangesNothing) {
  writeConfig("view.vfg", "viewer");
  // The time of writing is compared as well as the contents, because saving an unchanged record
  // would leave the same bytes and go unnoticed.
  const auto written = std::filesystem::last_write_time("JVCFG.dta");
  const config::DefaultsRecord before = defaults();
  term.then([&] {
    EXPECT_EQ(row(1), helpLine("Selecting default Archive File Viewer Configuration"));
    EXPECT_NE(row(4).find("Select FileViewer Config"), std::string::npos);
  });
  term.keys({kbEsc});
  term.then([&] { EXPECT_TRUE(messageBox("NO DEFAULT FILE SELECTED!", " Notice ")); });
  term.keys({kbEnter});
  run(kSelectViewer);
  EXPECT_EQ(defaults(), before);
  EXPECT_EQ(ReadText("JVCFG.dta"), savedDefaults_);
  EXPECT_EQ(std::filesystem::last_write_time("JVCFG.dta"), written);
  expectOtherSlotsKept(config::tkScan);
  EXPECT_EQ(tool(config::tkViewer), saved_[config::tkViewer]);
}

TEST_F(DefaultConfigTest, ChangeDefaultUnderUnJevoChangesOnlyTheDeArchiveSlotAndSavesNothing) {
  writeConfig("other.ufg", "other dearchiver");
  // Only the .UFG files are offered.
  term.then([&] {
    EXPECT_EQ(row(1), helpLine("Selecting new DeArchive Settings to Use"));
    EXPECT_NE(row(4).find("Select UnJV Config"), std::string::npos);
    EXPECT_EQ(row(11, 18, 32), "other.ufg      ");
    EXPECT_EQ(row(12, 18, 32), "start.ufg      ");
    EXPECT_EQ(row(13, 18, 32), "               ");
  });
  term.keys({kbTab, kbEnter});
  run(kChangeUnJv);
  EXPECT_EQ(defaults().defaultPath(config::tkUnarchive), path("other.ufg"));
  EXPECT_EQ(target(config::tkUnarchive), "other dearchiver");
  EXPECT_EQ(defaults().defaultPath(config::tkArchive), path("start.zfg"));
  expectOtherSlotsKept(config::tkUnarchive);
  // The record now names other.ufg but the file still names start.ufg: the change lives in memory
  // until something saves the record.
  EXPECT_EQ(ReadText("JVCFG.dta"), savedDefaults_);

  // A later "Setup" choice saves both.
  writeConfig("new.zfg", "new archiver");
  term.keys({kbTab, kbEnter});  // new.zfg, listed before start.zfg
  run(kSelectJv);
  // Emptying the record first makes the checks below depend on the file; otherwise they would pass
  // on the values still in memory. other.ufg is found there too, since saving the archiver's
  // choice writes the whole record.
  config::Defaults().clear();
  ASSERT_TRUE(config::LoadDefaults());
  EXPECT_EQ(defaults().defaultPath(config::tkArchive), path("new.zfg"));
  EXPECT_EQ(defaults().defaultPath(config::tkUnarchive), path("other.ufg"));
}

TEST_F(DefaultConfigTest, ChangeDefaultLeftWithEscReloadsTheConfigurationItNames) {
  // The slot still holds "archiver" from SetUp while the file on disk now says "edited meanwhile".
  // Finding the new target after Esc shows that the file was read again although the path stayed
  // the same.
  writeConfig("start.zfg", "edited meanwhile");
  term.then([&] { EXPECT_EQ(row(1), helpLine("Selecting Configuration for Archiving Program")); });
  term.keys({kbEsc});  // no message follows
  run(kChangeJv);
  EXPECT_EQ(defaults().defaultPath(config::tkArchive), path("start.zfg"));
  EXPECT_EQ(target(config::tkArchive), "edited meanwhile");
  EXPECT_EQ(ReadText("JVCFG.dta"), savedDefaults_);
}

// A path the defaults record cannot hold would be cut into another name: it
// is refused and nothing changes, neither the record, the slot nor a file,
// whether it was chosen in the dialog's list or typed in its name field.
TEST_F(DefaultConfigTest, APathTooLongForTheRecordIsRefused) {
  const std::string deep = path(std::string(80, 'd'));
  std::filesystem::create_directory(deep);
  writeConfig(deep + "/long.zfg", "too far");
  for (const bool typed : {false, true}) {
    for (uint16_t command : {kSelectJv, kChangeJv}) {
      SCOPED_TRACE(testing::Message() << (typed ? "typed" : "chosen") << " in " << command);
      // The list shows the current directory, so choosing needs the shell to stand in the deep
      // one, while typing gives the full path from the scratch directory. A save would go to the
      // current directory, which is why the deep one is checked for a stray JVCFG.dta after each
      // run.
      ASSERT_EQ(::chdir(typed ? dir().c_str() : deep.c_str()), 0);
      if (typed) {
        term.type(deep + "/long.zfg");
        term.keys({kbEnter});
      } else {
        term.keys({kbTab, kbEnter});
      }
      term.then([&] {
        EXPECT_TRUE(
            messageBox("PATH TOO LONG FOR THE DEFAULTS FILE, NOT CHANGED...: /", " ERROR "));
        EXPECT_TRUE(messageBox("ong.zfg", " ERROR "));  // the end of the path, shortened
      });
      term.keys({kbEnter});
      run(command);
      EXPECT_EQ(defaults().defaultPath(config::tkArchive), path("start.zfg"));
      EXPECT_EQ(tool(config::tkArchive), saved_[config::tkArchive]);
      EXPECT_FALSE(std::filesystem::exists(deep + "/JVCFG.dta"));
    }
  }
  // The name below is relative, so the test has to return to the scratch directory to read the
  // file SetUp wrote.
  ASSERT_EQ(::chdir(dir().c_str()), 0);
  EXPECT_EQ(ReadText("JVCFG.dta"), savedDefaults_);
}

// Each "Setup" entry offers the files of its own kind under its own texts.
TEST_F(DefaultConfigTest, EachSetupEntryShowsItsTextsAndItsKindsFiles) {
  struct Case {
    uint16_t command;
    config::ToolKind kind;
    std::string topLine, title, file;
  };
  // The command numbers are written out instead of using the constants, so a renumbered command
  // fails here. Each file sorts first among those of its kind, as a.zfg does before start.zfg, so
  // Tab and Enter pick it.
  const Case cases[] = {
      {28, config::tkArchive, "Select Default Archive Configuration", "Select JV Config", "a.zfg"},
      {31, config::tkUnarchive, "Selecting New default DeArchiving Configuration",
       "Select UnJV Config", "a.ufg"},
      {10, config::tkViewer, "Selecting default Archive File Viewer Configuration",
       "Select FileViewer Config", "a.vfg"},
      {12, config::tkScan, "Selecting Default Configuration for Scan Program",
       "Select Virus Scan Config", "a.rfg"},
      {13, config::tkClean, " Select Default Setup for Clean Program", "Select Virus Clean Config",
       "a.lfg"},
      {14, config::tkExeMaker, "Select Default Exe Archive Configuration",
       "Select ExeArchive Config", "a.xfg"},
  };
  for (const Case& c : cases) {
    writeConfig(c.file, c.file);
    term.then([&] {
      EXPECT_EQ(row(1), helpLine(c.topLine)) << c.command;
      EXPECT_NE(row(4).find(c.title), std::string::npos) << c.command;
      // helpLine serves only to pad the name with blanks to the 15 columns from 18 to 32.
      EXPECT_EQ(row(11, 18, 32), helpLine(c.file).substr(0, 15)) << c.command;
    });
    term.keys({kbTab, kbEnter});
    run(c.command);
    EXPECT_EQ(defaults().defaultPath(c.kind), path(c.file)) << c.command;
    // Each file was written with its own name as target, so this proves that the chosen file was
    // loaded, not merely named in the record.
    EXPECT_EQ(target(c.kind), c.file) << c.command;
  }
}

}  // namespace
}  // namespace shell_test
