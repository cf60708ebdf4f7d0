#include "text/file_lines.h"

#include <algorithm>

namespace text {
namespace {

// How far a line's break is looked for before the line index is asked,
// once the lines are counted.
constexpr uint64_t kNearBytes = uint64_t(1) << 20;
// Lines kept: more than a window shows.
constexpr size_t kKeptLines = 64;

// Moves the element to the back, where the most recently used are.
template <typename T>
void MarkUsed(std::vector<T>& kept, typename std::vector<T>::iterator it) {
  std::rotate(it, it + 1, kept.end());
}

template <typename T>
void Keep(std::vector<T>& kept, T item) {
  if (kept.size() >= kKeptLines) kept.erase(kept.begin());
  kept.push_back(std::move(item));
}

}  // namespace

FileLines::FileLines(const os::FileMap& file)
    : file_(file), reading_(SampleReading(file)), index_(file) {}

bool FileLines::takeReading(os::TextReading reading) {
  if (reading == reading_) return false;
  reading_ = reading;
  columns_.clear();  // laid out in the other reading
  return true;
}

bool FileLines::followCount() {
  return !readingChosen_ && index_.firstStrayByte() != kNoStrayByte &&
         takeReading(os::TextReading::Pc);
}

bool FileLines::strayByteFound() {
  return !readingChosen_ && takeReading(os::TextReading::Pc);
}

void FileLines::chooseReading(os::TextReading reading) {
  readingChosen_ = true;
  takeReading(reading);
}

LineExtent FileLines::extent(const LinePos& line) {
  const auto kept = std::find_if(longExtents_.begin(), longExtents_.end(),
                                 [&](const LineExtent& e) { return e.start == line.start; });
  if (kept != longExtents_.end()) {
    MarkUsed(longExtents_, kept);
    return longExtents_.back();
  }
  const std::string_view text = file_.bytes();
  // The break is looked for nearby, then, until the lines are counted,
  // from there on.
  LineExtent e = ExtentOfLine(text, line.start, line.start + kNearBytes);
  if (e.textEnd == kNoOffset && !counted()) {
    const uint64_t at = FindBreakByte(text, line.start + kNearBytes);
    e = at == kNoOffset ? LineExtent{line.start, text.size(), kNoOffset}
                        : ExtentOfLine(text, at, at + 2);
  }
  e.start = line.start;
  if (e.textEnd != kNoOffset) {
    if (e.textEnd - line.start > kNearBytes) Keep(longExtents_, e);
    return e;
  }
  const uint64_t number = numberOf(line);
  if (number < index_.lineCount()) {
    // The line ends with the break before the next line.
    e.nextStart = index_.startOfLine(number + 1);
    e.textEnd = e.nextStart - 1;
    if (text[e.textEnd] == '\n' && e.textEnd > line.start && text[e.textEnd - 1] == '\r')
      --e.textEnd;
  } else {
    // The last line: its text runs to the end of the file, but for a break
    // of its own.
    e.nextStart = kNoOffset;
    e.textEnd = text.size();
    if (text[e.textEnd - 1] == '\n' || text[e.textEnd - 1] == '\r') {
      --e.textEnd;
      if (text[e.textEnd] == '\n' && e.textEnd > line.start && text[e.textEnd - 1] == '\r')
        --e.textEnd;
    }
  }
  Keep(longExtents_, e);
  return e;
}

uint64_t FileLines::numberOf(const LinePos& line) const {
  if (line.number != LinePos::kUnknown) return line.number;
  return index_.lineIfCounted(line.start).value_or(LinePos::kUnknown);
}

std::optional<LinePos> FileLines::next(const LinePos& line) {
  const uint64_t start = extent(line).nextStart;
  if (start == kNoOffset) return std::nullopt;
  const uint64_t number = numberOf(line);
  return LinePos{start, number == LinePos::kUnknown ? LinePos::kUnknown : number + 1};
}

std::optional<LinePos> FileLines::previous(const LinePos& line) {
  if (line.start == 0) return std::nullopt;
  const auto kept = std::find_if(longExtents_.begin(), longExtents_.end(),
                                 [&](const LineExtent& e) { return e.nextStart == line.start; });
  const uint64_t number = numberOf(line);
  const uint64_t before = number == LinePos::kUnknown ? LinePos::kUnknown : number - 1;
  if (kept != longExtents_.end()) return LinePos{kept->start, before};
  const std::string_view text = file_.bytes();
  const uint64_t floor = line.start > kNearBytes ? line.start - kNearBytes : 0;
  uint64_t start = StartOfPreviousLine(text, line.start, floor);
  if (start == kNoOffset) {
    // A long line: the index knows where it starts, once counted; before,
    // its break is looked for however far back it lies.
    start = counted() ? index_.startOfLine(numberOf(line) - 1)
                      : StartOfPreviousLine(text, line.start, 0);
  }
  if (start == kNoOffset) return std::nullopt;
  return LinePos{start, before};
}

LinePos FileLines::lineAt(uint64_t offset) {
  const std::string_view text = file_.bytes();
  offset = std::min<uint64_t>(offset, text.size());
  // The start of the line: after the last break before the offset. At the
  // end of a text that ends with a break, that is the last line's.
  uint64_t start = offset;
  if (start == text.size() && start > 0 && (text[start - 1] == '\n' || text[start - 1] == '\r')) {
    --start;
    if (text[start] == '\n' && start > 0 && text[start - 1] == '\r') --start;
  }
  start = StartOfLineHolding(text, start);
  LinePos line{start, LinePos::kUnknown};
  line.number = numberOf(line);
  return line;
}

std::optional<TextMatch> FileLines::find(const TextPattern& pattern, bool backwards, uint64_t from,
                                         std::stop_token stop) {
  const LineIndex::Pause pause(index_);
  return FindInFile(file_, pattern, backwards, from, stop);
}

LinePos FileLines::lineNumbered(uint64_t number) const {
  number = std::clamp<uint64_t>(number, 1, index_.lineCount());
  return {index_.startOfLine(number), number};
}

LineColumns& FileLines::columns(const LinePos& line) {
  const auto kept = std::find_if(columns_.begin(), columns_.end(),
                                 [&](const auto& c) { return c->start() == line.start; });
  if (kept != columns_.end()) {
    MarkUsed(columns_, kept);
  } else {
    Keep(columns_, std::make_unique<LineColumns>(file_, line.start, textEnd(line), reading_));
  }
  return *columns_.back();
}

uint64_t FileLines::columnOf(const LinePos& line, uint64_t offset) {
  return columns(line).columnOf(offset);
}

uint64_t FileLines::offsetOf(const LinePos& line, uint64_t column) {
  return columns(line).offsetOf(column);
}

LineLayout FileLines::layoutNear(const LinePos& line, uint64_t column) {
  return columns(line).layoutNear(column);
}

}  // namespace text
