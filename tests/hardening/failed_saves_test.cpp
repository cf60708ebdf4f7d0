// Saves of the record files and writes of the archive log that fail
// part-way: a save says so and the program goes on, a log write ends with
// its message or its run-time error, and the file each was to change is
// left whole, old or new, with nothing else behind.
// (tests/config has the defaults file stopped by a file size limit, saves
// over read-only files and a configuration created under a size limit.)

#include <sys/stat.h>

#include <string>

#include "config/config_files.h"
#include "shell/archive_log.h"
#include "shell/shell_state.h"
#include "tests/hardening/hardening_fixture.h"

namespace hardening {
namespace {

using ::testing::ExitedWithCode;

config::ToolConfig SampleConfig() {
  config::ToolConfig config;
  config.setConfigFileName("ZIP");
  config.setProgramPath("/usr/bin/");
  config.setProgramName("zip");
  config.setOptions("-r");
  return config;
}

class FailedSave : public HardeningTest {};

TEST_F(FailedSave, ConfigurationSaveStoppedByFileSizeLimitKeepsTheOldFile) {
  const std::string old(600, 'o');
  Write("ZIP.ZFG", old);
  EXPECT_EXIT(
      {
        os::IgnoreWriteFailureSignals();
        LimitFileSize(300);
        config::SaveToolConfig("ZIP.ZFG", SampleConfig());
        std::exit(0);
      },
      ExitedWithCode(0),
      Literally(" FILE ERROR : Not Saved, File too large: " + dir() + "/ZIP.ZFG"));
  EXPECT_EQ(Read("ZIP.ZFG"), old);
  EXPECT_EQ(Listing(), Names{"ZIP.ZFG"});
}

// A save puts a complete new file in place of the old one, which needs a
// directory it may write into. Without that, a file that may itself be
// written gets the record over its start in place, its tail kept; a file
// that could not be made is a message naming it, and nothing is left
// behind.
TEST_F(FailedSave, SavesInADirectoryWithoutWritePermission) {
  SKIP_UNLESS_PERMISSIONS_APPLY();
  const std::string old(1200, 'o');
  config::Defaults().clear();
  config::Defaults().setProgramDir("/work/");
  const auto bytesOf = [](const auto& record) {
    return std::string(record.bytes().begin(), record.bytes().end());
  };
  struct Case {
    const char* what;
    bool fileBefore;
    void (*save)();
    int exitCode;
    std::string output;
    std::string record;  // what the file starts with after the save
  };
  const Case cases[] = {
      {"defaults file over an old one", true, [] { config::SaveDefaults(); }, 0, "",
       bytesOf(config::Defaults())},
      {"new defaults file", false, [] { config::SaveDefaults(); }, 0,
       Literally(" FILE ERROR : Not Saved, Permission denied: "), ""},
      {"configuration over an old one", true,
       [] { config::SaveToolConfig("ZIP.ZFG", SampleConfig()); }, 0, "", bytesOf(SampleConfig())},
      {"new configuration", false, [] { config::SaveToolConfig("ZIP.ZFG", SampleConfig()); }, 0,
       Literally(" FILE ERROR : Not Saved, Permission denied: "), ""},
  };
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string name = c.save == cases[0].save ? "JVCFG.dta" : "ZIP.ZFG";
    const std::string locked =
        lockedDirectory("locked" + std::to_string(n++),
                        c.fileBefore ? std::vector<std::pair<std::string, std::string>>{{name, old}}
                                     : std::vector<std::pair<std::string, std::string>>{});
    EXPECT_EXIT(
        {
          DropPrivileges();
          if (::chdir(locked.c_str()) != 0) std::_Exit(126);
          c.save();
          std::exit(0);
        },
        ExitedWithCode(c.exitCode), c.output);
    EXPECT_EQ(Listing(locked), c.fileBefore ? Names{name} : Names{});
    if (c.fileBefore) {
      EXPECT_EQ(Read(locked + "/" + name), c.record + old.substr(c.record.size()));
    }
  }
}

// The log JEVO.LOG in the program directory, with an entry of the archive
// "Backup" and two selected files.
class FailedLogWrite : public HardeningTest {
 protected:
  void SetUp() override {
    HardeningTest::SetUp();
    useProgramDir(dir());
    shell::ResetState();
    shell::State().SelectedFiles = {"/data/one.txt", "/data/two words.txt"};
  }
  static void useProgramDir(const std::string& programDir) {
    config::Defaults().clear();
    config::Defaults().setProgramDir(programDir + "/");
    config::Defaults().setLogFileName("JEVO.LOG");
  }
  std::string archive() const { return dir() + "/Backup"; }
};

// The entry goes in a few writes at most; a limit inside it stops them.
TEST_F(FailedLogWrite, AnAppendStoppedPartWayLeavesTheOldLog) {
  struct Case {
    const char* what;
    std::string old;
  };
  const Case cases[] = {
      {"plain text", "Process Date: SUN DEC 20 2026\r\nold entry\r\n"},
      {"text ended by an end-of-file mark", "Process Date: SUN DEC 20 2026\r\nold\r\n\x1A tail"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Write("JEVO.LOG", c.old);
    EXPECT_EXIT(
        {
          os::IgnoreWriteFailureSignals();
          LimitFileSize(c.old.size() + 20);
          shell::AppendArchiveLog(archive(), shell::State().SelectedFiles);
        },
        ExitedWithCode(101), "Runtime error 101");
    EXPECT_EQ(Read("JEVO.LOG"), c.old);
    EXPECT_EQ(Listing(), Names{"JEVO.LOG"});
  }
}

TEST_F(FailedLogWrite, ACreateStoppedPartWayLeavesNoLog) {
  EXPECT_EXIT(
      {
        os::IgnoreWriteFailureSignals();
        LimitFileSize(20);
        shell::CreateArchiveLog(archive(), shell::State().SelectedFiles);
      },
      ExitedWithCode(101), "Runtime error 101");
  EXPECT_EQ(Listing(), Names{});
}

// A log can be added to where it lies, so a directory without write
// permission only stops a new log, which is reported.
TEST_F(FailedLogWrite, ALogInADirectoryWithoutWritePermission) {
  SKIP_UNLESS_PERMISSIONS_APPLY();
  const std::string old = "old entry\r\n";
  const std::string withLog = lockedDirectory("with", {{"JEVO.LOG", old}});
  const std::string withoutLog = lockedDirectory("without", {});
  const std::string entry = [&] {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    ::localtime_r(&now, &local);
    return shell::ArchiveLogEntry(shell::LogDate(local), archive(), shell::State().SelectedFiles);
  }();

  EXPECT_EXIT(
      {
        DropPrivileges();
        useProgramDir(withLog);
        ChildScreen screen;
        std::exit(shell::AppendArchiveLog(archive(), shell::State().SelectedFiles) &&
                          screen.term.scriptDone()
                      ? 0
                      : 1);
      },
      ExitedWithCode(0), "");
  EXPECT_EQ(Read(withLog + "/JEVO.LOG"), old + entry);

  EXPECT_EXIT(
      {
        DropPrivileges();
        useProgramDir(withoutLog);
        ChildScreen screen;
        screen.expectMessage("ERROR OPENING LOG FILE...", " FILE ERROR ");
        shell::CreateArchiveLog(archive(), shell::State().SelectedFiles);
        screen.finish();
      },
      ExitedWithCode(0), "");
  EXPECT_EQ(Listing(withoutLog), Names{});
}

}  // namespace
}  // namespace hardening
