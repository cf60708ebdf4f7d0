/*
 * Runs real shell commands through the helpers that show their output in a window or on the whole
 * screen, and checks the drawn rows, the result and the screen left behind. A run that succeeds
 * returns true and waits only in the variants made to wait; one that fails returns false and waits
 * with a report naming the tool and its file. Keys and checks are queued before the call, because
 * it blocks until the script has answered its prompts. Tests of the output viewer put a recorder
 * in its place.
 */
#include "dialogs/command_helpers.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "dialogs/boxes.h"
#include "dialogs/child_environment.h"
#include "dialogs/colours.h"
#include "dialogs/run_output.h"
#include "os/shell_quote.h"
#include "scratch_dir.h"
#include "terminal/console.h"
#include "terminal/headless_backend.h"

namespace dialogs {
namespace {

using terminal::kbEnter;
using terminal::TheConsole;

// The name appears in capitals in reports and the last field after the colon. The program's path
// is shown only when it was not found.
const RunSubject kZip{"zip", "/usr/bin/zip", "/srv/Docs/a.txt"};
const RunSubject kCommand{"command"};
// Five rows, 6 to 10, so ten lines of output cannot all stay in sight.
constexpr screen::Rect kRunWindow{3, 6, 78, 10};

TEST(OutcomeTextTest, NamesTheToolTheFileAndHowTheRunEnded) {
  using End = os::RunOutcome::End;
  // The last field marks a scanner, for which status 1 is a finding instead of a failure.
  const RunSubject scanner{"clamscan", "clamscan", "scan", true};
  // Without a file, the report ends after the status or signal, with no colon.
  const RunSubject noFile{"unzip", "unzip"};
  const RunSubject nowhere{"zip", "/nonexistent/zip"};
  struct Case {
    os::RunOutcome outcome;
    const RunSubject& subject;
    const char* text;
  };
  const Case cases[] = {
      {{End::Exited, 0}, kZip, ""},
      {{End::Exited, 15}, kZip, "ZIP ENDED WITH STATUS 15: /srv/Docs/a.txt"},
      {{End::Signalled, 9}, noFile, "UNZIP WAS STOPPED BY SIGNAL 9"},
      {{End::StoppedByUser, 0}, kZip, "ZIP WAS STOPPED BY THE USER: /srv/Docs/a.txt"},
      // What a program that could not be executed is, the program test
      // shows with real files; here there is none.
      {{End::NotFound, ENOENT}, nowhere, "PROGRAM NOT FOUND: /nonexistent/zip"},
      {{End::NotFound, E2BIG}, kZip, "ZIP NOT STARTED: COMMAND LINE TOO LONG FOR THE SYSTEM"},
      {{End::NotFound, E2BIG},
       kCommand,
       "COMMAND NOT STARTED: COMMAND LINE TOO LONG FOR THE SYSTEM"},
      // A tool's program was found before its run: its 126, 127 and 128 + N
      // are statuses of its own, such as a wrapper's whose tool is missing.
      {{End::Exited, 127}, kZip, "ZIP ENDED WITH STATUS 127: /srv/Docs/a.txt"},
      {{End::Exited, 126}, kZip, "ZIP ENDED WITH STATUS 126: /srv/Docs/a.txt"},
      {{End::Exited, 137}, kZip, "ZIP ENDED WITH STATUS 137: /srv/Docs/a.txt"},
      // A typed command line is reported as a whole; the interpreter looked
      // for its programs.
      {{End::Exited, 127}, kCommand, "COMMAND NOT FOUND"},
      {{End::Exited, 126}, kCommand, "COMMAND CANNOT BE RUN"},
      {{End::Exited, 1}, kCommand, "COMMAND ENDED WITH STATUS 1"},
      {{End::NotStarted, EAGAIN}, noFile, "UNZIP COULD NOT BE STARTED"},
      // A scanner's 1 is its finding, anything else a failure like any other.
      {{End::Exited, 1}, scanner, "CLAMSCAN FOUND A VIRUS: scan"},
      {{End::Exited, 2}, scanner, "CLAMSCAN ENDED WITH STATUS 2: scan"},
      {{End::Exited, 1}, kZip, "ZIP ENDED WITH STATUS 1: /srv/Docs/a.txt"},
  };
  // The end and code are printed on failure, since several cases differ only in them or in the
  // subject.
  for (const Case& c : cases)
    EXPECT_EQ(OutcomeText(c.outcome, c.subject), c.text)
        << int(c.outcome.end) << " " << c.outcome.code;
}

class CommandHelpersTest : public ::testing::Test {
 protected:
  // Dots in a known colour make cells that a run did not touch stand out. The body may use the
  // console because the members, scope included, are built before it runs.
  CommandHelpersTest() {
    screen().fill(screen().bounds(), U'.', 0x17);
    screen().write(1, 1, "the program's screen", 0x1E);
  }

  screen::Screen& screen() { return TheConsole().screen(); }
  // With x2 left at 0 the text goes to the last column, so row(1) gives 80 characters.
  std::string row(int y, int x1 = 1, int x2 = 0) { return screen().rowText(y, x1, x2); }

  test_support::ScratchDir dir;
  terminal::HeadlessBackend term{80, 25};
  terminal::ConsoleScope scope{term};
};

TEST_F(CommandHelpersTest, RunCommandInWindowDrawsBrightWhiteOnBlack) {
  // Output starts at the cursor, so the tests first put it on the top left cell of the run window.
  screen().setCursor(3, 6);
  EXPECT_TRUE(RunCommandInWindow("echo archived", kRunWindow, kZip));
  // Eight letters fill columns 3 to 10; the two dots after them are background that the line end
  // did not clear.
  EXPECT_EQ(row(6, 3, 12), "archived..");
  EXPECT_EQ(screen().at(3, 6).attr, 0x0F);
  EXPECT_EQ(screen().at(11, 6).attr, 0x17);  // not drawn: the line end moves on
  EXPECT_EQ(screen().cursor().y, 7);
  // No key was queued: a successful run in a window must not ask for one.
  EXPECT_TRUE(term.scriptDone());
}

TEST_F(CommandHelpersTest, RunCommandInWindowAndWaitPausesForAKey) {
  TheConsole().setTextWindow({2, 5, 79, 11});
  screen().setCursor(3, 6);
  bool paused = false;
  term.then([&] {
    paused = true;
    EXPECT_EQ(row(6, 3, 10), "listing.");
    // The prompt starts at the left edge of the text window, not of the run window, and leaves a
    // blank row after the output on row 6.
    EXPECT_EQ(row(8, 2, 31), " Press Any Key to Continue... ");
  });
  term.keys({kbEnter});
  EXPECT_TRUE(RunCommandInWindowAndWait("echo listing", kRunWindow, kZip));
  EXPECT_TRUE(paused);
  EXPECT_TRUE(term.scriptDone());
}

TEST_F(CommandHelpersTest, AQuotedFileNameReachesTheToolUnchangedAndRunsNothingElse) {
  // A stub tool on the children's PATH records the arguments it gets.
  dir.dir("bin");
  // The stub puts each argument in angle brackets, so a name split at its blanks would show as
  // several pairs.
  std::ofstream(dir / "bin/record")
      << "#!/bin/sh\nfor a in \"$@\"; do printf '<%s>' \"$a\"; done > "
      << os::ShellQuote(dir / "args") << "\n";
  ::chmod((dir / "bin/record").c_str(), 0755);
  dir.file("victim");
  // The environment is prepared before the path is set, and put back after the run so that later
  // tests do not inherit it.
  PrepareChildEnvironment();
  SetChildPath(dir / "bin");
  // An apostrophe would end a single-quoted word, and the substitutions and semicolon would start
  // commands. The two "pwned" files and the victim show whether one of them ran.
  const std::string name = "my file's $(touch pwned); rm victim `touch pwned2`.zip";
  RunCommandInWindow("record -a " + os::ShellQuote(name) + " " + os::ShellQuote(""), kRunWindow,
                     kZip);
  RestoreEnvironment();
  std::ifstream in(dir / "args");
  std::stringstream args;
  args << in.rdbuf();
  EXPECT_EQ(args.str(), "<-a><" + name + ">");
  EXPECT_FALSE(std::filesystem::exists(dir / "pwned"));
  EXPECT_FALSE(std::filesystem::exists(dir / "pwned2"));
  EXPECT_TRUE(std::filesystem::exists(dir / "victim"));
}

TEST_F(CommandHelpersTest, RunDosCommandAndWaitShowsTheOutputOnAClearedScreenThenRestoresIt) {
  // Window, colour, cursor and screen are all set to unusual values first, so that a return to
  // defaults would not pass for a restore.
  TheConsole().setTextWindow({2, 6, 78, 8});
  TheConsole().setTextAttr(0x4E);
  screen().setCursor(5, 7);
  const auto before = screen().cells();
  bool paused = false;
  term.then([&] {
    paused = true;
    // How to stop it came first, where the user looks, and went when the
    // command ended.
    EXPECT_EQ(row(1), std::string(80, ' '));
    EXPECT_EQ(row(2), "hello" + std::string(75, ' '));
    // The tab moves on to the next stop at column 9, so seven blanks separate the letters.
    EXPECT_EQ(row(3, 1, 10), "a       b ");
    EXPECT_EQ(row(4), std::string(80, ' '));
    EXPECT_EQ(row(5, 1, 48), " Press Any Key to Continue...  F3: Show Output  ");
    // The prompt is 30 characters long and the cursor stays right behind it, ahead of the F3 hint.
    EXPECT_EQ(screen().cursor().x, 31);
    EXPECT_EQ(row(25), std::string(80, ' '));
    EXPECT_EQ(screen().at(1, 1).attr, 0x07);
  });
  term.keys({kbEnter});
  EXPECT_TRUE(RunDosCommandAndWait("echo hello; printf 'a\\tb\\n'", kCommand));
  EXPECT_TRUE(paused);
  EXPECT_TRUE(term.scriptDone());
  EXPECT_EQ(screen().cells(), before);
  EXPECT_EQ(screen().cursor().x, 5);
  EXPECT_EQ(screen().cursor().y, 7);
  EXPECT_EQ(TheConsole().textWindow(), (screen::Rect{2, 6, 78, 8}));
  EXPECT_EQ(TheConsole().textAttr(), 0x4E);
}

// A run's output fills more than its window; F3 shows all of it.
class RunOutputTest : public CommandHelpersTest {
 protected:
  // The list is shared by the tests of this class, so it is emptied before the recorder is put in
  // place.
  RunOutputTest() {
    shown().clear();
    SetOutputViewer(&Record);
  }
  // Takes the recorder out again, so that tests of other classes do not write to its list.
  ~RunOutputTest() override { SetOutputViewer(nullptr); }

  struct Shown {
    std::string title, text;
    bool operator==(const Shown&) const = default;
  };
  // Static because Record has no test object to reach a member through.
  static std::vector<Shown>& shown() {
    static std::vector<Shown> list;
    return list;
  }
  static void Record(std::string_view title, const std::string& text) {
    shown().push_back({std::string(title), text});
  }

  static constexpr const char* kTenLines = "for i in 1 2 3 4 5 6 7 8 9 10; do echo line $i; done";
  static std::string TenLines() {
    std::string text;
    for (int i = 1; i <= 10; ++i) text += "line " + std::to_string(i) + "\n";
    return text;
  }
};

// 500 lines, each after a progress count that backspaces, blanks and a
// carriage return write over: all of them, in order, and nothing else.
TEST_F(RunOutputTest, F3InTheReportOfAFailedRunShowsAllItPrinted) {
  screen().setCursor(3, 6);
  // Row 16 holds the closing line of the report, where the hint for F3 stands next to "Press
  // Enter.".
  term.then([&] { EXPECT_NE(row(16).find("Press Enter.    F3: Show Output"), std::string::npos); });
  // F3 leaves the report open, so an Enter is still needed to close it.
  term.keys({kShowOutputKey, kbEnter});
  // The longest count, " 500%", has five characters, which the five backspaces and five blanks
  // cover before the line is written. Status 3 makes the run fail, and so brings up the report
  // without a waiting variant.
  EXPECT_FALSE(RunCommandInWindow(
      "i=1; while [ $i -le 500 ]; do printf ' %d%%\\b\\b\\b\\b\\b     \\r\\033[K' $i; "
      "echo \"line $i\"; i=$((i+1)); done; exit 3",
      kRunWindow, kZip));
  std::string lines;
  for (int i = 1; i <= 500; ++i) lines += "line " + std::to_string(i) + "\n";
  EXPECT_EQ(shown(), (std::vector<Shown>{{"Output of ZIP: /srv/Docs/a.txt", lines}}));
}

TEST_F(RunOutputTest, F3AtThePauseShowsTheOutputAndThePauseGoesOn) {
  TheConsole().setTextWindow({2, 5, 79, 11});
  screen().setCursor(3, 6);
  term.then([&] { EXPECT_EQ(row(11, 2, 47), " Press Any Key to Continue...  F3: Show Output"); });
  // Two presses give two entries in the list, which shows that the pause goes on after the first.
  term.keys({kShowOutputKey, kShowOutputKey, kbEnter});
  EXPECT_TRUE(RunCommandInWindowAndWait(kTenLines, kRunWindow, kZip));
  EXPECT_EQ(shown().size(), 2u);
  EXPECT_EQ(shown().back().text, TenLines());

  // On the whole screen too.
  shown().clear();
  // The ten lines take rows 2 to 11 and row 12 stays blank, so the prompt comes on row 13.
  term.then([&] { EXPECT_EQ(row(13, 1, 46), " Press Any Key to Continue...  F3: Show Output"); });
  term.keys({kShowOutputKey, kbEnter});
  EXPECT_TRUE(RunDosCommandAndWait(kTenLines, kCommand));
  EXPECT_EQ(shown(), (std::vector<Shown>{{"Output of COMMAND", TenLines()}}));
}

// A program that is not there ran nothing: there is no output to show.
TEST_F(RunOutputTest, AReportOfAProgramNotFoundOffersNoOutput) {
  const RunSubject missing{"zipx", dir / "zipx", "a.txt"};
  term.then([&] { EXPECT_EQ(row(16).find("F3"), std::string::npos); });
  // F3 is pressed although it is not offered: it must be ignored and leave the Enter to close the
  // report.
  term.keys({kShowOutputKey, kbEnter});
  EXPECT_FALSE(RunCommandInWindow("zipx a.txt", kRunWindow, missing));
  EXPECT_TRUE(shown().empty());
}

TEST_F(CommandHelpersTest, RunDosCommandAndWaitPausesAfterACommandThatCannotBeFound) {
  bool paused = false;
  term.then([&] {
    paused = true;
    // Row 2 carries the shell's own complaint, so only two words are looked for and not its exact
    // form.
    EXPECT_NE(row(2).find("no-such-command-here"), std::string::npos);
    EXPECT_NE(row(2).find("not found"), std::string::npos);
    // What the program makes of it, above the prompt.
    EXPECT_EQ(row(4, 1, 18), "COMMAND NOT FOUND ");
    EXPECT_EQ(row(5, 1, 30), " Press Any Key to Continue... ");
  });
  term.keys({kbEnter});
  EXPECT_FALSE(RunDosCommandAndWait("no-such-command-here", kCommand));
  EXPECT_TRUE(paused);
}

TEST_F(CommandHelpersTest, RunDosCommandRunsWithoutAPause) {
  const auto before = screen().cells();
  // The file proves that the command ran, since the screen is put back and shows no trace of it.
  EXPECT_TRUE(RunDosCommand("echo on the screen; echo ran > " + os::ShellQuote(dir / "ran"), kZip));
  EXPECT_TRUE(std::filesystem::exists(dir / "ran"));
  EXPECT_EQ(screen().cells(), before);
  EXPECT_TRUE(term.scriptDone());
}

TEST_F(CommandHelpersTest, AFailedWindowedRunIsReportedBelowItsWindowWithTheOutputInSight) {
  OpenBox(2, 4, 78, 22, PlainColours(), "ZIP", BoxStyle::Framed);
  screen().setCursor(3, 6);
  bool shown = false;
  term.then([&] {
    shown = true;
    // The report opens below the run window, from row 12, and not at row 9 like an ordinary
    // message, so this line stays readable.
    EXPECT_EQ(row(6, 3, 20), "zip error: no room");
    // One blank row under the run window, then the box's frame.
    EXPECT_NE(row(12).find("═ ERROR ═"), std::string::npos);
    EXPECT_NE(row(14).find("ZIP ENDED WITH STATUS 15: /srv/Docs/a.txt"), std::string::npos);
    EXPECT_NE(row(16).find("Press Enter."), std::string::npos);
    EXPECT_EQ(term.bells(), 1);
  });
  term.keys({kbEnter});
  EXPECT_FALSE(RunCommandInWindow("echo 'zip error: no room'; exit 15", kRunWindow, kZip));
  EXPECT_TRUE(shown);
  CloseBox();
}

TEST_F(CommandHelpersTest, TheLastOutputOfARunReachesTheTerminalBeforeItsBoxCloses) {
  OpenBox(2, 4, 78, 22, PlainColours(), "ZIP", BoxStyle::Framed);
  screen().setCursor(3, 6);
  // The first run leaves the cursor on row 7, where the second one continues.
  RunCommandInWindow("echo first", kRunWindow, kZip);
  RunCommandInWindow("echo last words", kRunWindow, kZip);
  CloseBox();
  // Looks at what the terminal was last given, not at the screen in memory, where closing the box
  // has already taken the text away.
  EXPECT_EQ(term.presented().rowText(7, 3, 12), "last words");
}

TEST_F(CommandHelpersTest, AFailedRunOnTheWholeScreenPausesWithItsReportAlsoWithoutAPause) {
  bool paused = false;
  term.then([&] {
    paused = true;
    EXPECT_EQ(row(2, 1, 15), "cannot list it ");
    EXPECT_EQ(row(4, 1, 42), "UNZIP ENDED WITH STATUS 9: /srv/Docs/a.txt");
    EXPECT_EQ(row(5, 1, 30), " Press Any Key to Continue... ");
  });
  // The same call asks for no key when the command succeeds; here the failure alone makes it wait,
  // so that the report can be read before the screen is restored.
  term.keys({kbEnter});
  EXPECT_FALSE(RunDosCommand("echo cannot list it; exit 9", {"unzip", "unzip", "/srv/Docs/a.txt"}));
  EXPECT_TRUE(paused);
}

}  // namespace
}  // namespace dialogs
