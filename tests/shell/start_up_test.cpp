/*
 * Runs the whole shell from its defaults file to its closing screen and checks the exit code, the
 * text on standard output and what the terminal showed. Each test first arranges the files in its
 * own directory and queues a script, then calls Start(), which saves the defaults, clears them in
 * memory and lets the shell read them back. Without usable archive and de-archive configurations
 * the shell ends with a line of text; otherwise the banner and the menu follow. The last test
 * calls the command dispatcher directly, with no files at all.
 */
#include "shell/start_up.h"

#include <sys/stat.h>

#include <string>
#include <vector>

#include "dialogs/boxes.h"
#include "dialogs/child_environment.h"
#include "os/environment.h"
#include "shell/commands.h"
#include "shell/shell_state.h"
#include "shell_fixture.h"
#include "tests/dialogs/no_box_open.h"

namespace shell_test {
namespace {

using terminal::kbAltX;
using terminal::kbDown;
using terminal::kbEnter;
using terminal::kbEsc;

// These are compared with the whole captured output, so the shell may write nothing else, not even
// a blank line.
constexpr const char* kNoDefaults = "Archive Configuration not Found! Run JVCFG ...\n";
constexpr const char* kNoArchiveConfigs =
    "Archive Configuration Files not Found! Check Setup Config Defaults...\n";

// The text of a message box's message row, as MessageBox centres it.
bool ShowsMessage(const std::string& text) {
  // Row 11 is the message row of a box whose frame title stands on row 9. Call this from a check
  // in the script, while the box waits for its key.
  return terminal::TheConsole().screen().rowText(11).find(text) != std::string::npos;
}

TEST_F(ShellTest, WithoutADefaultsFileTheProgramEndsWithItsLineAndNoScreen) {
  writeDefaultsFile = false;
  EXPECT_EQ(Start(), 0);
  EXPECT_EQ(out, kNoDefaults);
  // The shell asks for its terminal through a callback, so the flag stays false when it ends
  // without having anything to draw.
  EXPECT_FALSE(terminalOpened);
}

TEST_F(ShellTest, AMissingArchiveOrDeArchiveConfigurationEndsTheProgram) {
  for (config::ToolKind kind : {config::tkArchive, config::tkUnarchive}) {
    // An empty path and a path to no file must end alike, for either of the two required kinds.
    for (const std::string& path : {std::string(), dir() + "/none.zfg"}) {
      const std::string kept = defaults().defaultPath(kind);
      defaults().setDefaultPath(kind, path);
      EXPECT_EQ(Start(), 0) << kind << " " << path;
      EXPECT_EQ(out, kNoArchiveConfigs) << kind << " " << path;
      EXPECT_FALSE(terminalOpened);
      // The tools' environment is the program's own again.
      EXPECT_EQ(dialogs::ChildEnvironment().get("PATH"),
                os::Environment::OfThisProcess().get("PATH"));
      // The record now holds what the shell read back from the file, with the bad path in it.
      // Restoring the path makes the next round fail through its own kind only.
      defaults().setDefaultPath(kind, kept);
    }
  }
}

TEST_F(ShellTest, AnUnreadableDefaultsFileIsReportedBeforeItsLine) {
  SaveDefaults();
  // The file was saved just above so that its mode can be changed; Start() must not write it a
  // second time.
  writeDefaultsFile = false;
  // The mode takes away only the write permission, which is enough for the open to fail. The
  // superuser is not bound by it, so the test needs an ordinary user.
  ASSERT_EQ(::chmod("JVCFG.dta", 0444), 0);
  term.then([&] {
    EXPECT_TRUE(ShowsMessage("ERROR OPENING CONFIG FILE..."));
    EXPECT_NE(row(9).find(" FILE ERROR "), std::string::npos);
  });
  term.keys({kbEnter});
  EXPECT_EQ(Start(), 0);
  EXPECT_EQ(out, kNoDefaults);
  EXPECT_TRUE(term.scriptDone());
}

// For a required kind, a file that cannot be opened ends the program just as a missing one does,
// but only after the box has been answered.
TEST_F(ShellTest, AnArchiveConfigurationThatCannotBeOpenedIsReportedBeforeItsLine) {
  ASSERT_EQ(::chmod("zip.zfg", 0444), 0);
  term.then([&] { EXPECT_TRUE(ShowsMessage("ERROR OPENING CONFIG FILE...")); });
  term.keys({kbEnter});
  EXPECT_EQ(Start(), 0);
  EXPECT_EQ(out, kNoArchiveConfigs);
}

TEST_F(ShellTest, OtherKindsAreLoadedWhenPresentAndSkippedWhenNot) {
  WriteToolConfig("scan.rfg");
  WriteToolConfig("view.vfg");
  ASSERT_EQ(::chmod("view.vfg", 0444), 0);
  defaults().setDefaultPath(config::tkScan, dir() + "/scan.rfg");
  defaults().setDefaultPath(config::tkViewer, dir() + "/view.vfg");
  defaults().setDefaultPath(config::tkClean, dir() + "/no such file.lfg");
  // Only the viewer configuration that cannot be opened gives a message.
  term.then([&] { EXPECT_TRUE(ShowsMessage("ERROR OPENING CONFIG FILE...")); });
  // One Enter is scripted for one box; the next check must already find the menu bar.
  term.keys({kbEnter});
  term.then([&] {
    const config::ToolConfigs& loaded = config::LoadedConfigs();
    EXPECT_EQ(loaded[config::tkArchive].configFileName(), "zip");
    EXPECT_EQ(loaded[config::tkUnarchive].configFileName(), "unzip");
    EXPECT_EQ(loaded[config::tkScan].configFileName(), "scan");
    // A kind that was not loaded equals a default-constructed configuration, whether its file was
    // locked or missing.
    EXPECT_EQ(loaded[config::tkViewer], config::ToolConfig());
    EXPECT_EQ(loaded[config::tkClean], config::ToolConfig());
    EXPECT_EQ(row(1, 2, 5), "JEvo");
  });
  term.keys({kbAltX});
  EXPECT_EQ(Start(), 0);
  EXPECT_EQ(out, "");
}

TEST_F(ShellTest, AViewerDefaultNamingNoFileStartsNormallyWithoutAMessage) {
  defaults().setDefaultPath(config::tkViewer, dir() + "/gone.vfg");
  term.then([&] {
    EXPECT_TRUE(dialogs_test::NoBoxOpen());
    EXPECT_EQ(row(1, 2, 5), "JEvo");
  });
  term.keys({kbAltX});
  EXPECT_EQ(Start(), 0);
  EXPECT_EQ(out, "");
  EXPECT_EQ(term.bells(), 0);
}

TEST_F(ShellTest, TheWelcomeBannerShowsInCapitalsOverTheBackdropForNineHundredFiftyMs) {
  term.keys({kbAltX});  // typed during the banner: read by the menu after it
  EXPECT_EQ(Start(), 0);
  // The whole list is compared, so the banner must be the only delay of the run. The assertion
  // also guards the index on the next line.
  ASSERT_EQ(term.delays, std::vector<int>{950});
  const screen::Screen& s = term.screensInDelay[0];
  // The backdrop pattern fills rows 2 to 24 only; rows 1 and 25 stay blank in their own colour, as
  // the bar and help line are not drawn yet.
  EXPECT_EQ(s.rowText(1), std::string(80, ' '));
  EXPECT_EQ(s.at(40, 1).attr, 0x30);
  EXPECT_EQ(s.at(40, 25).attr, 0x30);
  EXPECT_EQ(s.at(1, 2).ch, U'▒');
  EXPECT_EQ(s.at(1, 2).attr, 0x07);
  EXPECT_EQ(s.at(80, 24).ch, U'▒');
  EXPECT_NE(s.rowText(9).find("╒═"), std::string::npos);
  EXPECT_NE(s.rowText(9).find(" WELCOME "), std::string::npos);
  EXPECT_NE(s.rowText(11).find(" J*E*V*O  :  THE ARCHIVER ENHANSEMENT TOOL V1.2"),
            std::string::npos);
  EXPECT_FALSE(s.cursor().visible);
  EXPECT_TRUE(term.scriptDone());
}

// Attributes hold the background in the high digit and the foreground in the low one: 0x70 is
// black on light grey, and the select letter's 0x74 changes only the foreground, to red.
TEST_F(ShellTest, TheBarEntriesStandAtTheirColumnsWithTheHelpLineOnRowTwentyFive) {
  term.then([&] {
    EXPECT_EQ(row(1, 1, 33), " JEvo  UnJEvo  Setup  Accesories ");
    EXPECT_EQ(row(1, 34, 80), std::string(47, ' '));
    EXPECT_EQ(screen().at(1, 1).attr, 0x70);
    EXPECT_EQ(screen().at(2, 1).attr, 0x0E);  // the highlighted entry's letter
    EXPECT_EQ(screen().at(3, 1).attr, 0x0F);  // the highlighted entry
    EXPECT_EQ(screen().at(8, 1).attr, 0x74);  // a select letter
    EXPECT_EQ(screen().at(9, 1).attr, 0x70);
    EXPECT_EQ(screen().at(80, 1).attr, 0x70);
    EXPECT_EQ(row(25), "Archive File Menu and More" + std::string(54, ' '));
    EXPECT_EQ(screen().at(1, 25).attr, 0x78);
    EXPECT_EQ(screen().at(80, 25).attr, 0x78);
    EXPECT_EQ(screen().at(40, 12).ch, U'▒');
  });
  term.keys({kbAltX});
  EXPECT_EQ(Start(), 0);
}

// Start() is bound to the fixture's colour terminal, so its steps are done by hand here. The bar
// is plain 0x07, which leaves reverse video, 0x70, free for the highlighted entry and bright 0x0F
// for the select letters.
TEST_F(ShellTest, OnAMonochromeTerminalTheHighlightAndSelectLettersStandOut) {
  RecordingTerminal mono(true);
  // The fixture's terminal is replaced by a monochrome one for this run.
  SaveDefaults();
  mono.then([&] {
    EXPECT_EQ(screen().at(2, 1).attr, 0x78);
    EXPECT_EQ(screen().at(3, 1).attr, 0x70);
    EXPECT_EQ(screen().at(8, 1).attr, 0x0F);
    EXPECT_EQ(screen().at(9, 1).attr, 0x07);
    EXPECT_EQ(screen().at(1, 25).attr, 0x07);
  });
  mono.keys({kbAltX});
  testing::internal::CaptureStdout();
  EXPECT_EQ(shell::StartShell([&]() -> terminal::Backend& { return mono; }), 0);
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
}

TEST_F(ShellTest, StartedToolsGetTheProgramDirectoryAsTheirPath) {
  // Checked while the shell runs. The slash before the colon comes from the program directory,
  // which the fixture sets with a trailing slash.
  term.then([&] {
    EXPECT_EQ(dialogs::ChildEnvironment().get("PATH"), dir() + "/:" + os::StandardUtilityPath());
  });
  term.keys({kbAltX});
  EXPECT_EQ(Start(), 0);
}

TEST_F(ShellTest, EXitEscOnTheBarAndAltXEndWithAnEmptyPlainScreenAndTheCursor) {
  // All the ways share one terminal, so keys that one of them left unread would go to the next;
  // the script check after each run names the culprit.
  const std::vector<std::pair<const char*, std::vector<terminal::Key>>> ways = {
      {"eXit by its letter", {kbDown, terminal::Typed('x')}},
      {"eXit by Enter", {kbDown, terminal::kbEnd, kbEnter}},
      {"Esc on the bar", {kbEsc}},
      {"Esc closes the sub-menu, then Esc on the bar", {kbDown, kbEsc, kbEsc}},
      {"Alt-X in an open sub-menu", {terminal::kbRight, kbDown, kbDown, kbAltX}},
  };
  for (const auto& [what, keys] : ways) {
    for (terminal::Key k : keys) term.keys({k});
    EXPECT_EQ(Start(), 0) << what;
    EXPECT_TRUE(term.scriptDone()) << what;
    const screen::Screen& s = term.presented();
    for (const screen::Cell& cell : s.cells()) {
      // An assertion rather than an expectation: it stops at the first wrong cell instead of
      // reporting up to 2000 of them.
      ASSERT_EQ(cell, screen::Cell{}) << what;
    }
    EXPECT_TRUE(s.cursor().visible) << what;
    EXPECT_EQ(s.cursor(), (screen::Cursor{1, 1, true})) << what;
  }
}

TEST(ShellCommands, ANumberNoEntryCarriesOutDoesNothing) {
  terminal::HeadlessBackend term;
  terminal::ConsoleScope scope(term);
  shell::ResetState();
  // A filler that differs from a blank screen makes any write by a command show up in the
  // comparison.
  terminal::TheConsole().screen().fill({1, 1, 80, 25}, U'.', 0x17);
  const screen::Screen before = terminal::TheConsole().screen();
  // The bar entries' numbers only open sub-menus; the others are no entry's.
  for (uint16_t number : {0, 1, 2, 40, 3, 999, 0xFFFF}) shell::RunShellCommand(number);
  EXPECT_EQ(terminal::TheConsole().screen().cells(), before.cells());
  EXPECT_FALSE(shell::State().ExitRequested);
  // The script is empty, so a command that waited for a key would throw ScriptExhausted and fail
  // the test.
  EXPECT_TRUE(term.scriptDone());
  EXPECT_EQ(term.presentCount(), 0);
}

}  // namespace
}  // namespace shell_test
