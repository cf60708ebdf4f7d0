/*
 * Translates one key event into the bytes for a child's terminal input. The cases are tried in
 * order and the first that fits wins: mouse events, typed characters, the fixed table, control
 * codes, then Alt with a letter or digit.
 */
#include "runner/key_bytes.h"

#include <string_view>

#include "screen/text_columns.h"

namespace runner {
namespace {

struct Sequence {
  terminal::Key key;
  std::string_view bytes;
};

constexpr Sequence kSequences[] = {
    {terminal::kbEnter, "\r"},
    {terminal::kbTab, "\t"},
    {terminal::kbShiftTab, "\x1b[Z"},
    {terminal::kbBack, "\x7f"},
    {terminal::kbEsc, "\x1b"},
    {terminal::kbUp, "\x1b[A"},
    {terminal::kbDown, "\x1b[B"},
    {terminal::kbRight, "\x1b[C"},
    {terminal::kbLeft, "\x1b[D"},
    {terminal::kbHome, "\x1b[H"},
    {terminal::kbEnd, "\x1b[F"},
    {terminal::kbIns, "\x1b[2~"},
    {terminal::kbDel, "\x1b[3~"},
    {terminal::kbPgUp, "\x1b[5~"},
    {terminal::kbPgDn, "\x1b[6~"},
    {terminal::kbCtrlLeft, "\x1b[1;5D"},
    {terminal::kbCtrlRight, "\x1b[1;5C"},
    {terminal::kbCtrlHome, "\x1b[1;5H"},
    {terminal::kbCtrlEnd, "\x1b[1;5F"},
    {terminal::kbCtrlPgUp, "\x1b[5;5~"},
    {terminal::kbCtrlPgDn, "\x1b[6;5~"},
    {terminal::kbF1, "\x1bOP"},
    {terminal::kbF2, "\x1bOQ"},
    {terminal::kbF3, "\x1bOR"},
    {terminal::kbF4, "\x1bOS"},
    {terminal::kbF5, "\x1b[15~"},
    {terminal::kbF6, "\x1b[17~"},
    {terminal::kbF7, "\x1b[18~"},
    {terminal::kbF8, "\x1b[19~"},
    {terminal::kbF9, "\x1b[20~"},
    {terminal::kbF10, "\x1b[21~"},
    {terminal::kbF11, "\x1b[23~"},
    {terminal::kbF12, "\x1b[24~"},
};

}  // namespace

std::string KeyBytes(terminal::Key key) {
  // The program's own mouse reporting is no input of the child's.
  if (key.isMouse()) return {};
  if (key.typesCharacter()) {
    std::string bytes;
    os::AppendUtf8(bytes, key.ch);
    return bytes;
  }
  // Searched before the control-code case below, so a key listed in the table gets its table bytes
  // whatever its code is.
  for (const Sequence& s : kSequences)
    if (s.key == key) return std::string(s.bytes);
  // The code itself is the byte: code 3 without a character goes out as 03h. Code 0 is left out,
  // so no NUL is sent from here.
  if (key.ch == 0 && key.code > 0 && key.code < 0x20) return std::string(1, char(key.code));
  // Found by trial, building the Alt key of each candidate; Alt with x gives ESC x.
  for (char c : std::string_view("abcdefghijklmnopqrstuvwxyz0123456789"))
    if (key == terminal::AltKey(char32_t(c))) return std::string{'\x1b', c};
  return {};
}

}  // namespace runner
