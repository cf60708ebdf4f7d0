/*
 * Prepares texts for display: capitals, trimming, visible control characters and shortening. The
 * capitals and the escapes walk the text one decoded character at a time, with the decoder moving
 * the position on, and treat bytes that are not UTF-8 separately so that none is lost.
 */
#include "dialogs/text.h"

#include <locale.h>
#include <wctype.h>

#include "os/utf8_locale.h"
#include "screen/text_columns.h"

namespace dialogs {

std::string UpperCase(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (size_t pos = 0; pos < text.size();) {
    const size_t start = pos;
    const char32_t ch = os::DecodeUtf8(text, pos);
    if (os::IsStrayByte(ch, pos - start)) {
      out += text[start];  // keep a stray byte as it was
      continue;
    }
    // The locale is passed explicitly, so the result does not hang on the one the process has set.
    os::AppendUtf8(out, char32_t(towupper_l(wint_t(ch), os::Utf8Locale())));
  }
  return out;
}

std::string Trim(std::string_view text) {
  // The bytes are compared unsigned, because UTF-8 bytes from 0x80 up would be negative in a
  // signed char and be cut as blanks. An all-blank text ends with first equal to last, giving an
  // empty string.
  size_t first = 0, last = text.size();
  while (first < last && static_cast<unsigned char>(text[first]) <= 0x20) ++first;
  while (last > first && static_cast<unsigned char>(text[last - 1]) <= 0x20) --last;
  return std::string(text.substr(first, last - first));
}

std::string EscapeControls(std::string_view text) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string out;
  out.reserve(text.size());
  for (size_t pos = 0; pos < text.size();) {
    const size_t start = pos;
    const char32_t ch = os::DecodeUtf8(text, pos);
    if (ch == U'\\') {
      out += "\\\\";
    } else if (os::IsStrayByte(ch, pos - start) || os::IsControl(ch)) {
      // A C1 control is two bytes of UTF-8; each is written out.
      for (size_t i = start; i < pos; ++i) {
        const auto byte = static_cast<unsigned char>(text[i]);
        out += "\\x";
        // High half first: byte 0x1B gives 1, then B, written as \x1B.
        out += kHex[byte >> 4];
        out += kHex[byte & 0x0F];
      }
    } else {
      out.append(text.substr(start, pos - start));
    }
  }
  return out;
}

std::string ShortenForDisplay(std::string_view text, size_t limit) {
  return screen::FitColumns(text, limit, screen::CutAt::Middle);
}

}  // namespace dialogs
