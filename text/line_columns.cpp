#include "text/line_columns.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <optional>
#include <string_view>

#include "os/utf8.h"
#include "text/parallel_scan.h"
#include "text/text_reading.h"

namespace text {
namespace {

constexpr uint64_t kTabStop = LineLayout::kTabStop;
// A stretch longer than this is laid out on a few threads.
constexpr uint64_t kParallelFrom = 2 * kScanChunkSize;

static_assert(kScanChunkSize % LineColumns::kSpacing == 0, "a scan chunk holds whole spacings");

// The columns a stretch of a line adds, as a function of the column it
// starts in: without a tab, a fixed count; after a tab, whose width depends
// on that column, a fixed count from the stop the first tab reached.
struct ColumnShift {
  bool tab = false;
  uint64_t before = 0;  // columns before the first tab
  uint64_t after = 0;   // columns from the first tab's stop

  uint64_t apply(uint64_t column) const {
    if (!tab) return column + before;
    return (column + before) / kTabStop * kTabStop + kTabStop + after;
  }
  void add(uint64_t width) { (tab ? after : before) += width; }
  void addTab() {
    after = tab ? after / kTabStop * kTabStop + kTabStop : 0;
    tab = true;
  }
};

using Bytes32 = unsigned char __attribute__((vector_size(32)));

// Lays out the characters of `bytes`, the text's bytes from offset `base`,
// from `pos`, the first byte of one of them, up to the first character that
// starts at or after `until`, adding their columns to shift; returns that
// character's offset, or, before it, that of a line break (LF or CR: the
// end of the line, which a line's text never holds). Characters are decoded
// no further than decodeEnd, as LineLayout decodes them within their line;
// bytes must reach it. Read as the PC character set (`pc`), every byte but
// a tab takes one column.
__attribute__((target_clones("avx2", "default"))) uint64_t Advance(std::string_view bytes,
                                                                   uint64_t base, uint64_t pos,
                                                                   uint64_t until,
                                                                   uint64_t decodeEnd, bool pc,
                                                                   ColumnShift& shift) {
  const Bytes32 tab = Bytes32{} + '\t', lf = Bytes32{} + '\n', cr = Bytes32{} + '\r',
                high = Bytes32{} + 0x7F;
  // In the PC reading no byte is high.
  const Bytes32 highMask = pc ? Bytes32{} : ~Bytes32{};
  while (pos < until) {
    const char* p = bytes.data() + (pos - base);
    if (until - pos >= 32) {
      Bytes32 v;
      std::memcpy(&v, p, sizeof v);
      const Bytes32 odd = Bytes32(((v > high) & highMask) | (v == lf) | (v == cr));
      const Bytes32 tabs = Bytes32(v == tab);
      uint64_t oddWords[4], tabWords[4];
      std::memcpy(oddWords, &odd, sizeof oddWords);
      std::memcpy(tabWords, &tabs, sizeof tabWords);
      // ASCII (any byte in the PC reading) without a break: one column a
      // byte, but for the tabs, each found by its lane.
      if ((oddWords[0] | oddWords[1] | oddWords[2] | oddWords[3]) == 0) {
        uint64_t lane = 0;  // the first not laid out yet
        for (int w = 0; w < 4; ++w) {
          // A bit a tab: the lowest of its lane's byte.
          for (uint64_t bits = tabWords[w] & 0x0101010101010101; bits != 0; bits &= bits - 1) {
            const uint64_t tabLane = uint64_t(w) * 8 + uint64_t(std::countr_zero(bits)) / 8;
            shift.add(tabLane - lane);
            shift.addTab();
            lane = tabLane + 1;
          }
        }
        shift.add(32 - lane);
        pos += 32;
        continue;
      }
    }
    // Character by character to the end of this block of 32.
    const uint64_t stop = std::min(until, pos + 32);
    while (pos < stop) {
      const auto byte = static_cast<unsigned char>(bytes[pos - base]);
      if (byte == '\n' || byte == '\r') return pos;
      if (byte == '\t') {
        shift.addTab();
        ++pos;
      } else if (byte < 0x80 || pc) {
        shift.add(1);
        ++pos;
      } else {
        const std::string_view rest =
            bytes.substr(pos - base, size_t(std::min<uint64_t>(4, decodeEnd - pos)));
        size_t length = 0;
        const char32_t ch = os::DecodeUtf8(rest, length);
        shift.add(os::IsStrayByte(ch, length) ? 1 : uint64_t(os::CharWidth(ch)));
        pos += length;
      }
    }
  }
  return pos;
}

// What laying out one scan chunk found, relative to its first character.
struct ChunkColumns {
  uint64_t first = 0;  // the first character at or after the chunk's start
  std::vector<std::pair<uint64_t, ColumnShift>> marks;
  uint64_t last = 0;      // the first character at or after the chunk's end
  ColumnShift shift;      // from first to last
  bool endsLine = false;  // the line's end lies in the chunk (last is its end)
};

}  // namespace

LineColumns::LineColumns(const os::FileMap& file, uint64_t start, uint64_t end,
                         os::TextReading reading)
    : file_(file),
      reading_(reading),
      end_(end),
      marks_{{start, 0}},
      firstMultiple_((start / kSpacing + 1) * kSpacing) {}

uint64_t LineColumns::nextMultiple() const {
  return firstMultiple_ + (marks_.size() - 1) * kSpacing;
}

uint64_t LineColumns::columnOf(uint64_t offset) {
  offset = std::clamp(offset, start(), end_);
  extendTo(offset);
  const ColumnMark& mark = markAtOffset(offset);
  LineLayout layout(file_.bytes(), mark.offset, end_, mark.column, reading_);
  for (ShownChar ch; layout.next(ch);)
    if (ch.offset + ch.length > offset) return ch.column;
  return layout.column();
}

uint64_t LineColumns::offsetOf(uint64_t column) {
  LineLayout layout = layoutNear(column);
  for (ShownChar ch; layout.next(ch);)
    if (ch.column + uint64_t(ch.width) > column) return ch.offset;
  return end_;
}

LineLayout LineColumns::layoutNear(uint64_t column) {
  // No byte is wider than a tab's eight columns, so the column lies at
  // least an eighth of its distance on in bytes; past that, the stretch laid
  // out doubles until a mark passes the column.
  for (uint64_t step = kSpacing; !allMarks() && marks_.back().column <= column; step *= 2) {
    const ColumnMark& last = marks_.back();
    extendTo(last.offset + std::max(step, (column - last.column) / kTabStop));
  }
  const ColumnMark& mark =
      *std::prev(std::upper_bound(marks_.begin(), marks_.end(), column,
                                  [](uint64_t c, const ColumnMark& m) { return c < m.column; }));
  return LineLayout(file_.bytes(), mark.offset, end_, mark.column, reading_);
}

const ColumnMark& LineColumns::markAtOffset(uint64_t offset) const {
  size_t k = offset < firstMultiple_ ? 0 : size_t((offset - firstMultiple_) / kSpacing + 1);
  k = std::min(k, marks_.size() - 1);
  // A character that runs over a multiple puts its mark a few bytes after it.
  if (marks_[k].offset > offset) --k;
  return marks_[k];
}

void LineColumns::extendTo(uint64_t offset) {
  const uint64_t target = std::min(offset, end_);
  if (allMarks() || nextMultiple() > target) return;
  if (target - marks_.back().offset >= kParallelFrom) {
    extendInParallel(target);
    return;
  }
  const std::string_view text = file_.bytes();
  const ColumnMark from = marks_.back();
  ColumnShift shift;
  uint64_t pos = from.offset;
  for (uint64_t m = nextMultiple(); m <= target && m < end_; m += kSpacing) {
    pos = Advance(text, 0, pos, m, end_, pc(), shift);
    marks_.push_back({pos, shift.apply(from.column)});
  }
}

LineColumns LineColumns::UpToItsBreak(const os::FileMap& file, uint64_t start,
                                      os::TextReading reading) {
  LineColumns columns(file, start, kNoEnd, reading);
  columns.extendInParallel(kNoEnd);
  return columns;
}

void LineColumns::extendInParallel(uint64_t target) {
  const ColumnMark from = marks_.back();
  const uint64_t firstNew = nextMultiple();
  // A line whose end is not known yet runs at most to the file's end: its
  // first break, found chunk by chunk, ends it.
  const bool endKnown = end_ != kNoEnd;
  const uint64_t lineEnd = endKnown ? end_ : file_.size();
  // Whole chunks: the work is done a chunk at a time anyway.
  const uint64_t to = target >= lineEnd
                          ? lineEnd
                          : std::min(lineEnd, (target / kScanChunkSize + 1) * kScanChunkSize);
  const uint64_t firstChunk = from.offset / kScanChunkSize;
  std::vector<ChunkColumns> chunks(size_t((to - 1) / kScanChunkSize - firstChunk + 1));

  // The first break found; chunks past it are not the line's.
  const std::optional<uint64_t> firstBreak = FirstInParallel(
      file_, from.offset, to, ScanOrder::Forward,
      [&](const ScanChunk& chunk) -> std::optional<uint64_t> {
        ChunkColumns& r = chunks[size_t(chunk.begin / kScanChunkSize - firstChunk)];
        r.first = chunk.begin == from.offset || pc()
                      ? chunk.begin
                      : CharacterAtOrAfter(file_, chunk.begin, start(), lineEnd);
        // Only the chunk's own bytes are read from the mapping; a character
        // that starts in its last three bytes may run on into the next
        // chunk, and is read without mapping it.
        const std::string_view mapped = file_.bytes().substr(0, chunk.end);
        const bool lastChunk = chunk.end >= lineEnd;
        const uint64_t decodeEnd = std::min(lineEnd, chunk.end);
        uint64_t pos = r.first;
        bool broken = false;  // a break ended the line
        auto advanceTo = [&](std::string_view bytes, uint64_t base, uint64_t until,
                             uint64_t decodeUntil) {
          pos = Advance(bytes, base, pos, until, decodeUntil, pc(), r.shift);
          broken = pos < until;
        };
        const uint64_t firstMark =
            std::max(firstNew, (chunk.begin + kSpacing - 1) / kSpacing * kSpacing);
        for (uint64_t m = firstMark; m < chunk.end && m < lineEnd && !broken; m += kSpacing) {
          advanceTo(mapped, 0, m, decodeEnd);
          if (!broken) r.marks.emplace_back(pos, r.shift);
        }
        if (!broken) advanceTo(mapped, 0, lastChunk ? lineEnd : chunk.end - 3, decodeEnd);
        if (!broken && !lastChunk && pos < chunk.end) {
          char tail[8];
          const size_t n = file_.peek(pos, {tail, size_t(std::min(lineEnd, chunk.end + 3) - pos)});
          advanceTo({tail, n}, pos, chunk.end, pos + n);
        }
        r.last = pos;
        r.endsLine = broken || lastChunk;
        if (!broken) return std::nullopt;
        return pos;
      });

  ColumnMark at = from;
  for (const ChunkColumns& r : chunks) {
    for (const auto& [offset, shift] : r.marks) marks_.push_back({offset, shift.apply(at.column)});
    at = {r.last, r.shift.apply(at.column)};
    if (r.endsLine) break;
  }
  if (!endKnown) end_ = std::min(lineEnd, firstBreak.value_or(kNoEnd));
}

}  // namespace text
