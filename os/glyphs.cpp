#include "os/glyphs.h"

#include <algorithm>
#include <array>
#include <utility>

#include "os/utf8.h"

namespace os {
namespace {

constexpr std::array<char32_t, 32> kControls = {
    U' ', U'☺', U'☻', U'♥', U'♦', U'♣', U'♠', U'•', U'◘', U'○', U'◙', U'♂', U'♀', U'♪', U'♫', U'☼',
    U'►', U'◄', U'↕', U'‼', U'¶', U'§', U'▬', U'↨', U'↑', U'↓', U'→', U'←', U'∟', U'↔', U'▲', U'▼'};

// Indexed by byte less 80h, so the order of the entries is the mapping itself.
constexpr std::array<char32_t, 128> kHigh = {
    U'Ç', U'ü', U'é', U'â', U'ä', U'à', U'å', U'ç',     U'ê', U'ë', U'è', U'ï', U'î', U'ì', U'Ä',
    U'Å', U'É', U'æ', U'Æ', U'ô', U'ö', U'ò', U'û',     U'ù', U'ÿ', U'Ö', U'Ü', U'¢', U'£', U'¥',
    U'₧', U'ƒ', U'á', U'í', U'ó', U'ú', U'ñ', U'Ñ',     U'ª', U'º', U'¿', U'⌐', U'¬', U'½', U'¼',
    U'¡', U'«', U'»', U'░', U'▒', U'▓', U'│', U'┤',     U'╡', U'╢', U'╖', U'╕', U'╣', U'║', U'╗',
    U'╝', U'╜', U'╛', U'┐', U'└', U'┴', U'┬', U'├',     U'─', U'┼', U'╞', U'╟', U'╚', U'╔', U'╩',
    U'╦', U'╠', U'═', U'╬', U'╧', U'╨', U'╤', U'╥',     U'╙', U'╘', U'╒', U'╓', U'╫', U'╪', U'┘',
    U'┌', U'█', U'▄', U'▌', U'▐', U'▀', U'α', U'ß',     U'Γ', U'π', U'Σ', U'σ', U'µ', U'τ', U'Φ',
    U'Θ', U'Ω', U'δ', U'∞', U'φ', U'ε', U'∩', U'≡',     U'±', U'≥', U'≤', U'⌠', U'⌡', U'÷', U'≈',
    U'°', U'∙', U'·', U'√', U'ⁿ', U'²', U'■', U'\u00A0'};

// The characters of the set with their bytes, in the order of the
// characters, for the way back.
using PcEntry = std::pair<char32_t, unsigned char>;
std::array<PcEntry, 255> MakeReverseTable() {
  std::array<PcEntry, 255> table{};
  // 00h shows as a blank too, but a blank is 20h.
  for (int byte = 1; byte < 256; ++byte)
    table[size_t(byte - 1)] = {FromPcCharacter(static_cast<unsigned char>(byte)),
                               static_cast<unsigned char>(byte)};
  // Pairs compare by character first, the order the binary search in ToPcCharacter needs.
  std::sort(table.begin(), table.end());
  return table;
}

}  // namespace

char AsciiFallback(char32_t ch) {
  if (ch < 0x80) return char(ch);
  switch (ch) {
    case U'─':
    case U'═':
      return '-';
    case U'│':
    case U'║':
      return '|';
    case U'░':
    case U'▒':
    case U'▓':
    case U'█':
      return '#';
    default:
      break;
  }
  // Reached only by what the switch left over: U'┌' (250Ch) gives +, while the half block U'▀'
  // (2580h) lies just past the range and gives ?.
  if (ch >= 0x2500 && ch <= 0x257F) return '+';  // corners and junctions
  return '?';
}

char32_t FromPcCharacter(unsigned char byte) {
  if (byte < 0x20) return kControls[byte];
  if (byte == 0x7F) return U'⌂';
  // C4h, for instance, is entry 68 of kHigh, U'─'.
  return byte < 0x80 ? char32_t(byte) : kHigh[byte - 0x80];
}

std::optional<unsigned char> ToPcCharacter(char32_t ch) {
  // Built and sorted once, at the first call, and only read afterwards.
  static const std::array<PcEntry, 255> table = MakeReverseTable();
  // Byte 0 sorts before every byte in the table, so the search lands on the entry for ch itself if
  // there is one, else on the next greater character or the end; hence both tests below.
  const auto it = std::lower_bound(table.begin(), table.end(), PcEntry{ch, 0});
  if (it == table.end() || it->first != ch) return std::nullopt;
  return it->second;
}

TextReading ReadingOf(std::string_view text) {
  // A lone 82h is not valid UTF-8, so a text holding it is read as Pc, where that byte is é.
  return IsValidUtf8(text) ? TextReading::Utf8 : TextReading::Pc;
}

}  // namespace os
