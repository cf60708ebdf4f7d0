#pragma once

#include <cstdint>
#include <vector>

#include "os/file_map.h"
#include "text/line_layout.h"

namespace text {

// A character of a line: the offset of its first byte and its column.
struct ColumnMark {
  uint64_t offset = 0;
  uint64_t column = 0;
};

// The columns of one line of a mapped file, as LineLayout lays them out,
// found without laying the line out from its start each time. The column
// of the first character at or after every multiple of kSpacing bytes is
// kept once it is known, so a question about any place of a line already
// laid out that far lays out less than kSpacing bytes; the marks are found
// as far as a question needs, on a few threads for a long stretch, 32
// bytes at a time where the text is ASCII without tabs.
class LineColumns {
 public:
  static constexpr uint64_t kSpacing = 16 * 1024;

  // The line's text is bytes [start, end) of the file, which must stay
  // mapped and unchanged while this lives, read as `reading` says.
  LineColumns(const os::FileMap& file, uint64_t start, uint64_t end, os::TextReading reading);
  // The columns of the line that starts at `start` and whose end is not
  // known: the line is laid out whole on a few threads, up to its first
  // break (or the end of the file), which is its end; the end and every
  // mark are found in the one pass.
  static LineColumns UpToItsBreak(const os::FileMap& file, uint64_t start, os::TextReading reading);

  uint64_t start() const { return marks_.front().offset; }
  uint64_t end() const { return end_; }

  // The column of the character that holds the byte at offset (the column
  // after the text for the end).
  uint64_t columnOf(uint64_t offset);
  // The offset of the character shown in `column`, or the end when the
  // text is shorter.
  uint64_t offsetOf(uint64_t column);
  // A layout of the line from a character at or before the one shown in
  // `column`, less than kSpacing bytes before it.
  LineLayout layoutNear(uint64_t column);

 private:
  // The last mark at or before offset.
  const ColumnMark& markAtOffset(uint64_t offset) const;
  // The multiple of kSpacing whose mark is the next to find.
  uint64_t nextMultiple() const;
  bool allMarks() const { return nextMultiple() >= end_; }
  // Finds the marks of the multiples up to offset, or to the line's end.
  void extendTo(uint64_t offset);
  // The same on a few threads; with the end not known yet (kNoEnd), to
  // the line's first break, which then is its end.
  void extendInParallel(uint64_t offset);
  static constexpr uint64_t kNoEnd = ~uint64_t(0);

  bool pc() const { return reading_ == os::TextReading::Pc; }

  const os::FileMap& file_;
  os::TextReading reading_;
  uint64_t end_;
  // marks_[0] is the line's start; marks_[k] the first character at or
  // after firstMultiple_ + (k - 1) * kSpacing.
  std::vector<ColumnMark> marks_;
  uint64_t firstMultiple_;
};

}  // namespace text
