#pragma once

#include <cstdint>
#include <string_view>

namespace text {

// One character of a line as a text browser shows it.
struct ShownChar {
  uint64_t offset = 0;  // of its first byte in the text
  uint32_t length = 0;  // its bytes
  uint64_t column = 0;  // the column it starts in, from 0
  int width = 1;        // columns it takes: 0 for a combining mark
  char32_t ch = U' ';   // what is drawn in each of its columns
};

// Lays out the characters of one line, from its start: a tab runs to the
// next stop of 8 columns and is drawn as blanks; a valid UTF-8 sequence is
// one character (two columns when wide, none for a combining mark, which
// joins the character before it); any other byte is one character, drawn
// as the PC character of that byte, control bytes included.
class LineLayout {
 public:
  static constexpr int kTabStop = 8;

  // The line's text ends at `end` of `text`; the layout begins at `from`,
  // its start or the first byte of one of its characters, shown in
  // `column`.
  LineLayout(std::string_view text, uint64_t from, uint64_t end, uint64_t column = 0)
      : text_(text), at_(from), end_(end), column_(column) {}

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
};

}  // namespace text
