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

// Where the terminal may send Alt as a character with the high bit set
// ("ø" for Alt-X), it is the Alt key for commands and a character in text;
// a character that stands for no Alt key, and a terminal that sends Alt
// otherwise, leave it a character.
TEST(Console, AnAltSentAsACharacterIsAltForCommandsOnly) {
  using Typing = Console::Typing;
  struct Case {
    bool altAsCharacter;
    Typing typing;
    char32_t typed;
    Key key;
  };
  const Case cases[] = {
      {true, Typing::Commands, U'ø', kbAltX},       {true, Typing::Commands, U'ä', kbAltD},
      {true, Typing::Commands, U'Ø', kbAltX},       {true, Typing::Text, U'ø', Typed(U'ø')},
      {true, Typing::Commands, U'÷', kbAltW},       {true, Typing::Commands, U'¡', Typed(U'¡')},
      {false, Typing::Commands, U'ø', Typed(U'ø')},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message()
                 << "U+" << std::hex << uint32_t(c.typed) << ", typing " << int(c.typing)
                 << ", Alt as a character " << c.altAsCharacter);
    HeadlessBackend term;
    if (c.altAsCharacter) term.sendAltAsCharacter();
    ConsoleScope scope(term);
    term.keys({Typed(c.typed)});
    EXPECT_EQ(TheConsole().readKey(c.typing), c.key);
  }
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
