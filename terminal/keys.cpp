/*
 * Computes the BIOS code of an Alt or function key by adding the key's place in its row to the
 * row's first scan code; keys outside the tables give kbNone.
 */
#include "terminal/keys.h"

#include <string_view>

namespace terminal {

Key AltKey(char32_t letter) {
  if (letter >= 'A' && letter <= 'Z') letter = letter - 'A' + 'a';
  // Scan codes of the letter keys, row by row of the PC keyboard.
  static constexpr std::string_view kRows[] = {"qwertyuiop", "asdfghjkl", "zxcvbnm"};
  static constexpr uint8_t kFirstScan[] = {0x10, 0x1E, 0x2C};
  for (int row = 0; row < 3; ++row) {
    const auto at = kRows[row].find(char(letter));
    // The search sees only the low byte, so without the range check U+0171 would pass for q.
    if (letter < 0x80 && at != std::string_view::npos)
      return {uint16_t((kFirstScan[row] + at) << 8), 0};
  }
  if (letter >= '1' && letter <= '9') return {uint16_t((0x78 + letter - '1') << 8), 0};
  if (letter == '0') return {0x8100, 0};
  return kbNone;
}

Key FunctionKey(int number, bool shift, bool ctrl, bool alt) {
  if (number >= 1 && number <= 10) {
    // Alt wins over Ctrl, and Ctrl over Shift: Ctrl-F6 is 5Eh + 5 = 63h, as in kbCtrlF6.
    const int base = alt ? 0x68 : ctrl ? 0x5E : shift ? 0x54 : 0x3B;
    return {uint16_t((base + number - 1) << 8), 0};
  }
  if (number == 11 || number == 12) {
    const int base = alt ? 0x8B : ctrl ? 0x89 : shift ? 0x87 : 0x85;
    return {uint16_t((base + number - 11) << 8), 0};
  }
  return kbNone;
}

}  // namespace terminal
