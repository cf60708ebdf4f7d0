#include "os/glyphs.h"

#include <array>

namespace os {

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
  if (ch >= 0x2500 && ch <= 0x257F) return '+';  // corners and junctions
  return '?';
}

char32_t FromPcCharacter(unsigned char byte) {
  static constexpr std::array<char32_t, 128> kHigh = {
      U'Ç', U'ü', U'é', U'â', U'ä', U'à', U'å', U'ç',     U'ê', U'ë', U'è', U'ï', U'î', U'ì', U'Ä',
      U'Å', U'É', U'æ', U'Æ', U'ô', U'ö', U'ò', U'û',     U'ù', U'ÿ', U'Ö', U'Ü', U'¢', U'£', U'¥',
      U'₧', U'ƒ', U'á', U'í', U'ó', U'ú', U'ñ', U'Ñ',     U'ª', U'º', U'¿', U'⌐', U'¬', U'½', U'¼',
      U'¡', U'«', U'»', U'░', U'▒', U'▓', U'│', U'┤',     U'╡', U'╢', U'╖', U'╕', U'╣', U'║', U'╗',
      U'╝', U'╜', U'╛', U'┐', U'└', U'┴', U'┬', U'├',     U'─', U'┼', U'╞', U'╟', U'╚', U'╔', U'╩',
      U'╦', U'╠', U'═', U'╬', U'╧', U'╨', U'╤', U'╥',     U'╙', U'╘', U'╒', U'╓', U'╫', U'╪', U'┘',
      U'┌', U'█', U'▄', U'▌', U'▐', U'▀', U'α', U'ß',     U'Γ', U'π', U'Σ', U'σ', U'µ', U'τ', U'Φ',
      U'Θ', U'Ω', U'δ', U'∞', U'φ', U'ε', U'∩', U'≡',     U'±', U'≥', U'≤', U'⌠', U'⌡', U'÷', U'≈',
      U'°', U'∙', U'·', U'√', U'ⁿ', U'²', U'■', U'\u00A0'};
  return byte < 0x80 ? char32_t(byte) : kHigh[byte - 0x80];
}

}  // namespace os
