/*
 * Runs the DOS command prompt against a scripted terminal. Each test first queues keys and checks,
 * then calls DosCommand(), which works through them, so a check sees the screen as the keys before
 * it left it. SetUp() paints a recognisable screen and keeps a copy, which the tests compare with
 * the screen once the command returns.
 */
#include "shell/dos_command.h"

#include <string>

#include "screen_fixture.h"

namespace shell_test {
namespace {

using shell::DosCommand;

constexpr const char* kPause = " Press Any Key to Continue... ";

class DosCommandTest : public ScreenTest {
 protected:
  void SetUp() override {
    ScreenTest::SetUp();
    terminal::TheConsole().screen().fill({1, 1, 80, 25}, U'▒', 0x07);
    terminal::TheConsole().screen().write(1, 1, "the shell's own screen", 0x3F);
    // Copied only after the fill and the write, so that it holds both.
    before_ = terminal::TheConsole().screen();
  }
  void ExpectScreenAsBefore() {
    EXPECT_EQ(terminal::TheConsole().screen().cells(), before_.cells()) << Everything();
  }

  screen::Screen before_{80, 25};
};

TEST_F(DosCommandTest, AsksInItsBoxWithASixtyColumnField) {
  term.then([&] {
    EXPECT_EQ(screen().at(1, 5).ch, U'╒');
    EXPECT_EQ(screen().at(79, 9).ch, U'╛');
    EXPECT_TRUE(Shows("Type Command and Press Enter"));
    EXPECT_EQ(row(7, 2, 11), " Dos Cmd: ");
  });
  // One character too many: the label ends at column 11, the 60 x fill columns 12 to 71, and
  // column 72 must stay blank.
  term.type(std::string(60, 'x') + "y");
  term.then([&] { EXPECT_EQ(row(7, 12, 72), std::string(60, 'x') + " "); });
  term.keys({terminal::kbEsc});
  DosCommand();
  ExpectScreenAsBefore();
}

TEST_F(DosCommandTest, RunsTheCommandOnAClearedScreenPausesAndRestoresTheScreen) {
  term.type("echo hello; printf 'a\\tb\\n'");
  term.keys({terminal::kbEnter});
  term.then([&] {
    EXPECT_EQ(row(2, 1, 5), "hello") << Everything();
    // The tab moves from column 2 to column 9, leaving seven blanks between the letters.
    EXPECT_EQ(row(3, 1, 9), "a       b") << Everything();
    EXPECT_TRUE(Shows(kPause)) << Everything();
    EXPECT_FALSE(Shows("the shell's own screen"));
  });
  term.keys({terminal::kbSpace});
  DosCommand();
  // Without a pause the space would be left in the script.
  EXPECT_TRUE(term.scriptDone());
  ExpectScreenAsBefore();
}

TEST_F(DosCommandTest, ACommandThatCannotBeFoundStillPauses) {
  term.type("no-such-command-here");
  term.keys({terminal::kbEnter});
  term.then([&] { EXPECT_TRUE(Shows(kPause)) << Everything(); });
  term.keys({terminal::kbEnter});
  DosCommand();
  EXPECT_TRUE(term.scriptDone());
  ExpectScreenAsBefore();
}

TEST_F(DosCommandTest, EscAfterTypingAndEnterOnAnEmptyFieldRunNothing) {
  // Neither may pause: a pause would wait for a key the script does not give.
  term.type("touch RAN");
  term.keys({terminal::kbEsc});
  DosCommand();
  EXPECT_FALSE(Exists("RAN"));
  ExpectScreenAsBefore();

  term.keys({terminal::kbEnter});
  DosCommand();
  ExpectScreenAsBefore();
}

}  // namespace
}  // namespace shell_test
