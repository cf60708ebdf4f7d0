#pragma once

#include <cstdint>
#include <string_view>

namespace toolkit {

// One character of a line as a text browser shows it.
struct ShownChar {
  uint64_t offset = 0;  // of its first byte in the text
  uint32_t length = 0;  // its bytes
  uint64_t column = 0;  // the column it starts in, from 0
  int width = 1;        // columns it takes
  char32_t ch = U' ';   // what is drawn in each of its columns
};

// Lays out the characters of one line, from its start: a tab runs to the
// next stop of 8 columns and is drawn as blanks; a valid UTF-8 sequence is
// one character (two columns when wide); any other byte is one character,
// drawn as the PC character of that byte, control bytes included.
class LineLayout {
 public:
  static constexpr int kTabStop = 8;

  // The line's text is bytes [start, end) of `text`.
  LineLayout(std::string_view text, uint64_t start, uint64_t end)
      : text_(text), at_(start), end_(end) {}

  // The next character; false at the end of the line.
  bool next(ShownChar& out);
  // The column after the last character laid out so far.
  uint64_t column() const { return column_; }

 private:
  std::string_view text_;
  uint64_t at_, end_;
  uint64_t column_ = 0;
};

// The column at which the byte at `offset` of a line starting at `start`
// is shown (the column after the line's text when offset is at its end).
uint64_t ColumnOfOffset(std::string_view text, uint64_t start, uint64_t offset);

// The offset of the character shown in `column` of the line [start, end),
// or `end` when the line is shorter.
uint64_t OffsetOfColumn(std::string_view text, uint64_t start, uint64_t end, uint64_t column);

}  // namespace toolkit
