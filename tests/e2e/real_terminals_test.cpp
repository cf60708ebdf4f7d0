// The programs in the terminals users have, beyond the plain emulator of the
// other suites: inside GNU screen, without an alternate screen, with their
// output redirected, and on terminals they cannot use.

#include <gtest/gtest.h>
#include <signal.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <ostream>
#include <string>

#include "tests/e2e/program_fixture.h"
#include "tests/e2e/terminal.h"

namespace e2e {
namespace {

// --- Multiplexers ----------------------------------------------------------

// GNU screen and tmux, alone and one inside the other, as a user starts
// them: default settings, sessions of their own (SCREENDIR, TMUX_TMPDIR in
// the test's directory), the outer tmux not nested in one the tests may run
// in.
struct Nesting {
  const char* name;
  std::vector<std::string> multiplexers;  // outside in
};

std::ostream& operator<<(std::ostream& out, const Nesting& n) {
  return out << n.name;
}

class InMultiplexers : public ProgramTest, public testing::WithParamInterface<Nesting> {
 protected:
  void SetUp() override {
    ProgramTest::SetUp();
    fs::create_directory(path("screens"));
    fs::permissions(path("screens"), fs::perms::owner_all);
    std::ofstream(path("screenrc")) << "startup_message off\n";
  }
  void TearDown() override {
    // The multiplexers' servers leave the terminal's process group: one
    // that outlived a failed test is ended through its own session.
    [[maybe_unused]] int ended =
        std::system(("TMUX_TMPDIR='" + path("") + "' tmux -L e2e kill-server 2>/dev/null").c_str());
    ended = std::system(
        ("SCREENDIR='" + path("screens") + "' screen -S e2e -X quit >/dev/null 2>&1").c_str());
    ProgramTest::TearDown();
  }
  std::vector<std::string> Multiplexer(const std::string& name) {
    if (name == "screen") return {"screen", "-q", "-c", path("screenrc"), "-S", "e2e"};
    return {"tmux", "-L", "e2e", "-f", "/dev/null", "new-session"};
  }
  std::unique_ptr<Terminal> StartNested(const Program& program) {
    std::vector<std::string> argv = {"env", "-u", "TMUX", "-u", "STY"};
    for (const std::string& name : GetParam().multiplexers) {
      const std::vector<std::string> words = Multiplexer(name);
      argv.insert(argv.end(), words.begin(), words.end());
    }
    argv.push_back(program.path);
    return std::make_unique<Terminal>(
        argv, Options{.cwd = dir().string(),
                      .extraEnv = {"SCREENDIR=" + path("screens"), "TMUX_TMPDIR=" + path("")}});
  }
  // The JEvo sub-menu of JEVO's bar is open.
  static bool SubMenuOpen(Terminal& t) {
    return t.screenText().find("Select Files") != std::string::npos;
  }
};

// screen holds a lone Esc back while the program asks for mouse reports, so
// without care Esc acts only with the next key, and then as Alt with it.
// The program asks the terminal what it is, since screen inside tmux
// inherits TMUX and tmux inside screen STY.
TEST_P(InMultiplexers, EscClosesASubMenuAtOnce) {
  auto t = StartNested(kJevo);
  ASSERT_TRUE(t->waitForText(kJevo.ready)) << t->dump();
  t->sendKey(Key::Enter);
  ASSERT_TRUE(t->waitUntil([&] { return SubMenuOpen(*t); })) << t->dump();

  t->sendKey(Key::Esc);
  ASSERT_TRUE(t->waitUntil([&] { return !SubMenuOpen(*t); })) << t->dump();

  // "x" a moment after an Esc is a letter, not Alt-X: JEVO goes on.
  t->send("x");
  t->sendKey(Key::Enter);
  ASSERT_TRUE(t->waitUntil([&] { return SubMenuOpen(*t); })) << t->dump();

  // JEVO ends, and the multiplexers with it.
  t->sendAlt('x');
  EXPECT_GE(t->waitForExit(), 0) << t->dump();
}

INSTANTIATE_TEST_SUITE_P(Nestings, InMultiplexers,
                         testing::Values(Nesting{"Screen", {"screen"}}, Nesting{"Tmux", {"tmux"}},
                                         Nesting{"ScreenInsideTmux", {"tmux", "screen"}},
                                         Nesting{"TmuxInsideScreen", {"screen", "tmux"}}),
                         [](const testing::TestParamInfo<Nesting>& info) {
                           return std::string(info.param.name);
                         });

// --- Screens drawn whole ---------------------------------------------------

// The screen as characters and attributes, to tell one moment from another.
std::string Picture(const Terminal& t) {
  std::string picture;
  for (int row = 1; row <= t.rows(); ++row) {
    picture += t.rowText(row) + "\n";
    for (int col = 1; col <= t.cols(); ++col) picture += std::to_string(t.attrAt(row, col)) + " ";
    picture += "\n";
  }
  return picture;
}

// Bursts of keys, and of mouse reports valid and not, arrive while the
// selection list repaints. Once the burst's last key shows, every row is
// drawn whole: the terminal shows what a repaint of every cell (which
// SIGWINCH makes) shows.
TEST_F(ProgramTest, BurstsOfInputLeaveNoRowHalfDrawn) {
  for (int i = 0; i < 300; ++i) std::ofstream(path("file" + std::to_string(1000 + i))) << "x";
  std::ofstream(path("zzz-last")) << "x";
  auto t = Start(kJevo);
  ASSERT_TRUE(t->waitForText(kJevo.ready)) << t->dump();
  t->sendKey(Key::Enter);
  t->sendKey(Key::Enter);
  ASSERT_TRUE(t->waitForTextAt(25, 1, " F2:SELECT Marked Files")) << t->dump();

  const auto repeated = [](std::string_view bytes, int times) {
    std::string out;
    for (int i = 0; i < times; ++i) out += bytes;
    return out;
  };
  const std::string keys =
      repeated(std::string(KeyBytes(Key::PgDn)) + std::string(KeyBytes(Key::Down)), 80) +
      repeated(KeyBytes(Key::PgUp), 30);
  const std::string wheel = repeated("\x1b[<65;10;8M\x1b[<64;50;8M\x1b[<65;12;9M", 100);
  const std::string malformed =
      repeated("\x1b[<65;10M\x1b[<64;99999999999999;3M\x1b[<0;0;0M\x1b[<;;M\x1b[M!!!", 60);
  const struct {
    const char* what;
    std::string bytes;
  } bursts[] = {{"keys", keys}, {"wheel steps", wheel}, {"malformed reports", malformed}};

  bool marked = false;
  // Mouse motion, which the program reads and drops: arriving while a
  // frame is drawn, nothing follows it that would draw again.
  const std::string dropped = repeated("\x1b[<35;10;10M", 200);
  // The name typed and Space: that entry's mark changes; once it shows and
  // JEVO waits for the next key, every key before it was handled and drawn.
  // The entry is looked for in sight, marked or not: at Home it scrolls out
  // of sight, and on a loaded machine JEVO may wait there for the rest of
  // the keys, still on their way. The screen is read after idle() took in
  // the last output.
  const auto toggleLastMark = [&](std::string before) {
    t->send(before + std::string(KeyBytes(Key::Home)) + "zzz " + dropped);
    marked = !marked;
    const std::string entry = marked ? "<zzz-last>" : " zzz-last ";
    return t->waitUntil(
        [&] { return t->idle() && t->screenText().find(entry) != std::string::npos; });
  };
  for (const auto& burst : bursts) {
    SCOPED_TRACE(burst.what);
    ASSERT_TRUE(toggleLastMark(burst.bytes)) << t->dump();
    const std::string drawn = Picture(*t);

    ASSERT_EQ(::kill(t->pid(), SIGWINCH), 0);
    ASSERT_TRUE(t->waitUntil([&] { return t->idle(); })) << t->dump();
    EXPECT_EQ(Picture(*t), drawn) << t->dump();
  }
  t->sendKey(Key::Esc);
  t->sendAlt('x');
  EXPECT_EQ(t->waitForExit(), 0) << t->dump();
}

// --- Resizes the program is not told of ------------------------------------

// A command on the whole screen types a line; what is left of JEVO's
// screen once it is back is looked at.
void RunACommandThatReadsALine(Terminal& t) {
  t.send("ad");  // Accesories, Dos Command
  ASSERT_TRUE(t.waitForText("Dos Cmd:")) << t.dump();
  t.send("echo started$((6 * 7)); read x\r");
  ASSERT_TRUE(t.waitForText("started42")) << t.dump();
}

void EndTheCommand(Terminal& t) {
  t.send("\r");
  ASSERT_TRUE(t.waitForText("Press Any Key to Continue")) << t.dump();
  t.send(" ");
  ASSERT_TRUE(t.waitForTextAt(t.rows(), 1, "Submit Single Dos Command")) << t.dump();
}

// SIGWINCH goes to the command, which has the terminal: JEVO finds the new
// size when it takes the terminal back, and its bar and help line span it.
TEST_F(ProgramTest, AResizeWhileACommandHasTheTerminalIsFollowedAfterIt) {
  auto t = Start(kJevo);
  ASSERT_TRUE(t->waitForText(kJevo.ready)) << t->dump();
  RunACommandThatReadsALine(*t);
  t->resize(30, 100);
  EndTheCommand(*t);
  ASSERT_TRUE(t->settle()) << t->dump();
  for (int row : {1, 30})
    EXPECT_EQ(t->attrAt(row, 100), t->attrAt(row, 1)) << "row " << row << "\n" << t->dump();
  t->sendKey(Key::Esc);
  t->sendAlt('x');
  EXPECT_EQ(t->waitForExit(), 0) << t->dump();
}

// Started outside the terminal's session, the program is never sent
// SIGWINCH, and still follows the terminal's size.
TEST_F(ProgramTest, OutsideTheTerminalsSessionResizesAreFollowed) {
  for (const Program& program : kPrograms) {
    SCOPED_TRACE(program.name);
    Terminal t({"/bin/sh", "-c", R"(setsid -w "$0"; echo "ended $?")", program.path},
               Options{.cwd = dir().string()});
    ASSERT_TRUE(t.waitForTextAt(25, 1, program.ready)) << t.dump();
    t.resize(30, 100);
    ASSERT_TRUE(t.waitForTextAt(30, 1, program.ready)) << t.dump();
    t.resize(24, 80);
    ASSERT_TRUE(t.waitForTextAt(24, 1, program.ready)) << t.dump();
    t.send(program.path == kJevo.path ? "\x1bx" : "\x1b");
    ASSERT_TRUE(t.waitForText("ended 0")) << t.dump();
  }
}

// --- How the terminal is left --------------------------------------------------

// The Linux console has no alternate screen: what the program showed would
// stay under the shell's prompt unless the program clears it, at a signal
// as at a normal end.
TEST_F(ProgramTest, ASignalLeavesAClearedScreenWithoutAnAlternateScreen) {
  for (const Program& program : kPrograms) {
    SCOPED_TRACE(program.name);
    Terminal t({"/bin/sh", "-c", R"("$0"; echo "ended $?")", program.path},
               Options{.cwd = dir().string(), .term = "linux"});
    ASSERT_TRUE(t.waitForText(program.ready)) << t.dump();
    const pid_t pid = StartedProgram(t);
    ASSERT_GT(pid, 0);
    ASSERT_EQ(::kill(pid, SIGTERM), 0);
    ASSERT_TRUE(t.waitForText("ended 143")) << t.dump();
    EXPECT_FALSE(t.altScreen());
    EXPECT_EQ(t.screenText().find(program.ready), std::string::npos) << t.dump();
    EXPECT_EQ(t.screenText().find("▒"), std::string::npos) << t.dump();
    EXPECT_TRUE(t.cursorVisible());
    EXPECT_EQ(t.waitForExit(), 0) << t.dump();
  }
}

// --- Redirected output and unusable terminals -------------------------------

// Output sent into a pipe: the screen still goes to the terminal, at its
// size and in raw mode, so Alt-X is a key and the program's end is normal.
TEST_F(ProgramTest, WithOutputRedirectedTheScreenGoesToTheTerminal) {
  for (const Program& program : kPrograms) {
    SCOPED_TRACE(program.name);
    Terminal t({"/bin/sh", "-c", R"("$0" 2>&1 | cat; echo "ended $?")", program.path},
               Options{.rows = 24, .cwd = dir().string()});
    ASSERT_TRUE(t.waitForTextAt(24, 1, program.ready)) << t.dump();
    // JEVO quits on Alt-X, JVCFG's menu on Esc.
    if (std::string(program.name) == kJevo.name) {
      t.sendAlt('x');
    } else {
      t.sendKey(Key::Esc);
    }
    ASSERT_TRUE(t.waitForText("ended 0")) << t.dump();
    EXPECT_EQ(t.screenText().find("^["), std::string::npos) << "keys echoed\n" << t.dump();
  }
}

// Output sent to a file: the line a command on the whole screen shows first
// goes to the terminal, where the user looks, and not into the file.
TEST_F(ProgramTest, WithOutputInAFileTheStopLineOfACommandIsOnTheScreen) {
  Terminal t({"/bin/sh", "-c", R"("$0" >out.txt; echo "ended $?")", kJevo.path},
             Options{.cwd = dir().string()});
  ASSERT_TRUE(t.waitForText(kJevo.ready)) << t.dump();
  RunACommandThatReadsALine(t);
  EXPECT_TRUE(t.waitForTextAt(1, 1, " Ctrl-\\: Stop the Tool")) << t.dump();
  EndTheCommand(t);
  t.sendKey(Key::Esc);
  t.sendAlt('x');
  ASSERT_TRUE(t.waitForText("ended 0")) << t.dump();
  std::ifstream out(path("out.txt"));
  const std::string written((std::istreambuf_iterator<char>(out)), {});
  EXPECT_EQ(written.find("Stop the Tool"), std::string::npos) << written;
}

// A stack below what the terminal library needs to read a terminal's
// description is refused in one sentence, before the screen is touched.
TEST_F(ProgramTest, WithTooSmallAStackTheProgramsSaySoAndEnd) {
  for (const Program& program : kPrograms) {
    SCOPED_TRACE(program.name);
    Terminal t({"/bin/sh", "-c", R"(ulimit -s 96; "$0"; echo "ended $?")", program.path},
               Options{.cwd = dir().string()});
    ASSERT_TRUE(t.waitForText("ended 1")) << t.dump();
    EXPECT_NE(t.screenText().find("the stack limit is 96 KiB, and it needs at least 256 KiB"),
              std::string::npos)
        << t.dump();
    EXPECT_EQ(t.screenText().find(program.ready), std::string::npos) << t.dump();
  }
}

TEST_F(ProgramTest, WithoutATerminalToUseTheProgramsSaySoAndEnd) {
  struct Case {
    const char* what;
    std::string command;  // the program is "$0"
    std::string term;
    const char* said;
  };
  const Case cases[] = {
      {"input from a file", R"("$0" </dev/null)", "xterm-256color",
       "standard input is not a terminal"},
      {"a terminal that cannot place the cursor", R"("$0")", "dumb", "cannot place the cursor"},
      {"an unknown terminal", R"("$0")", "no-such-terminal", "cannot use this terminal"},
  };
  for (const Program& program : kPrograms)
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(program.name) + ", " + c.what);
      Terminal t({"/bin/sh", "-c", c.command + R"(; echo "ended $?")", program.path},
                 Options{.cwd = dir().string(), .term = c.term});
      ASSERT_TRUE(t.waitForText("ended 1")) << t.dump();
      EXPECT_NE(t.screenText().find(c.said), std::string::npos) << t.dump();
      EXPECT_EQ(t.screenText().find(program.ready), std::string::npos) << t.dump();
    }
}

}  // namespace
}  // namespace e2e
