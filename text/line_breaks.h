#pragma once

#include <cstdint>
#include <string_view>

namespace text {

// Lines of a text end with LF, CR LF or a lone CR. A line break is counted
// at its last byte: the LF, or the CR that no LF follows. The last line of
// a text needs no break; a text that ends with a break has no empty line
// after it.

inline constexpr uint64_t kNoOffset = ~uint64_t(0);

// The number of line breaks whose last byte lies in `bytes`. `next` is the
// byte that follows them in the text, or -1 when they end the text (it
// tells a lone CR at the end from the first half of a CR LF).
uint64_t CountLineBreaks(std::string_view bytes, int next);
// The same, and whether a byte from 80h up is among them, in the one pass.
struct BreakCount {
  uint64_t breaks = 0;
  bool highBytes = false;
};
BreakCount CountLineBreaksAndHighBytes(std::string_view bytes, int next);

// The first byte at or after `from` that is LF or CR, or kNoOffset.
uint64_t FindBreakByte(std::string_view text, uint64_t from);

// Where a line starting at `start` ends: its text is [start, textEnd) and
// the next line starts at nextStart (kNoOffset when it is the last line).
struct LineExtent {
  uint64_t start = 0;
  uint64_t textEnd = 0;
  uint64_t nextStart = kNoOffset;
};
// The extent of the line, its break looked for before `limit` only: when
// none lies there and the text goes on, textEnd is kNoOffset.
LineExtent ExtentOfLine(std::string_view text, uint64_t start, uint64_t limit = kNoOffset);

// The start of the line before the one starting at `start`; kNoOffset for
// the first line, or when that line starts before `floor`.
uint64_t StartOfPreviousLine(std::string_view text, uint64_t start, uint64_t floor = 0);

// The start of the line that holds the byte at offset (a byte of its break
// included), however far back it lies; with a `floor` above 0, kNoOffset
// when it starts before floor.
uint64_t StartOfLineHolding(std::string_view text, uint64_t offset, uint64_t floor = 0);

}  // namespace text
