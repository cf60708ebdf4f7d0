/*
 * Checks the bytes a child receives for each kind of key: text as UTF-8, control keys as single
 * bytes, cursor and function keys as escape sequences, Alt as an escape in front.
 */
#include "runner/key_bytes.h"

#include <gtest/gtest.h>

namespace runner {
namespace {

using namespace toolkit;

TEST(KeyBytes, KeysBecomeTheBytesATerminalSends) {
  // The bytes of Alt+1 are written as two literals because a hex escape takes in every hex digit
  // after it, so the 1 would become part of the escape.
  const struct {
    Key key;
    std::string bytes;
  } cases[] = {
      {Typed(U'a'), "a"},
      {Typed(U'é'), "\xC3\xA9"},
      {kbSpace, " "},
      {kbEnter, "\r"},
      {kbCtrlC, "\x03"},
      {Ctrl('D'), "\x04"},
      {kbBack, "\x7f"},
      {kbTab, "\t"},
      {kbEsc, "\x1b"},
      {kbUp, "\x1b[A"},
      {kbPgDn, "\x1b[6~"},
      {kbF1, "\x1bOP"},
      {kbF10, "\x1b[21~"},
      {kbAltX, "\x1bx"},
      {AltKey(U'1'),
       "\x1b"
       "1"},
      {kbNone, ""},
      // The mouse reaches no child: neither a click nor the wheel.
      {Click(3, 4), ""},
      {Click(90, 30, MouseEvent::Button::Right), ""},
      {WheelDown(1, 1), ""},
  };
  for (const auto& c : cases) EXPECT_EQ(KeyBytes(c.key), c.bytes) << std::hex << c.key.code;
}

}  // namespace
}  // namespace runner
