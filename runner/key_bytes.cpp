#include "runner/key_bytes.h"

#include <string_view>

#include "screen/utf8.h"

namespace runner {
namespace {

using namespace toolkit;

struct Sequence {
  Key key;
  std::string_view bytes;
};

constexpr Sequence kSequences[] = {
    {kbEnter, "\r"},
    {kbTab, "\t"},
    {kbShiftTab, "\x1b[Z"},
    {kbBack, "\x7f"},
    {kbEsc, "\x1b"},
    {kbUp, "\x1b[A"},
    {kbDown, "\x1b[B"},
    {kbRight, "\x1b[C"},
    {kbLeft, "\x1b[D"},
    {kbHome, "\x1b[H"},
    {kbEnd, "\x1b[F"},
    {kbIns, "\x1b[2~"},
    {kbDel, "\x1b[3~"},
    {kbPgUp, "\x1b[5~"},
    {kbPgDn, "\x1b[6~"},
    {kbCtrlLeft, "\x1b[1;5D"},
    {kbCtrlRight, "\x1b[1;5C"},
    {kbCtrlHome, "\x1b[1;5H"},
    {kbCtrlEnd, "\x1b[1;5F"},
    {kbCtrlPgUp, "\x1b[5;5~"},
    {kbCtrlPgDn, "\x1b[6;5~"},
    {kbF1, "\x1bOP"},
    {kbF2, "\x1bOQ"},
    {kbF3, "\x1bOR"},
    {kbF4, "\x1bOS"},
    {kbF5, "\x1b[15~"},
    {kbF6, "\x1b[17~"},
    {kbF7, "\x1b[18~"},
    {kbF8, "\x1b[19~"},
    {kbF9, "\x1b[20~"},
    {kbF10, "\x1b[21~"},
    {kbF11, "\x1b[23~"},
    {kbF12, "\x1b[24~"},
};

}  // namespace

std::string KeyBytes(Key key) {
  // The program's own mouse reporting is no input of the child's.
  if (key.isMouse()) return {};
  if (key.typesCharacter()) {
    std::string bytes;
    AppendUtf8(bytes, key.ch);
    return bytes;
  }
  for (const Sequence& s : kSequences)
    if (s.key == key) return std::string(s.bytes);
  if (key.ch == 0 && key.code > 0 && key.code < 0x20) return std::string(1, char(key.code));
  for (char c : std::string_view("abcdefghijklmnopqrstuvwxyz0123456789"))
    if (key == AltKey(char32_t(c))) return std::string{'\x1b', c};
  return {};
}

}  // namespace runner
