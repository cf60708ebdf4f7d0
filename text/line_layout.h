#pragma once

#include <cstdint>
#include <string_view>

#include "os/glyphs.h"

namespace text {

// One character of a line as a text browser shows it.
struct ShownChar {
  uint64_t offset = 0;  // of its first byte in the text
  uint32_t length = 0;  // its bytes
  uint64_t column = 0;  // the column it starts in, from 0
  int width = 1;        // columns it takes: 0 for a combining mark
  char32_t ch = U' ';   // what is drawn in each of its columns
  bool stray = false;   // a byte that is not UTF-8, in a text read as UTF-8
};

// Lays out the characters of one line, from its start: a tab runs to the
// next stop of 8 columns and is drawn as blanks. Read as UTF-8, a valid
// sequence is one character (two columns when wide, none for a combining
// mark, which joins the character before it) and any other byte is one
// character, drawn as the PC character of that byte; read as the PC
// character set, every byte is one character, its PC character. Control
// bytes are drawn as their PC characters in both readings.
class LineLayout {
 public:
  static constexpr int kTabStop = 8;

  // The line's text ends at `end` of `text`; the layout begins at `from`,
  // its start or the first byte of one of its characters, shown in
  // `column`.
  LineLayout(std::string_view text, uint64_t from, uint64_t end, uint64_t column = 0,
             os::TextReading reading = os::TextReading::Utf8)
      : text_(text), at_(from), end_(end), column_(column), reading_(reading) {}

  // The next character; false at the end of the line.
  bool next(ShownChar& out);
  // The column after the last character laid out so far, and the offset of
  // the next one.
  uint64_t column() const { return column_; }
  uint64_t offset() const { return at_; }

 private:
  std::string_view text_;
  uint64_t at_, end_;
  uint64_t column_;
  os::TextReading reading_;
};

}  // namespace text
