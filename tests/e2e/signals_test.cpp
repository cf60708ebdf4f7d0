// JEVO and JVCFG on a real terminal under signals, resizes, job control and
// children that never end or flood their window: each leaves the terminal
// as it found it (cooked modes, cursor shown, colours reset) or comes back
// to a repainted screen.

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "tests/e2e/program_fixture.h"

namespace e2e {
namespace {

// The words `stty -a` printed.
std::set<std::string> Words(const std::string& text) {
  std::set<std::string> words;
  std::istringstream in(text);
  for (std::string w; in >> w;) words.insert(w.back() == ';' ? w.substr(0, w.size() - 1) : w);
  return words;
}

// The terminal as a shell leaves it for the next command: lines edited and
// echoed, signals from keys, CR read as a line end, output with CR LF, and
// no mouse reports.
testing::AssertionResult TerminalRestored(const Terminal& t) {
  const std::set<std::string> words = Words(t.screenText());
  for (const char* mode : {"icanon", "echo", "isig", "icrnl", "ixon", "opost", "onlcr"}) {
    if (!words.count(mode))
      return testing::AssertionFailure() << "mode " << mode << " is off\n" << t.dump();
  }
  if (!t.cursorVisible()) return testing::AssertionFailure() << "cursor hidden\n" << t.dump();
  if (t.altScreen()) return testing::AssertionFailure() << "still on the alternate screen";
  if (t.mouseReporting()) return testing::AssertionFailure() << "the mouse is still reported";
  return testing::AssertionSuccess();
}

// What the shell wrote after the program ended came out in the terminal's
// own colours.
testing::AssertionResult ColoursReset(const Terminal& t, const std::string& text) {
  for (int row = 1; row <= t.rows(); ++row) {
    const size_t col = t.rowText(row).find(text);
    if (col == std::string::npos) continue;
    const Cell c = t.cell(row, int(col) + 1);
    if (c.fg == kDefaultColour && c.bg == kDefaultColour && !c.bold && !c.reverse)
      return testing::AssertionSuccess();
    return testing::AssertionFailure() << text << " in colours " << c.fg << "/" << c.bg;
  }
  return testing::AssertionFailure() << text << " not on the screen\n" << t.dump();
}

// --- Ending by a signal -------------------------------------------------------

struct SignalCase {
  Program program;
  int signal;
};

std::ostream& operator<<(std::ostream& out, const SignalCase& c) {
  return out << c.program << " with " << sigabbrev_np(c.signal);
}

class EndedBySignal : public ProgramTest, public testing::WithParamInterface<SignalCase> {};

// The status the shell reported for the program, -1 while it has not.
int EndedStatus(const Terminal& t) {
  const std::string text = t.screenText();
  const size_t at = text.find("ended ");
  return at == std::string::npos ? -1 : std::atoi(text.c_str() + at + 6);
}

TEST_P(EndedBySignal, LeavesTheTerminalAsItWas) {
  const auto& [program, signal] = GetParam();
  auto t = StartInShell(program);
  ASSERT_TRUE(t->waitForText(program.ready)) << t->dump();
  const pid_t pid = StartedProgram(*t);
  ASSERT_GT(pid, 0);

  ASSERT_EQ(::kill(pid, signal), 0);

  ASSERT_TRUE(t->waitUntil([&] { return EndedStatus(*t) >= 0; })) << t->dump();
  EXPECT_EQ(t->waitForExit(), 0) << t->dump();
  // A crash goes on to the handler that was there before, which under a
  // sanitizer reports it and ends the program its own way.
  if (signal == SIGSEGV) {
    EXPECT_NE(EndedStatus(*t), 0) << t->dump();
  } else {
    EXPECT_EQ(EndedStatus(*t), 128 + signal) << t->dump();
  }
  EXPECT_TRUE(TerminalRestored(*t));
  EXPECT_TRUE(ColoursReset(*t, "ended "));
}

std::vector<SignalCase> SignalCases() {
  std::vector<SignalCase> cases;
  for (const Program& p : kPrograms)
    for (int sig : {SIGTERM, SIGHUP, SIGINT, SIGQUIT, SIGUSR1, SIGUSR2, SIGALRM, SIGVTALRM, SIGPROF,
                    SIGXCPU, SIGSEGV, SIGABRT})
      cases.push_back({p, sig});
  return cases;
}

INSTANTIATE_TEST_SUITE_P(Signals, EndedBySignal, testing::ValuesIn(SignalCases()),
                         [](const auto& info) {
                           return std::string(info.param.program.name) +
                                  sigabbrev_np(info.param.signal);
                         });

// A real fault or an abort while the screen is up, which no handler can
// finish tidily: the terminal is put back all the same.
TEST_F(ProgramTest, ACrashRestoresTheTerminal) {
  struct Case {
    const char* what;
    const char* key;
  };
  for (const Case& c : {Case{"fault", "f"}, Case{"abort", "a"}}) {
    SCOPED_TRACE(c.what);
    auto t = StartInShell({"crash_demo", CRASH_DEMO_PATH, "crash demo ready"});
    ASSERT_TRUE(t->waitForText("crash demo ready")) << t->dump();
    t->send(c.key);
    ASSERT_TRUE(t->waitUntil([&] { return EndedStatus(*t) >= 0; })) << t->dump();
    EXPECT_EQ(t->waitForExit(), 0) << t->dump();
    EXPECT_NE(EndedStatus(*t), 0);
    EXPECT_TRUE(TerminalRestored(*t));
    EXPECT_TRUE(ColoursReset(*t, "ended "));
  }
}

// A write into a pipe whose reader has gone fails and takes its own
// failure path: SIGPIPE ends neither program.
TEST_F(ProgramTest, SigpipeEndsNothing) {
  for (const Program& program : kPrograms) {
    SCOPED_TRACE(program.name);
    auto t = StartInShell(program);
    ASSERT_TRUE(t->waitForText(program.ready)) << t->dump();
    const pid_t pid = StartedProgram(*t);
    ASSERT_GT(pid, 0);
    ASSERT_EQ(::kill(pid, SIGPIPE), 0);
    t->sendKey(Key::Esc);  // JEVO's bar, then the menu of either leaves
    t->sendAlt('x');
    // The shell has printed all of `stty -a` once it has ended.
    EXPECT_EQ(t->waitForExit(), 0) << t->dump();
    EXPECT_EQ(EndedStatus(*t), 0) << t->dump();
    EXPECT_TRUE(TerminalRestored(*t));
  }
}

// A full-screen run ("Dos Command") of JEVO started from an interactive
// shell: the command has the terminal, JEVO waits in the background. A
// SIGTERM or SIGHUP then ends the command and JEVO at once, and the shell
// gets its terminal back as it was.
TEST_F(ProgramTest, ASignalDuringAFullScreenRunEndsTheRunAndTheProgram) {
  for (int sig : {SIGTERM, SIGHUP}) {
    SCOPED_TRACE(sigabbrev_np(sig));
    fs::remove(path("run.pid"));
    Terminal t({"/bin/bash", "--norc", "--noprofile", "-i"},
               Options{.cwd = dir().string(), .extraEnv = {"PS1=$ "}});
    ASSERT_TRUE(t.waitForText("$ ")) << t.dump();
    t.send(std::string("'") + kJevo.path + "'\r");
    ASSERT_TRUE(t.waitForText(kJevo.ready)) << t.dump();
    const pid_t jevo = StartedProgram(t);
    ASSERT_GT(jevo, 0);
    t.send("ad");  // Accesories, Dos Command
    ASSERT_TRUE(t.waitForText("Dos Cmd:")) << t.dump();
    t.send("echo $$ > run.pid; exec sleep 100000\r");
    pid_t command = 0;
    ASSERT_TRUE(t.waitUntil([&] {
      std::ifstream(path("run.pid")) >> command;
      return command > 0;
    })) << t.dump();

    ASSERT_EQ(::kill(jevo, sig), 0);

    const bool ended = t.waitUntil([&] { return !Alive(jevo) && !Alive(command); });
    if (!ended) {
      ::kill(jevo, SIGKILL);
      ::kill(command, SIGKILL);
    }
    ASSERT_TRUE(ended) << t.dump();
    t.send("echo \"ended $?\"; stty -a\r");
    ASSERT_TRUE(t.waitForText("ended " + std::to_string(128 + sig))) << t.dump();
    EXPECT_TRUE(t.waitForText("extproc")) << t.dump();  // the last word of `stty -a`
    EXPECT_TRUE(TerminalRestored(t));
    t.send("exit\r");
    EXPECT_EQ(t.waitForExit(), 0) << t.dump();
  }
}

// --- Keys that are signals elsewhere --------------------------------------------

// The terminal runs raw: Ctrl-C reaches the program as a key and ends
// nothing; the program goes on reading keys.
TEST_F(ProgramTest, CtrlCIsAKey) {
  struct Case {
    Program program;
    Key next;           // a key whose effect shows on the screen
    const char* shown;  // what it shows
    std::string quit;   // the keys that end the program
  };
  const Case cases[] = {
      {kJevo, Key::Enter, "Select Files", "\x1bx"},
      {kJvcfg, Key::Down, "Edit JV Config", "\x1b"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.program.name);
    auto t = Start(c.program);
    ASSERT_TRUE(t->waitForText(c.program.ready)) << t->dump();
    t->sendCtrl('c');
    t->sendKey(c.next);
    ASSERT_TRUE(t->waitUntil([&] {
      return t->rowText(25).find(c.program.ready) == std::string::npos;
    })) << t->dump();
    EXPECT_TRUE(t->running());
    t->send(c.quit);
    EXPECT_EQ(t->waitForExit(), 0) << t->dump();
  }
}

// --- A run-time error while the screen is up ------------------------------------

// JVCFG reads the defaults file after its welcome notice is on the screen: a
// file shorter than its record ends it with run-time error 100.
TEST_F(ProgramTest, RunTimeErrorReportRestoresTheTerminal) {
  std::ofstream(path("JVCFG.dta"), std::ios::trunc) << std::string(500, 'x');
  auto t = StartInShell(kJvcfg);
  ASSERT_TRUE(t->waitForText("ended 100")) << t->dump();
  EXPECT_TRUE(t->waitForText("Runtime error 100")) << t->dump();
  EXPECT_EQ(t->waitForExit(), 0);
  EXPECT_TRUE(TerminalRestored(*t));
  EXPECT_TRUE(ColoursReset(*t, "ended 100"));
}

// JEVO reloads the default archive configuration when the user leaves its
// file dialog; the file has been cut short meanwhile.
TEST_F(ProgramTest, RunTimeErrorInTheShellRestoresTheTerminal) {
  auto t = StartInShell(kJevo);
  ASSERT_TRUE(t->waitForText(kJevo.ready)) << t->dump();
  std::ofstream(path("ZIP.ZFG"), std::ios::trunc) << std::string(500, 'x');
  t->sendKey(Key::Enter);  // the JEvo menu
  ASSERT_TRUE(t->waitForText("Change Default")) << t->dump();
  t->sendKey(Key::Down);
  t->sendKey(Key::Down);
  t->sendKey(Key::Enter);
  ASSERT_TRUE(t->waitForText("Select JV Config")) << t->dump();
  t->sendKey(Key::Esc);
  ASSERT_TRUE(t->waitForText("ended 100")) << t->dump();
  EXPECT_TRUE(t->waitForText("Runtime error 100")) << t->dump();
  EXPECT_EQ(t->waitForExit(), 0);
  EXPECT_TRUE(TerminalRestored(*t));
  EXPECT_TRUE(ColoursReset(*t, "ended 100"));
}

// --- Job control ------------------------------------------------------------------

// Stopped from an interactive shell and brought back with fg: the screen is
// drawn again whole and the keys are read raw again.
TEST_F(ProgramTest, StopAndContinueRepaintsTheScreen) {
  struct Case {
    Program program;
    const char* top;  // row 1 of the first screen
    std::string quit;
  };
  const Case cases[] = {
      {kJevo, " JEvo  UnJEvo  Setup  Accesories", "\x1bx"},
      {kJvcfg, "JEVO Configuration Menu", "\x1b"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.program.name);
    Terminal t({"/bin/bash", "--norc", "--noprofile", "-i"},
               Options{.cwd = dir().string(), .extraEnv = {"PS1=$ "}});
    ASSERT_TRUE(t.waitForText("$ ")) << t.dump();
    t.send(std::string("'") + c.program.path + "'\r");
    ASSERT_TRUE(t.waitForText(c.program.ready)) << t.dump();
    const pid_t pid = StartedProgram(t);
    ASSERT_GT(pid, 0);

    ASSERT_EQ(::kill(pid, SIGTSTP), 0);
    ASSERT_TRUE(t.waitForText("Stopped")) << t.dump();
    EXPECT_FALSE(t.altScreen());
    EXPECT_TRUE(t.cursorVisible());
    EXPECT_FALSE(t.mouseReporting());

    t.send("fg\r");
    ASSERT_TRUE(t.waitForTextAt(25, 1, c.program.ready)) << t.dump();
    EXPECT_TRUE(t.waitForTextAt(1, 1, c.top)) << t.dump();
    EXPECT_TRUE(t.waitUntil([&] { return t.mouseReporting(); })) << t.dump();
    EXPECT_EQ(t.charAt(24, 80), U'▒') << t.dump();
    t.send(c.quit);
    ASSERT_TRUE(t.waitUntil([&] { return !Alive(pid); })) << t.dump();
    t.send("exit\r");
    EXPECT_EQ(t.waitForExit(), 0) << t.dump();
  }
}

// --- Terminal size ----------------------------------------------------------------

// Made too small, the terminal shows why the screen is gone; made large
// enough again, the screen is drawn again whole, and keys typed meanwhile
// are acted on.
// Below 80 x 23 a notice says what is needed and which keys quit; keys
// typed at it are dropped, not acted on once the terminal grows; at and
// above it the programs draw at the terminal's size, the bar across the
// width and the help line on the last row.
TEST_F(ProgramTest, TooSmallATerminalShowsANoticeUntilItGrows) {
  for (const Program& program : kPrograms) {
    SCOPED_TRACE(program.name);
    auto t = Start(program);
    ASSERT_TRUE(t->waitForText(program.ready)) << t->dump();

    t->resize(20, 60);
    ASSERT_TRUE(t->waitForText("needs a terminal of at least 80 x 23")) << t->dump();
    EXPECT_TRUE(t->waitForText("this one has 60 x 20")) << t->dump();
    EXPECT_TRUE(t->waitForText("Esc, Ctrl-C or Alt-X to quit")) << t->dump();
    // Broken at blanks: "80 x 23" stays on one line.
    EXPECT_NE(t->rowText(1).find("at least 80 x 23"), std::string::npos) << t->dump();

    t->resize(24, 79);
    ASSERT_TRUE(t->waitForText("79 x 24. Make it larger")) << t->dump();
    // Enter would choose the highlighted entry once the notice went. The
    // keys are read (and dropped) before the terminal grows.
    t->sendKey(Key::Enter);
    t->send("a");
    ASSERT_TRUE(t->settle()) << t->dump();

    t->resize(30, 100);
    ASSERT_TRUE(t->waitForTextAt(30, 1, program.ready)) << t->dump();
    EXPECT_EQ(t->screenText().find("needs a terminal"), std::string::npos) << t->dump();
    EXPECT_EQ(t->charAt(24, 80), U'▒') << t->dump();
    EXPECT_EQ(t->attrAt(30, 100), t->attrAt(30, 1)) << "the help line spans the width";
    EXPECT_EQ(t->rowText(25).find(program.ready), std::string::npos) << t->dump();

    t->resize(25, 80);
    ASSERT_TRUE(t->waitForTextAt(25, 1, program.ready)) << t->dump();
    EXPECT_EQ(t->charAt(24, 1), U'▒') << t->dump();
    t->resize(24, 80);
    ASSERT_TRUE(t->waitForTextAt(24, 1, program.ready)) << t->dump();
    t->resize(23, 80);
    ASSERT_TRUE(t->waitForTextAt(23, 1, program.ready)) << t->dump();
    EXPECT_TRUE(t->running());
    EXPECT_EQ(t->screenText().find("Select Files"), std::string::npos)
        << "a key typed at the notice was acted on\n"
        << t->dump();
  }
}

TEST_F(ProgramTest, EachKeyThatTheNoticeNamesQuits) {
  const std::function<void(Terminal&)> quits[] = {
      [](Terminal& t) { t.sendKey(Key::Esc); },
      [](Terminal& t) { t.sendCtrl('c'); },
      [](Terminal& t) { t.sendAlt('x'); },
  };
  for (const Program& program : kPrograms)
    for (const auto& quit : quits) {
      SCOPED_TRACE(program.name);
      auto t = Start(program, {.cols = 60, .rows = 20});
      ASSERT_TRUE(t->waitForText("to quit")) << t->dump();
      quit(*t);
      EXPECT_EQ(t->waitForExit(), 0) << t->dump();
      EXPECT_FALSE(t->altScreen());
    }
}

// --- Windowed runs ------------------------------------------------------------------

// The report of a tool that Ctrl-C ended, which Enter closes.
testing::AssertionResult InterruptReported(Terminal& t, const std::string& tool) {
  if (!t.waitForText(tool + " WAS STOPPED BY SIGNAL 2"))
    return testing::AssertionFailure() << t.dump();
  t.sendKey(Key::Enter);
  return testing::AssertionSuccess();
}

// Back on the selection screen with the run's box gone, JEVO waiting for a
// key.
bool RunEnded(Terminal& t, const std::string& title) {
  return t.waitUntil([&] {
    return t.screenText().find(title) == std::string::npos &&
           t.rowText(25).find("F2:SELECT Marked Files") != std::string::npos && t.idle();
  });
}

TEST_F(ProgramTest, AWindowedChildThatNeverEndsStopsOnCtrlC) {
  auto t = Start(kJevo);
  StartArchiveRun(*t, path("JVCFG.dta"));
  ASSERT_TRUE(t->waitForText("═FOREVER═")) << t->dump();
  ASSERT_TRUE(t->waitForText("started")) << t->dump();
  const pid_t child = std::stoi(
      std::string(std::istreambuf_iterator<char>(std::ifstream(path("forever.pid")).rdbuf()), {}));

  t->sendCtrl('c');
  ASSERT_TRUE(InterruptReported(*t, "FOREVER"));
  ASSERT_TRUE(RunEnded(*t, "═FOREVER═")) << t->dump();
  EXPECT_TRUE(t->waitUntil([&] { return !Alive(child); }));
  t->sendKey(Key::Esc);
  t->sendAlt('x');
  EXPECT_EQ(t->waitForExit(), 0) << t->dump();
}

// A silent child leaves the program waiting on its output: a resize must
// still be seen, the notice shown and the run drawn again after.
TEST_F(ProgramTest, AResizeDuringAWindowedRunIsShown) {
  auto t = Start(kJevo);
  StartArchiveRun(*t, path("JVCFG.dta"));
  ASSERT_TRUE(t->waitForText("started")) << t->dump();

  t->resize(20, 60);
  ASSERT_TRUE(t->waitForText("needs a terminal of at least 80 x 23")) << t->dump();
  t->resize(25, 80);
  ASSERT_TRUE(t->waitForText("═FOREVER═")) << t->dump();
  EXPECT_TRUE(t->waitForTextAt(6, 3, "started")) << t->dump();

  t->sendCtrl('c');
  ASSERT_TRUE(InterruptReported(*t, "FOREVER"));
  ASSERT_TRUE(RunEnded(*t, "═FOREVER═")) << t->dump();
}

// The signals a process ignores, from /proc: the mask of SigIgn.
uint64_t IgnoredSignals(pid_t pid) {
  std::ifstream status("/proc/" + std::to_string(pid) + "/status");
  for (std::string line; std::getline(status, line);)
    if (line.starts_with("SigIgn:")) return std::stoull(line.substr(7), nullptr, 16);
  return 0;
}

// A stop asked for while the screen is being drawn is never lost: the
// program does not set the stop signal aside, even for the moment of a
// screen update, and stops on it while its run window floods.
TEST_F(ProgramTest, AStopWhileTheScreenIsDrawnIsNeverLost) {
  UseArchiver("flood");
  Terminal t({"/bin/bash", "--norc", "--noprofile", "-i"},
             Options{.cwd = dir().string(), .extraEnv = {"PS1=$ "}});
  ASSERT_TRUE(t.waitForText("$ ")) << t.dump();
  t.send(std::string("'") + kJevo.path + "'\r");
  StartArchiveRun(t, path("JVCFG.dta"));
  ASSERT_TRUE(t.waitUntil([&] { return t.textAt(10, 3, 5) == "flood"; })) << t.dump();
  const pid_t pid = StartedProgram(t);
  ASSERT_GT(pid, 0);
  const uint64_t stopBit = uint64_t(1) << (SIGTSTP - 1);
  for (int look = 0; look < 20000; ++look)
    ASSERT_EQ(IgnoredSignals(pid) & stopBit, 0u) << "at look " << look;

  ASSERT_EQ(::kill(pid, SIGTSTP), 0);
  ASSERT_TRUE(t.waitForText("Stopped")) << t.dump();
  t.send("fg\r");
  ASSERT_TRUE(t.waitUntil([&] { return t.textAt(10, 3, 5) == "flood"; })) << t.dump();
  t.sendCtrl('c');
  ASSERT_TRUE(InterruptReported(t, "FLOOD"));
  ASSERT_TRUE(RunEnded(t, "═FLOOD═")) << t.dump();
  t.sendKey(Key::Esc);
  t.sendAlt('x');
  ASSERT_TRUE(t.waitUntil([&] { return !Alive(pid); })) << t.dump();
  t.send("exit\r");
  EXPECT_EQ(t.waitForExit(), 0) << t.dump();
}

// The run window grows and shrinks with the terminal while the tool runs,
// and the tool's terminal takes the window's size, which it is told of.
TEST_F(ProgramTest, ARunningToolsTerminalTakesItsWindowsSize) {
  Script("sizes", "trap 'stty size' WINCH; stty size; echo started; while :; do sleep 0.05; done");
  UseArchiver("sizes");
  auto t = Start(kJevo);
  StartArchiveRun(*t, path("JVCFG.dta"));
  ASSERT_TRUE(t->waitForTextAt(6, 3, "5 76")) << t->dump();
  ASSERT_TRUE(t->waitForTextAt(7, 3, "started")) << t->dump();

  // The window of rows 6 to 10 and columns 3 to 78 takes the extra rows
  // and columns: rows 6 to 28, columns 3 to 130.
  t->resize(43, 132);
  ASSERT_TRUE(t->waitForTextAt(8, 3, "23 128")) << t->dump();
  EXPECT_EQ(t->textAt(6, 3, 4), "5 76") << t->dump();
  t->resize(25, 80);
  ASSERT_TRUE(t->waitForTextAt(9, 3, "5 76")) << t->dump();
  EXPECT_EQ(t->textAt(8, 3, 6), "23 128") << t->dump();

  t->sendCtrl('c');
  ASSERT_TRUE(InterruptReported(*t, "SIZES"));
  ASSERT_TRUE(RunEnded(*t, "═SIZES═")) << t->dump();
}

TEST_F(ProgramTest, AWindowedChildThatFloodsItsWindowStillTakesKeys) {
  UseArchiver("flood");
  auto t = Start(kJevo);
  StartArchiveRun(*t, path("JVCFG.dta"));
  ASSERT_TRUE(t->waitForText("═FLOOD═")) << t->dump();
  // Its lines fill the run window, rows 6 to 10.
  ASSERT_TRUE(t->waitUntil([&] {
    for (int row = 6; row <= 10; ++row)
      if (t->textAt(row, 3, 5) != "flood") return false;
    return true;
  })) << t->dump();

  t->sendCtrl('c');
  ASSERT_TRUE(InterruptReported(*t, "FLOOD"));
  ASSERT_TRUE(RunEnded(*t, "═FLOOD═")) << t->dump();
  t->sendKey(Key::Esc);
  t->sendAlt('x');
  EXPECT_EQ(t->waitForExit(), 0) << t->dump();
}

}  // namespace
}  // namespace e2e
