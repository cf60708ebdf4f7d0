#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <stop_token>
#include <utility>
#include <vector>

#include "os/file_map.h"
#include "text/line_breaks.h"
#include "text/line_columns.h"
#include "text/line_index.h"
#include "text/line_layout.h"
#include "text/text_reading.h"
#include "text/text_search.h"

namespace text {

// A line of a text: where it starts and its number, from 1; 0 while the
// number is not known, before the count reaches the line.
struct LinePos {
  static constexpr uint64_t kUnknown = 0;
  uint64_t start = 0;
  uint64_t number = 1;
};

// The lines of a mapped file as a text browser moves through them, each
// step taking about as long whatever the length of the lines, and none
// waiting for the line count: a line's break is looked for nearby first,
// then through the line index once the count has passed it, else further
// away on every processor; the ends of long lines are kept. The columns of
// the lines in use are kept too (LineColumns). Only a question asked by
// line number waits for the count. Work that takes every processor (a
// search, a long line's break or layout) has the count wait meanwhile.
class FileLines {
 public:
  // The file must stay mapped, unchanged, while this lives.
  explicit FileLines(const os::FileMap& file);

  // How the text is read (text_reading.h): as its first bytes say at first,
  // as the PC character set once a byte that is no UTF-8 turned up, unless
  // a reading was chosen.
  os::TextReading reading() const { return reading_; }
  // Takes the PC reading when the count found a byte that is no UTF-8 and
  // no reading was chosen; true when the reading changed.
  bool followCount();
  // The same for a byte found elsewhere (where a line was laid out).
  bool strayByteFound();
  // Reads the text so from now on, whatever its bytes.
  void chooseReading(os::TextReading reading);

  // Whether the lines are counted; until then the questions that need the
  // count wait for it.
  bool counted() const { return index_.ready(); }
  uint64_t lineCount() const { return index_.lineCount(); }

  LineExtent extent(const LinePos& line);
  // Whether the line's extent is known without looking far for its break:
  // not for a long line whose end the count has not reached yet.
  bool endKnown(const LinePos& line) { return knownExtent(line).has_value(); }
  uint64_t textEnd(const LinePos& line) { return extent(line).textEnd; }
  std::optional<LinePos> next(const LinePos& line);
  std::optional<LinePos> previous(const LinePos& line);
  // Waits for the count; false when stopped first.
  bool waitForCount(std::stop_token stop) const { return index_.wait(stop); }
  // The lines counted so far from the start on: all of them once counted.
  uint64_t linesCountedFromStart() const { return index_.linesCountedFromStart(); }
  // The line's number, once the count has reached it.
  uint64_t numberOf(const LinePos& line) const;

  // FindInFile in the text; a count that runs meanwhile waits for it, so
  // that the search has every processor, and goes on after it on the pages
  // it read, or, in a file too large to keep them, is done in the search's
  // own pass.
  std::optional<TextMatch> find(const TextPattern& pattern, bool backwards, uint64_t from,
                                std::stop_token stop);

  // The line that holds the byte at offset (the last line for the end),
  // its number when known.
  LinePos lineAt(uint64_t offset);
  LinePos lastLine() { return lineAt(file_.size()); }
  // Line `number`; numbers beyond the last line give the last line. Waits
  // for the count.
  LinePos lineNumbered(uint64_t number) const;

  // The column of the character that holds the byte at offset of the line
  // (the column after its text for the end of its text).
  uint64_t columnOf(const LinePos& line, uint64_t offset);
  // The offset of the character of the line shown in `column`, or the end
  // of its text.
  uint64_t offsetOf(const LinePos& line, uint64_t column);
  // A layout of the line from a character at or a little before the one
  // shown in `column`.
  LineLayout layoutNear(const LinePos& line, uint64_t column);
  // A layout that shows the line's columns [left, right): layoutNear's, or,
  // for a line whose end is not known, one from its start when its first
  // bytes reach past `right`, so that it shows without its end looked for.
  LineLayout layoutToShow(const LinePos& line, uint64_t left, uint64_t right);

 private:
  std::optional<LineExtent> knownExtent(const LinePos& line);
  LineColumns& keepColumns(std::unique_ptr<LineColumns> columns);
  // The columns of the line whose text ends at `end`.
  LineColumns& columns(const LinePos& line, uint64_t end);
  // ask(columns of the line), the count waiting while a long line is laid
  // out.
  template <typename Ask>
  auto askColumns(const LinePos& line, Ask ask);
  bool takeReading(os::TextReading reading);

  const os::FileMap& file_;
  os::TextReading reading_;
  bool readingChosen_ = false;
  LineIndex index_;
  // The extents of long lines, and the columns of the lines in use, the
  // most recently used last.
  std::vector<LineExtent> longExtents_;
  std::vector<std::unique_ptr<LineColumns>> columns_;
};

}  // namespace text
