#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace os {

inline constexpr char32_t kReplacementChar = U'\uFFFD';

// Appends the UTF-8 form of a code point (up to 10FFFFh).
void AppendUtf8(std::string& out, char32_t ch);

// Decodes the next character of s at pos and advances pos. A byte that does
// not start a valid UTF-8 sequence decodes as U+FFFD and is skipped alone,
// so file names with stray bytes still show, one cell per bad byte.
char32_t DecodeUtf8(std::string_view s, size_t& pos);
// Whether a character DecodeUtf8 gave, of `length` bytes, stands for a byte
// that starts no valid sequence (U+FFFD written out takes three).
constexpr bool IsStrayByte(char32_t ch, size_t length) {
  return ch == kReplacementChar && length == 1;
}
// Whether every byte of s belongs to a valid UTF-8 sequence.
bool IsValidUtf8(std::string_view s);
// The offset of the first byte of s from `from` on that starts no valid
// sequence (a sequence may run on past `to`, as far as s goes), or
// std::string_view::npos when every character that starts before `to` is
// valid. `from` must be the start of a character.
size_t FirstStrayByte(std::string_view s, size_t from, size_t to);
// Number of characters (decoded as above) in s.
size_t Utf8Length(std::string_view s);
// Display columns of a character: 0 for combining marks, 2 for wide ones.
int CharWidth(char32_t ch);

// The C0 and C1 controls and DEL. None has a glyph, and terminals act on
// them (on C1 too when it comes UTF-8 encoded), so none is ever drawn.
constexpr bool IsControl(char32_t ch) {
  return ch < 0x20 || (ch >= 0x7F && ch < 0xA0);
}

}  // namespace os
