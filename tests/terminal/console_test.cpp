#include "terminal/console.h"

#include <gtest/gtest.h>

#include "terminal/headless_backend.h"

namespace terminal {
namespace {

TEST(Console, TextOutputWrapsAndScrollsInsideTheTextWindow) {
  HeadlessBackend term(10, 5);
  ConsoleScope scope(term);
  Console& c = TheConsole();
  c.screen().fill(c.screen().bounds(), U'.', 0x07);
  c.setTextAttr(0x1E);
  c.setTextWindow({3, 2, 5, 3});
  c.writeText("abcdefg\r\nxy");
  EXPECT_EQ(c.screen().rowText(1), "..........");
  // "abc" and "def" fill the two rows, "g" scrolls, the line end scrolls again.
  EXPECT_EQ(c.screen().rowText(2), "..g  .....");
  EXPECT_EQ(c.screen().rowText(3), "..xy .....");
  EXPECT_EQ(c.screen().at(3, 3).attr, 0x1E);
  EXPECT_EQ(c.screen().cursor().x, 5);
}

TEST(HeadlessBackend, ChecksRunWhenTheProgramWaitsAndAnEmptyScriptThrows) {
  HeadlessBackend term;
  ConsoleScope scope(term);
  int checked = 0;
  term.then([&] {
    ++checked;
    EXPECT_EQ(TheConsole().screen().rowText(1, 1, 2), "hi");
  });
  term.keys({kbEnter});
  TheConsole().screen().write(1, 1, "hi", 0x07);
  EXPECT_EQ(TheConsole().readKey(), kbEnter);
  EXPECT_EQ(checked, 1);
  EXPECT_THROW(TheConsole().readKey(), ScriptExhausted);
}

TEST(Console, AnyKeyIsAKeyOrAClickButNotTheWheelNorASecondClick) {
  HeadlessBackend term;
  ConsoleScope scope(term);
  term.keys({WheelDown(1, 1), SecondClick(1, 1), Click(2, 3, MouseEvent::Button::Right)});
  term.keys({WheelUp(1, 1), kbSpace});
  EXPECT_EQ(TheConsole().readAnyKey(), Click(2, 3, MouseEvent::Button::Right));
  EXPECT_EQ(TheConsole().readAnyKey(), kbSpace);
}

TEST(HeadlessBackend, DelayAndPollsUseVirtualTime) {
  HeadlessBackend term;
  ConsoleScope scope(term);
  TheConsole().delay(950);
  EXPECT_EQ(TheConsole().pollKey(50), kbNone);
  EXPECT_EQ(term.elapsedMs(), 1000);
}

}  // namespace
}  // namespace terminal
