/*
 * Runs a table of keys through KeyBytes and compares each result with the bytes a child should
 * read: UTF-8 for typed characters, an ESC prefix for Alt, nothing for kbNone or the mouse.
 */
#include "runner/key_bytes.h"

#include <gtest/gtest.h>

namespace runner {
namespace {

TEST(KeyBytes, KeysBecomeTheBytesATerminalSends) {
  const struct {
    terminal::Key key;
    // Built from a literal, so it would end at a zero byte.
    std::string bytes;
  } cases[] = {
      {terminal::Typed(U'a'), "a"},
      {terminal::Typed(U'é'), "\xC3\xA9"},
      {terminal::kbSpace, " "},
      {terminal::kbEnter, "\r"},
      {terminal::kbCtrlC, "\x03"},
      {terminal::Ctrl('D'), "\x04"},
      {terminal::kbBack, "\x7f"},
      {terminal::kbTab, "\t"},
      {terminal::kbEsc, "\x1b"},
      {terminal::kbUp, "\x1b[A"},
      {terminal::kbPgDn, "\x1b[6~"},
      {terminal::kbF1, "\x1bOP"},
      {terminal::kbF10, "\x1b[21~"},
      {terminal::kbAltX, "\x1bx"},
      {terminal::AltKey(U'1'),
       "\x1b"
       "1"},
      {terminal::kbNone, ""},
      // The mouse reaches no child: neither a click nor the wheel.
      {terminal::Click(3, 4), ""},
      {terminal::Click(90, 30, terminal::MouseEvent::Button::Right), ""},
      {terminal::WheelDown(1, 1), ""},
  };
  // The rows have no names, so a failure shows the key's code in hex.
  for (const auto& c : cases) EXPECT_EQ(KeyBytes(c.key), c.bytes) << std::hex << c.key.code;
}

}  // namespace
}  // namespace runner
