// The harness itself, proved on the shell and on tty_probe, which need
// nothing of ours.

#include "tests/e2e/terminal.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>

#include "tests/test_name.h"

namespace e2e {
namespace {

namespace fs = std::filesystem;

// The script is passed as one argument to sh -c, so quotes, variables and redirections in it are
// read by the shell alone.
std::vector<std::string> Shell(std::string script) {
  return {"/bin/sh", "-c", std::move(script)};
}

// Splits at runs of white space, so the blanks that pad a screen row give no empty words; a blank
// row gives an empty list.
std::vector<std::string> Words(const std::string& text) {
  std::istringstream in(text);
  std::vector<std::string> words;
  for (std::string w; in >> w;) words.push_back(w);
  return words;
}

// The count includes the descriptor that the directory iteration itself holds open, so it only
// means something when compared with another count taken the same way.
int OpenDescriptors() {
  int count = 0;
  for ([[maybe_unused]] const auto& entry : fs::directory_iterator("/proc/self/fd")) ++count;
  return count;
}

// True once the process is gone or a zombie (it is no longer our child, so
// whoever adopted it reaps it).
bool WaitUntilDead(pid_t pid, Millis timeout = 10s) {
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  for (;;) {
    // Opened afresh in each round to read the current state. Once the process has been reaped the
    // file cannot be opened, getline fails, and that counts as dead.
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string line;
    if (!std::getline(stat, line)) return true;
    // The command name stands in parentheses and may itself hold blanks or parentheses, so the
    // state letter is found from the last ')'. In "12 (sh) Z 1" that is at index 6 and the state
    // at index 8.
    const auto close = line.rfind(')');
    if (close != std::string::npos && line.size() > close + 2 && line[close + 2] == 'Z')
      return true;
    // Checked after the state, so the process is looked at least once even with a timeout of zero.
    if (std::chrono::steady_clock::now() >= deadline) return false;
    usleep(10'000);
  }
}

class TempDir {
 public:
  TempDir() {
    // mkdtemp writes the chosen name over the X's, so it needs a writable string of our own. The
    // path is made canonical so that it can be compared with the directory a program reports for
    // itself, even if the temporary directory is reached through a symbolic link.
    std::string pattern = (fs::temp_directory_path() / "e2e-XXXXXX").string();
    path_ = fs::canonical(mkdtemp(pattern.data()));
  }
  ~TempDir() { fs::remove_all(path_); }
  const fs::path& path() const { return path_; }

 private:
  fs::path path_;
};

// --- What the program drew --------------------------------------------------

TEST(TerminalScreen, ShowsTextInColourAndPassesTypedInput) {
  // Each read holds the program still while the screen is examined. SGR 33 and 44 select
  // foreground 3 and background 4.
  Terminal t(Shell(R"(printf '\033[33;44mHI\033[0m'; read x; echo "got:$x"; read y)"));
  ASSERT_TRUE(t.waitForTextAt(1, 1, "HI")) << t.dump();
  for (int col : {1, 2}) {
    EXPECT_EQ(t.fgIndex(1, col), 3) << "column " << col;
    EXPECT_EQ(t.bgIndex(1, col), 4) << "column " << col;
  }
  EXPECT_EQ(t.fgIndex(1, 3), kDefaultColour);
  EXPECT_EQ(t.bgIndex(1, 3), kDefaultColour);

  t.send("hello");
  t.sendKey(Key::Enter);
  ASSERT_TRUE(t.waitForTextAt(2, 1, "got:hello")) << t.dump();
  // The typed "hello" is the terminal's echo, which lands right after HI on row 1. The 18
  // characters are 7 for the first row, 9 for the second and a newline after each.
  EXPECT_EQ(t.screenText().substr(0, 18), "HIhello\ngot:hello\n");
}

TEST(TerminalScreen, ReadsBoxLinesAndWideCharacters) {
  Terminal t(Shell("printf '╒═╕中x\\n'; read x"));
  // The cursor reaches row 2 only through the final newline, so by then the whole first row has
  // been drawn.
  ASSERT_TRUE(t.waitUntil([&] { return t.cursorRow() == 2; })) << t.dump();
  EXPECT_EQ(t.charAt(1, 1), U'╒');
  EXPECT_EQ(t.charAt(1, 2), U'═');
  EXPECT_EQ(t.charAt(1, 3), U'╕');
  EXPECT_EQ(t.charAt(1, 4), U'中');
  // A wide character fills two cells: the first carries the text with width 2, the second is a
  // continuation of width 0, and so x lands in column 6.
  EXPECT_EQ(t.cell(1, 4).width, 2);
  EXPECT_EQ(t.cell(1, 5).width, 0);
  EXPECT_EQ(t.charAt(1, 6), U'x');
  EXPECT_EQ(t.textAt(1, 1, 3), "╒═╕");
  // The text takes 3 + 2 + 1 = 6 columns, which leaves 74 blanks to fill the 80; rowText keeps
  // them.
  EXPECT_EQ(t.rowText(1), "╒═╕中x" + std::string(74, ' '));
  EXPECT_TRUE(t.waitForTextAt(1, 4, "中x"));
  EXPECT_EQ(t.cursorCol(), 1);
}

TEST(TerminalScreen, TracksScreenModesCursorBellAndTitle) {
  Terminal t(
      Shell("printf NORMAL; read x; "
            R"(printf '\033[?1049h\033[?25l\033]2;Demo\007ALT'; read x; )"
            R"(printf '\033[?25h\033[?1049l\a'; read x)"));
  ASSERT_TRUE(t.waitForText("NORMAL")) << t.dump();
  EXPECT_FALSE(t.altScreen());
  EXPECT_TRUE(t.cursorVisible());

  t.sendKey(Key::Enter);
  ASSERT_TRUE(t.waitForText("ALT")) << t.dump();
  EXPECT_TRUE(t.altScreen());
  EXPECT_FALSE(t.cursorVisible());
  EXPECT_EQ(t.title(), "Demo");
  // The alternate screen has its own contents, so the text of the normal one must be out of sight
  // until the program switches back.
  EXPECT_EQ(t.screenText().find("NORMAL"), std::string::npos);

  t.sendKey(Key::Enter);
  // The bell is the last byte of that output, so once it is counted the mode changes before it
  // have taken effect. The count is 1 and not 2 because the BEL that ended the title sequence does
  // not ring.
  ASSERT_TRUE(t.waitUntil([&] { return t.bellCount() == 1; })) << t.dump();
  EXPECT_FALSE(t.altScreen());
  EXPECT_TRUE(t.cursorVisible());
  EXPECT_TRUE(t.waitForTextAt(1, 1, "NORMAL")) << t.dump();
}

TEST(TerminalScreen, PositionsOutsideTheScreenThrow) {
  Terminal t(Shell("read x"), Options{.cols = 40, .rows = 10});
  // Positions are row first and count from 1, so the bottom right corner is (10, 40) itself and 0
  // is already outside.
  EXPECT_NO_THROW(t.cell(10, 40));
  EXPECT_THROW(t.cell(0, 1), std::out_of_range);
  EXPECT_THROW(t.cell(11, 1), std::out_of_range);
  EXPECT_THROW(t.charAt(1, 41), std::out_of_range);
  EXPECT_THROW(t.waitForTextAt(1, 0, "x"), std::out_of_range);
}

// --- Colours ----------------------------------------------------------------

struct ColourCase {
  const char* sgr;  // the parameters of one SGR sequence
  bool boldIsBright;
  // Expected palette indexes as shown, after bold and reverse have been applied, or one of the
  // constants for default and RGB colours.
  int fg, bg;
  bool bold = false, reverse = false;
};

// Lets a failing case be reported by its sequence instead of as raw bytes.
std::ostream& operator<<(std::ostream& out, const ColourCase& c) {
  return out << "ESC[" << c.sgr << "m" << (c.boldIsBright ? " bold-as-bright" : "");
}

class TerminalColours : public testing::TestWithParam<ColourCase> {};

TEST_P(TerminalColours, CellShowsTheColoursItWasWrittenIn) {
  const ColourCase& c = GetParam();
  // The parameters go in as printf's argument for %s, in double quotes, so that the shell does not
  // take their semicolons for command separators.
  Terminal t(Shell(R"(printf '\033[%smX\033[0mY' ")" + std::string(c.sgr) + "\"; read x"),
             Options{.boldIsBright = c.boldIsBright});
  ASSERT_TRUE(t.waitForTextAt(1, 1, "XY")) << t.dump();
  const Cell x = t.cell(1, 1);
  EXPECT_EQ(x.fg, c.fg);
  EXPECT_EQ(x.bg, c.bg);
  EXPECT_EQ(x.bold, c.bold);
  EXPECT_EQ(x.reverse, c.reverse);
  EXPECT_EQ(t.fgIndex(1, 1), c.fg);
  EXPECT_EQ(t.bgIndex(1, 1), c.bg);
  // Reset after the cell: the next one is in the terminal's own colours.
  EXPECT_EQ(t.fgIndex(1, 2), kDefaultColour);
  EXPECT_EQ(t.bgIndex(1, 2), kDefaultColour);
}

// Reverse video is expected with the colours already swapped: "31;42;7" sets 1 on 2 and is seen as
// 2 on 1, with the flag still set. Bold lifts 34 from 4 to 12 only with boldIsBright, while 94 is
// 12 already and stays there.
INSTANTIATE_TEST_SUITE_P(Sgr, TerminalColours,
                         testing::Values(ColourCase{"33;44", true, 3, 4},
                                         ColourCase{"93;104", true, 11, 12},
                                         ColourCase{"38;5;9;48;5;6", true, 9, 6},
                                         ColourCase{"31;42;7", true, 2, 1, false, true},
                                         ColourCase{"1;34", true, 12, kDefaultColour, true},
                                         ColourCase{"1;34", false, 4, kDefaultColour, true},
                                         ColourCase{"1;94", true, 12, kDefaultColour, true},
                                         ColourCase{"0", true, kDefaultColour, kDefaultColour},
                                         ColourCase{"38;2;10;20;30;47", true, kRgbColour, 7}),
                         [](const testing::TestParamInfo<ColourCase>& info) {
                           // "1;34" occurs twice, once for each bold setting, so the suffix is
                           // needed to keep the test names unique.
                           return test_support::TestName(info.param.sgr) +
                                  (info.param.boldIsBright ? "" : "_BoldNotBright");
                         });

TEST(TerminalAttributes, DosAttributeMapsToAnsiColoursAndBack) {
  struct Case {
    int attr, fg, bg;  // the attribute and the palette indexes it shows as
  };
  // The low four bits are the foreground, the high four the background. CGA and ANSI swap the bits
  // for red and blue: in 0x1E the foreground 14 (binary 1110) becomes 11 (1011) and the background
  // 1 becomes 4.
  const Case cases[] = {{0x1E, 11, 4}, {0x70, 0, 7},  {0x3F, 15, 6}, {0x78, 8, 7},
                        {0x07, 7, 0},  {0x4E, 11, 1}, {0x5D, 13, 5}, {0x29, 12, 2}};
  std::string script = "printf '";
  for (const Case& c : cases)
    script += "\\033[38;5;" + std::to_string(c.fg) + ";48;5;" + std::to_string(c.bg) + "mX";
  // The dot is written after a reset, so it both marks the end of the output and provides a cell
  // in default colours.
  Terminal t(Shell(script + "\\033[0m.'; read x"));
  ASSERT_TRUE(t.waitForTextAt(1, int(std::size(cases)) + 1, ".")) << t.dump();

  for (int i = 0; i < int(std::size(cases)); ++i) {
    const Case& c = cases[i];
    SCOPED_TRACE(testing::Message() << "attribute " << std::hex << c.attr);
    EXPECT_EQ(AnsiFromCga(c.attr & 0x0F), c.fg);
    EXPECT_EQ(AnsiFromCga(c.attr >> 4), c.bg);
    EXPECT_EQ(t.attrAt(1, i + 1), c.attr);
  }
  EXPECT_EQ(t.attrAt(1, int(std::size(cases)) + 1), -1) << "default colours have no attribute";
  // Both mappings must be reversible for all 16 colours, not just for those in the table.
  for (int cga = 0; cga < 16; ++cga) {
    EXPECT_EQ(CgaFromAnsi(AnsiFromCga(cga)), cga);
    EXPECT_EQ(CgaFromPalette(PcPaletteFromCga(cga)), cga);
  }
}

// --- Keys -------------------------------------------------------------------

struct KeyCase {
  const char* name;
  // A function rather than a Key, since some cases go through sendAlt, sendCtrl or send.
  std::function<void(Terminal&)> press;
  const char* bytes;  // as tty_probe prints one read
};

std::ostream& operator<<(std::ostream& out, const KeyCase& c) {
  return out << c.name;
}

// The key is captured by value because the function is called long after this one has returned.
KeyCase Named(const char* name, Key key, const char* bytes) {
  return {name, [key](Terminal& t) { t.sendKey(key); }, bytes};
}

class TerminalKeys : public testing::TestWithParam<KeyCase> {};

// Waiting for the size line makes sure that the probe is up before the key is pressed. The closing
// bracket is part of the expected text, so a sequence split over two reads, or one with extra
// bytes, fails.
TEST_P(TerminalKeys, ProgramReadsTheKeysSequenceInOneRead) {
  Terminal t({TTY_PROBE_PATH});
  ASSERT_TRUE(t.waitForText("size 25x80")) << t.dump();
  GetParam().press(t);
  EXPECT_TRUE(t.waitForTextAt(2, 1, std::string("[") + GetParam().bytes + "]")) << t.dump();
}

// The bytes are in hex: F5 is ESC [ 1 5 ~, and the Ctrl forms add ";5" before the last byte, as in
// ESC [ 5 ; 5 ~ for CtrlPgUp. Alt puts an ESC before the character. The letter's case does not
// matter for Ctrl: 'd' gives 04 and 'C' gives 03.
INSTANTIATE_TEST_SUITE_P(
    Xterm, TerminalKeys,
    testing::Values(Named("Enter", Key::Enter, "0d"), Named("Esc", Key::Esc, "1b"),
                    Named("Tab", Key::Tab, "09"), Named("F1", Key::F1, "1b 4f 50"),
                    Named("F4", Key::F4, "1b 4f 53"), Named("F5", Key::F5, "1b 5b 31 35 7e"),
                    Named("F6", Key::F6, "1b 5b 31 37 7e"), Named("F7", Key::F7, "1b 5b 31 38 7e"),
                    Named("F8", Key::F8, "1b 5b 31 39 7e"), Named("F9", Key::F9, "1b 5b 32 30 7e"),
                    Named("F10", Key::F10, "1b 5b 32 31 7e"), Named("Up", Key::Up, "1b 5b 41"),
                    Named("Left", Key::Left, "1b 5b 44"), Named("Home", Key::Home, "1b 5b 48"),
                    Named("End", Key::End, "1b 5b 46"), Named("PgDn", Key::PgDn, "1b 5b 36 7e"),
                    Named("CtrlPgUp", Key::CtrlPgUp, "1b 5b 35 3b 35 7e"),
                    Named("CtrlPgDn", Key::CtrlPgDn, "1b 5b 36 3b 35 7e"),
                    Named("CtrlF6", Key::CtrlF6, "1b 5b 31 37 3b 35 7e"),
                    KeyCase{"AltX", [](Terminal& t) { t.sendAlt('x'); }, "1b 78"},
                    KeyCase{"CtrlD", [](Terminal& t) { t.sendCtrl('d'); }, "04"},
                    KeyCase{"CtrlC", [](Terminal& t) { t.sendCtrl('C'); }, "03"},
                    KeyCase{"Utf8", [](Terminal& t) { t.send("é"); }, "c3 a9"}),
    [](const testing::TestParamInfo<KeyCase>& info) { return std::string(info.param.name); });

// If the two keys ran together, the program would read 1b 1b 5b 42 at once and could not tell Esc
// from the start of a sequence. Each must fill a row of its own.
TEST(TerminalKeyTiming, LoneEscArrivesApartFromTheNextKey) {
  Terminal t({TTY_PROBE_PATH});
  ASSERT_TRUE(t.waitForText("size 25x80")) << t.dump();
  t.sendKey(Key::Esc);
  t.sendKey(Key::Down);
  ASSERT_TRUE(t.waitForTextAt(3, 1, "[1b 5b 42]")) << t.dump();
  // The later row was waited for first, so this one is complete; the blank after the bracket shows
  // that nothing follows the single byte.
  EXPECT_EQ(t.textAt(2, 1, 5), "[1b] ");
  t.sendKey(Key::Esc);
  t.sendAlt('x');
  ASSERT_TRUE(t.waitForTextAt(5, 1, "[1b 78]")) << t.dump();
  EXPECT_EQ(t.textAt(4, 1, 5), "[1b] ");
}

// --- The mouse ----------------------------------------------------------------

// tty_probe after the terminal was asked for mouse reports (or not): what
// the terminal sends for a click at row 5, column 10 and a wheel step each
// way there.
TEST(TerminalMouse, ReportsInTheFormTheProgramAskedForAndOnlyThen) {
  struct Case {
    const char* name;
    const char* modes;  // printed before tty_probe starts
    const char* click;  // as tty_probe prints a read; none: nothing is sent
    const char* wheelUp;
    const char* wheelDown;
  };
  // The SGR form spells ESC [ < button ; column ; row, with M for a press and m for a release, so
  // column 10 comes before row 5. The older form adds 32 to each value: column 10 is 2a, row 5 is
  // 25, a release (3) is 23 and wheel up (64) is 60. Press and release of a click are expected in
  // one read.
  const Case cases[] = {
      {"SGR", R"(\033[?1000h\033[?1006h)",
       "1b 5b 3c 30 3b 31 30 3b 35 4d 1b 5b 3c 30 3b 31 30 3b 35 6d",
       "1b 5b 3c 36 34 3b 31 30 3b 35 4d", "1b 5b 3c 36 35 3b 31 30 3b 35 4d"},
      {"older form", R"(\033[?1000h)", "1b 5b 4d 20 2a 25 1b 5b 4d 23 2a 25", "1b 5b 4d 60 2a 25",
       "1b 5b 4d 61 2a 25"},
      {"none", "", nullptr, nullptr, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The mode sequences take up no cells, so the size line is still row 1 and the first read row
    // 2. With exec the probe replaces the shell, and its exit status is the one seen at the end.
    Terminal t(Shell(std::string("printf '") + c.modes + "'; exec " + TTY_PROBE_PATH));
    ASSERT_TRUE(t.waitForText("size 25x80")) << t.dump();
    EXPECT_EQ(t.mouseReporting(), c.click != nullptr);
    t.click(5, 10);
    if (c.click) {
      ASSERT_TRUE(t.waitForTextAt(2, 1, std::string("[") + c.click + "]")) << t.dump();
      t.wheel(5, 10, -1);
      ASSERT_TRUE(t.waitForTextAt(3, 1, std::string("[") + c.wheelUp + "]")) << t.dump();
      t.wheel(5, 10, 1);
      ASSERT_TRUE(t.waitForTextAt(4, 1, std::string("[") + c.wheelDown + "]")) << t.dump();
    } else {
      t.wheel(5, 10, 1);
      // Silence cannot be waited for, so a typed x (78) follows: had the click or the wheel sent
      // anything, that would stand in row 2 instead.
      t.send("x");
      EXPECT_TRUE(t.waitForTextAt(2, 1, "[78]")) << t.dump();
    }
    t.send("q");
    EXPECT_EQ(t.waitForExit(), 0);
  }
}

// --- The terminal around the program ----------------------------------------

TEST(TerminalSetup, ProgramGetsTermLocaleDirectoryAndExtraVariables) {
  TempDir dir;
  // Set in the test's own environment to show that the program does not inherit it: both runs
  // below expect "unset".
  ASSERT_EQ(setenv("LINES", "7", 1), 0);
  // The size first: the directory, of any length, may take several rows.
  const auto script = Shell(
      R"(stty size; echo "[$TERM|$LC_ALL|${JEVO_MARK-unset}|${LINES-unset}|$(pwd)]"; read x)");
  {
    Terminal t(script);
    EXPECT_TRUE(t.waitForTextAt(1, 1, "25 80")) << t.dump();
    EXPECT_TRUE(t.waitForTextAt(2, 1, "[xterm-256color|C.UTF-8|unset|unset|")) << t.dump();
  }
  {
    // stty prints rows before columns, hence "30 90". The LC_ALL given in extraEnv must win over
    // the terminal's own C.UTF-8.
    Terminal t(script, Options{.cols = 90,
                               .rows = 30,
                               .cwd = dir.path().string(),
                               .extraEnv = {"JEVO_MARK=here", "LC_ALL=C"},
                               .term = "xterm"});
    EXPECT_TRUE(t.waitForTextAt(1, 1, "30 90")) << t.dump();
    EXPECT_TRUE(t.waitForText("[xterm|C|here|unset|" + dir.path().string() + "]")) << t.dump();
  }
  // The environment belongs to the whole test process, so the variable must not outlive this test.
  unsetenv("LINES");
}

TEST(TerminalSetup, ProgramHoldsNoDescriptorButItsTerminal) {
  // Kept open during the test so that a descriptor of one terminal leaking into the program of
  // another would show up in the list.
  Terminal other(Shell("read x"));
  // $$ is the shell's own pid, so the list is the shell's and leaves out the descriptor ls opens
  // to read the directory.
  Terminal t(Shell("ls /proc/$$/fd; read x"));
  ASSERT_TRUE(t.waitUntil([&] { return t.cursorRow() == 2; })) << t.dump();
  EXPECT_EQ(Words(t.rowText(1)), (std::vector<std::string>{"0", "1", "2"})) << t.dump();
}

TEST(TerminalSetup, ResizeReachesTheProgram) {
  Terminal t({TTY_PROBE_PATH});
  ASSERT_TRUE(t.waitForText("size 25x80")) << t.dump();
  t.resize(30, 100);
  EXPECT_TRUE(t.waitForText("size 30x100")) << t.dump();
  EXPECT_EQ(t.rows(), 30);
  EXPECT_EQ(t.cols(), 100);
  // This corner lay outside the 25x80 screen, so the cells must have grown along with the reported
  // size.
  EXPECT_NO_THROW(t.cell(30, 100));
}

TEST(TerminalSetup, StartFailuresAreReported) {
  // Only a runtime_error is turned into text; any other exception goes on and fails the test. If
  // the terminal starts after all, "no error" shows up in the comparison.
  const auto message = [](auto start) -> std::string {
    try {
      start();
    } catch (const std::runtime_error& e) {
      return e.what();
    }
    return "no error";
  };
  EXPECT_EQ(message([] { Terminal t({"/nonexistent/program"}); }),
            "cannot run /nonexistent/program: No such file or directory");
  EXPECT_EQ(message([] { Terminal t({"true"}, Options{.cwd = "/nonexistent/dir"}); }),
            "cannot enter /nonexistent/dir: No such file or directory");
}

// --- Waiting for the effect of a step -----------------------------------------

// Prints "old", and after a line has been typed works a while before it
// prints "new" and waits again.
std::vector<std::string> SlowAnswer() {
  // The loop uses nothing but shell built-ins, so the program is busy computing, without output,
  // between the key and its answer.
  return Shell(
      "echo old; read x; i=0; while [ $i -lt 300000 ]; do i=$((i + 1)); done; echo new; read y");
}

TEST(TerminalWaits, AWaitForWhatWasShownBeforeTheKeysWaitsForTheirEffect) {
  Terminal t(SlowAnswer());
  ASSERT_TRUE(t.waitForText("old")) << t.dump();
  t.sendKey(Key::Enter);
  // "old" is still on the screen, so a mere search would succeed at once. The wait has to last
  // until the key has been dealt with, which is why "new" is then checked without a wait. It is in
  // row 3 because the echoed Enter ended row 2.
  ASSERT_TRUE(t.waitForText("old")) << t.dump();
  EXPECT_EQ(t.textAt(3, 1, 3), "new") << t.dump();
}

TEST(TerminalWaits, AChangeIsWaitedForUntilTheProgramWaitsAgain) {
  Terminal t(SlowAnswer());
  ASSERT_TRUE(t.waitForText("old")) << t.dump();
  // Without this the snapshot could be taken before the program is done with its first output, and
  // the rest of that would count as the change.
  ASSERT_TRUE(t.settle()) << t.dump();
  const Snapshot before = t.snapshot();
  t.sendKey(Key::Enter);
  // The echo of Enter already moves the cursor, well before "new" appears; the check after this
  // shows that the wait did not end there.
  ASSERT_TRUE(t.waitForChange(before)) << t.dump();
  EXPECT_EQ(t.textAt(3, 1, 3), "new") << t.dump();
}

// What the program started in a session of its own is waited for too.
TEST(TerminalWaits, AProgramSettlesOnceWhatItStartedWaitsToo) {
  TempDir dir;
  const std::string done = (dir.path() / "done").string();
  // The argument after the script becomes $0, and the script hands it on to the inner shell in the
  // same way, so the path needs no quoting inside the nested scripts. The inner shell creates the
  // file only after its loop.
  Terminal t({"/bin/sh", "-c",
              "read x; setsid sh -c 'i=0; while [ $i -lt 300000 ]; do i=$((i + 1)); done; "
              ": > \"$0\"' \"$0\" & wait; read y",
              done});
  t.sendKey(Key::Enter);
  ASSERT_TRUE(t.settle()) << t.dump();
  // Checked without waiting: if settle had ignored the process in the other session, the file
  // would not be there yet.
  EXPECT_TRUE(fs::exists(done));
}

// --- The program's lifetime -------------------------------------------------

struct ExitCase {
  const char* name;
  const char* script;
  // The exit code, or 128 plus the signal number if a signal ended the program: 143 for SIGTERM
  // (15), 137 for SIGKILL (9).
  int status;
};

std::ostream& operator<<(std::ostream& out, const ExitCase& c) {
  return out << c.script;
}

class TerminalExit : public testing::TestWithParam<ExitCase> {};

TEST_P(TerminalExit, WaitForExitReportsHowTheProgramEnded) {
  Terminal t(Shell(GetParam().script));
  EXPECT_EQ(t.waitForExit(), GetParam().status) << t.dump();
  EXPECT_FALSE(t.running());
}

INSTANTIATE_TEST_SUITE_P(Status, TerminalExit,
                         testing::Values(ExitCase{"Exit0", "exit 0", 0},
                                         ExitCase{"Exit3", "exit 3", 3},
                                         ExitCase{"Term", "kill -TERM $$", 128 + SIGTERM},
                                         ExitCase{"Kill", "kill -KILL $$", 128 + SIGKILL}),
                         [](const testing::TestParamInfo<ExitCase>& info) {
                           return std::string(info.param.name);
                         });

TEST(TerminalLifetime, WaitsEndWhenTheProgramEnds) {
  Terminal t(Shell("echo done"));
  const auto start = std::chrono::steady_clock::now();
  // The long timeout is there to be cut short: the wait must fail because the program has ended,
  // and the bound of 30 seconds on the next line tells that apart from running out of time.
  EXPECT_FALSE(t.waitForText("never shown", 60s));
  EXPECT_LT(std::chrono::steady_clock::now() - start, 30s) << "the wait ran to its timeout";
  // The last screen stays readable.
  EXPECT_TRUE(t.waitForTextAt(1, 1, "done")) << t.dump();
  EXPECT_EQ(t.waitForExit(), 0);
}

TEST(TerminalLifetime, WaitForExitTimesOutOnARunningProgram) {
  Terminal t(Shell("read x"));
  // -1 cannot be mistaken for an exit status, and the timeout must leave the program running.
  EXPECT_EQ(t.waitForExit(50ms), -1);
  EXPECT_TRUE(t.running());
}

TEST(TerminalLifetime, DestructionKillsTheProgramAndWhatItStarted) {
  // Taken before the terminal exists, to be compared with the count after it is gone.
  const int descriptors = OpenDescriptors();
  pid_t child = -1;
  pid_t background = -1;
  {
    // The shell stays in wait, so both it and its background process are alive when the terminal
    // is destroyed. $! is the pid of the sleep.
    Terminal t(Shell(R"(sleep 1000 & echo "bg $!"; wait)"));
    // The pid is whole once the line has ended.
    ASSERT_TRUE(t.waitUntil([&] { return t.cursorRow() == 2; })) << t.dump();
    const auto words = Words(t.rowText(1));
    ASSERT_EQ(words.size(), 2u) << t.dump();
    background = std::stoi(words[1]);
    child = t.pid();
  }
  errno = 0;
  // ECHILD means that we have no such child any more, so the destructor has already reaped it. A
  // return of 0 would mean it still runs, and its pid that it was left as a zombie.
  EXPECT_EQ(waitpid(child, nullptr, WNOHANG), -1) << "left a zombie";
  EXPECT_EQ(errno, ECHILD);
  // This process was the shell's child and not ours, so waitpid cannot tell about it and /proc is
  // asked instead.
  EXPECT_TRUE(WaitUntilDead(background));
  EXPECT_EQ(OpenDescriptors(), descriptors);
}

}  // namespace
}  // namespace e2e
