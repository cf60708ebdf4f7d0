#pragma once

#include <string>
#include <string_view>

namespace toolkit {

inline constexpr char32_t kReplacementChar = U'\uFFFD';

// Decodes the next character of s at pos and advances pos. A byte that does
// not start a valid UTF-8 sequence decodes as U+FFFD and is skipped alone,
// so file names with stray bytes still show, one cell per bad byte.
char32_t DecodeUtf8(std::string_view s, size_t& pos);
void AppendUtf8(std::string& out, char32_t ch);
// Number of characters (decoded as above) in s.
size_t Utf8Length(std::string_view s);
// Display columns of a character: 0 for combining marks, 2 for wide ones.
int CharWidth(char32_t ch);
// The C0 and C1 controls and DEL. None has a glyph, and terminals act on
// them (on C1 too when it comes UTF-8 encoded), so none is ever drawn.
constexpr bool IsControl(char32_t ch) {
  return ch < 0x20 || (ch >= 0x7F && ch < 0xA0);
}

}  // namespace toolkit
