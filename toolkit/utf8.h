#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "os/utf8.h"

namespace toolkit {

inline constexpr char32_t kReplacementChar = U'\uFFFD';

// Decodes the next character of s at pos and advances pos. A byte that does
// not start a valid UTF-8 sequence decodes as U+FFFD and is skipped alone,
// so file names with stray bytes still show, one cell per bad byte.
char32_t DecodeUtf8(std::string_view s, size_t& pos);
// Whether a character DecodeUtf8 gave, of `length` bytes, stands for a byte
// that starts no valid sequence (U+FFFD written out takes three).
constexpr bool IsStrayByte(char32_t ch, size_t length) {
  return ch == kReplacementChar && length == 1;
}
using os::AppendUtf8;
// A record's text for display: each byte that starts no valid sequence
// becomes its PC character (code page 437), as the text browser shows it,
// since such texts were written on DOS.
std::string PcGlyphsForStrayBytes(std::string_view s);
// Number of characters (decoded as above) in s.
size_t Utf8Length(std::string_view s);
// Display columns of a character: 0 for combining marks, 2 for wide ones.
int CharWidth(char32_t ch);
// Display columns of a text as Screen::write shows it (a control takes the
// one column of its replacement character).
int TextColumns(std::string_view s);

// Which part of a text gives way when it is shortened.
enum class CutAt { End, Start, Middle };
// The text in at most `columns` display columns: as it is when it fits,
// else shortened with an ellipsis standing for what was cut (CutAt::Start
// keeps the end of a path readable, CutAt::Middle its start and its name).
// Characters are never cut in two.
std::string FitColumns(std::string_view s, size_t columns, CutAt cut);
// The text in pieces of at most `columns` display columns each (at least
// one character a piece), cut between characters, a mark kept with its
// letter. A text that fits is one piece; an empty one, one empty piece.
std::vector<std::string> FoldColumns(std::string_view s, size_t columns);
// The text in lines of at most `columns` display columns each, broken at
// blanks (which the breaks take); a word longer than a line is folded.
std::vector<std::string> WrapWords(std::string_view s, size_t columns);
// The columns of a text before its last character that takes any: as many
// as DropColumns may take and still leave that character.
int ColumnsBeforeLast(std::string_view s);
// The text without its first `columns` display columns; a wide character
// that stands across that edge goes as a whole, a blank in place of its
// second half.
std::string DropColumns(std::string_view s, int columns);

// The C0 and C1 controls and DEL. None has a glyph, and terminals act on
// them (on C1 too when it comes UTF-8 encoded), so none is ever drawn.
constexpr bool IsControl(char32_t ch) {
  return ch < 0x20 || (ch >= 0x7F && ch < 0xA0);
}

}  // namespace toolkit
