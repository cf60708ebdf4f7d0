#include "text/file_lines.h"

#include <algorithm>

namespace text {

static_assert(kSearchWindow % LineIndex::kCheckpointSpacing == 0,
              "a search window holds whole checkpoint intervals");

namespace {

// How far a line's break is looked for before the line index is asked,
// once the lines are counted.
constexpr uint64_t kNearBytes = uint64_t(1) << 20;
// Lines kept: more than a window shows.
constexpr size_t kKeptLines = 64;
// The most bytes a character of the text takes.
constexpr uint64_t kLongestCharacter = 4;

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

std::optional<LineExtent> FileLines::knownExtent(const LinePos& line) {
  const auto kept = std::find_if(longExtents_.begin(), longExtents_.end(),
                                 [&](const LineExtent& e) { return e.start == line.start; });
  if (kept != longExtents_.end()) {
    MarkUsed(longExtents_, kept);
    return longExtents_.back();
  }
  const std::string_view text = file_.bytes();
  LineExtent e = ExtentOfLine(text, line.start, line.start + kNearBytes);
  if (e.textEnd != kNoOffset) return e;
  // A long line: the count knows where it ends once it has passed its end.
  const uint64_t number = numberOf(line);
  if (number == LinePos::kUnknown) return std::nullopt;
  if (counted() && number >= index_.lineCount()) {
    // The last line: its text runs to the end of the file, but for a break
    // of its own.
    e.nextStart = kNoOffset;
    e.textEnd = text.size();
    if (text[e.textEnd - 1] == '\n' || text[e.textEnd - 1] == '\r') {
      --e.textEnd;
      if (text[e.textEnd] == '\n' && e.textEnd > line.start && text[e.textEnd - 1] == '\r')
        --e.textEnd;
    }
  } else if (const std::optional<uint64_t> next = index_.startIfCounted(number + 1)) {
    // The line ends with the break before the next line.
    e.nextStart = *next;
    e.textEnd = e.nextStart - 1;
    if (text[e.textEnd] == '\n' && e.textEnd > line.start && text[e.textEnd - 1] == '\r')
      --e.textEnd;
  } else {
    return std::nullopt;
  }
  Keep(longExtents_, e);
  return e;
}

LineExtent FileLines::extent(const LinePos& line) {
  if (const std::optional<LineExtent> known = knownExtent(line)) return *known;
  // The count has not reached the end of this long line: the line is laid
  // out to its break on every processor, the count waiting meanwhile, which
  // finds its end and its columns in one pass.
  const LineIndex::Pause pause(index_);
  const LineColumns& laidOut = keepColumns(
      std::make_unique<LineColumns>(LineColumns::UpToItsBreak(file_, line.start, reading_)));
  const std::string_view text = file_.bytes();
  LineExtent e = laidOut.end() < text.size() ? ExtentOfLine(text, laidOut.end(), laidOut.end() + 2)
                                             : LineExtent{0, text.size(), kNoOffset};
  e.start = line.start;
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
    // A long line: the index knows where it starts once the count has
    // passed its start; before, its break is looked for however far back
    // it lies.
    const std::optional<uint64_t> counted =
        number == LinePos::kUnknown ? std::nullopt : index_.startIfCounted(before);
    start = counted ? *counted : StartOfPreviousLine(text, line.start, 0);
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
  const uint64_t floor = start > kNearBytes ? start - kNearBytes : 0;
  if (const uint64_t near = StartOfLineHolding(text, start, floor); near != kNoOffset) {
    start = near;
  } else {
    // In a long line: the index knows where it starts once the count has
    // passed it; before, its start is looked for however far back it lies.
    const std::optional<uint64_t> number = index_.lineIfCounted(start);
    const std::optional<uint64_t> counted = number ? index_.startIfCounted(*number) : std::nullopt;
    start = counted ? *counted : StartOfLineHolding(text, start);
  }
  LinePos line{start, LinePos::kUnknown};
  line.number = numberOf(line);
  return line;
}

std::optional<TextMatch> FileLines::find(const TextPattern& pattern, bool backwards, uint64_t from,
                                         std::stop_token stop) {
  // The count waits, so that the search has every processor. A file whose
  // pages stay in memory is counted after it, from where the count was, on
  // the pages it brought in (sooner to the hit than counting in its pass);
  // one too large for that is counted in the search's own pass, so that no
  // byte of it is read from the disk twice.
  const LineIndex::Pause pause(index_);
  if (file_.keepsPages()) return FindInFile(file_, pattern, backwards, from, stop);
  return FindInFile(file_, pattern, backwards, from, stop,
                    {[this](const ScanChunk& chunk) { return index_.claimChunk(chunk); },
                     [this](uint64_t begin, uint64_t end) { index_.countWindow(begin, end); }});
}

LinePos FileLines::lineNumbered(uint64_t number) const {
  number = std::clamp<uint64_t>(number, 1, index_.lineCount());
  return {index_.startOfLine(number), number};
}

LineColumns& FileLines::keepColumns(std::unique_ptr<LineColumns> columns) {
  Keep(columns_, std::move(columns));
  return *columns_.back();
}

LineColumns& FileLines::columns(const LinePos& line, uint64_t end) {
  const auto kept = std::find_if(columns_.begin(), columns_.end(),
                                 [&](const auto& c) { return c->start() == line.start; });
  if (kept == columns_.end())
    return keepColumns(std::make_unique<LineColumns>(file_, line.start, end, reading_));
  MarkUsed(columns_, kept);
  return *columns_.back();
}

template <typename Ask>
auto FileLines::askColumns(const LinePos& line, Ask ask) {
  // Laying out a long line, and looking for its end, take every processor:
  // the count waits meanwhile.
  const std::optional<LineExtent> known = knownExtent(line);
  if (known && known->textEnd - line.start <= kNearBytes) return ask(columns(line, known->textEnd));
  const LineIndex::Pause pause(index_);
  // Looking for a long line's end may lay it out: the end comes first.
  return ask(columns(line, known ? known->textEnd : textEnd(line)));
}

uint64_t FileLines::columnOf(const LinePos& line, uint64_t offset) {
  if (offset <= line.start) return 0;
  return askColumns(line, [&](LineColumns& c) { return c.columnOf(offset); });
}

uint64_t FileLines::offsetOf(const LinePos& line, uint64_t column) {
  // A line whose first character takes a column (or that has no text)
  // shows it in column 0; its end is not needed for that. (No character
  // holds a break byte, so a break ends it however far it is decoded.)
  if (column == 0) {
    const std::string_view text = file_.bytes();
    LineLayout first(text, line.start,
                     std::min<uint64_t>(text.size(), line.start + kLongestCharacter), 0, reading_);
    if (ShownChar ch; !first.next(ch) || ch.width > 0) return line.start;
  }
  return askColumns(line, [&](LineColumns& c) { return c.offsetOf(column); });
}

LineLayout FileLines::layoutNear(const LinePos& line, uint64_t column) {
  return askColumns(line, [&](LineColumns& c) { return c.layoutNear(column); });
}

LineLayout FileLines::layoutToShow(const LinePos& line, uint64_t left, uint64_t right) {
  if (!knownExtent(line)) {
    // A long line whose end the count has not reached: its first bytes,
    // which hold no break, do when they reach past the right edge (and a
    // character cut by their end lies beyond it).
    const std::string_view text = file_.bytes();
    const uint64_t reach = std::min<uint64_t>(text.size(), line.start + kNearBytes);
    LineLayout first(text, line.start, reach, 0, reading_);
    for (ShownChar ch; first.next(ch);) {
      if (ch.column < right) continue;
      if (ch.offset + kLongestCharacter <= reach)
        return LineLayout(text, line.start, reach, 0, reading_);
      break;
    }
  }
  return layoutNear(line, left);
}

}  // namespace text
