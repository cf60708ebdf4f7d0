// The columns and the ends of lines several scan chunks long, as the text
// browser finds them, against a layout of the whole line from its start.
#include <gtest/gtest.h>

#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "os/file_map.h"
#include "tests/dialogs/scratch_dir.h"
#include "text/file_lines.h"
#include "text/line_columns.h"
#include "text/line_layout.h"
#include "text/parallel_scan.h"

namespace text {
namespace {

constexpr const char* kFirstLine = "a short first line\n";

// Every character of a line as LineLayout shows it from the line's start,
// and the column after the line.
struct ReferenceLayout {
  std::vector<ShownChar> chars;
  uint64_t endColumn = 0;

  ReferenceLayout(std::string_view text, uint64_t start, uint64_t end, os::TextReading reading) {
    LineLayout layout(text, start, end, 0, reading);
    for (ShownChar ch; layout.next(ch);) chars.push_back(ch);
    endColumn = layout.column();
  }
  // The character that holds the byte at offset, or none at the end.
  const ShownChar* at(uint64_t offset) const {
    auto it = std::upper_bound(chars.begin(), chars.end(), offset,
                               [](uint64_t o, const ShownChar& c) { return o < c.offset; });
    return it == chars.begin() ? nullptr : &*std::prev(it);
  }
  // The character that takes the column where ch stands: ch itself, or for
  // a combining mark, which takes none, the first one after it that does.
  const ShownChar* occupant(const ShownChar* ch) const {
    while (ch && ch->width == 0) ch = ch + 1 == chars.data() + chars.size() ? nullptr : ch + 1;
    return ch;
  }
};

struct Alphabet {
  const char* name;
  std::vector<std::string> pieces;  // the first is drawn most often
  os::TextReading reading = os::TextReading::Utf8;
};
void PrintTo(const Alphabet& alphabet, std::ostream* out) {
  *out << alphabet.name;
}

// A line of `size` bytes after kFirstLine, made of the pieces, with a
// character of two, three and four bytes laid across each scan-chunk
// boundary and each mark spacing of the first chunks.
std::string LongLine(const Alphabet& alphabet, size_t size) {
  std::mt19937 random(3);
  std::string line;
  while (line.size() < size) {
    const size_t k = random() % 4 == 0 ? 0 : random() % alphabet.pieces.size();
    line += alphabet.pieces[k];
  }
  line.resize(size);
  const size_t first = std::string_view(kFirstLine).size();
  auto across = [&](uint64_t boundary, const std::string& character, size_t before) {
    if (boundary < first + before || boundary - first + character.size() > line.size()) return;
    line.replace(boundary - first - before, character.size(), character);
  };
  for (uint64_t b = kScanChunkSize; b < first + size; b += kScanChunkSize) {
    across(b, "\xC3\xA9", 1);
    across(b + LineColumns::kSpacing, "\xE4\xB8\xAD", 2);
    across(b + 2 * LineColumns::kSpacing, "\xF0\x9F\x98\x80", 3);
  }
  for (uint64_t b = LineColumns::kSpacing; b < 8 * LineColumns::kSpacing;
       b += LineColumns::kSpacing)
    across(b, "\xE4\xB8\xAD", 1);
  return line;
}

class LongLineColumns : public ::testing::TestWithParam<Alphabet> {
 protected:
  void SetUp() override {
    line_ = LongLine(GetParam(), 3 * kScanChunkSize + 12345);
    text_ = kFirstLine + line_ + "\nlast\n";
    std::ofstream(dir_ / "long.txt", std::ios::binary) << text_;
    ASSERT_EQ(file_.open(dir_ / "long.txt"), 0);
    start_ = std::string_view(kFirstLine).size();
    end_ = start_ + line_.size();
  }

  // Offsets to ask about: scattered, and around every boundary that a
  // mark or a chunk of the work could get wrong.
  std::vector<uint64_t> offsets() const {
    std::vector<uint64_t> at{start_, end_};
    for (uint64_t o = start_; o < end_; o += 49999) at.push_back(o);
    for (uint64_t b = LineColumns::kSpacing; b < end_; b += LineColumns::kSpacing) {
      const bool nearChunkStart = b % kScanChunkSize <= 2 * LineColumns::kSpacing;
      if (!nearChunkStart && b > 8 * LineColumns::kSpacing) continue;
      for (uint64_t d = 0; d < 4; ++d) at.push_back(b - d), at.push_back(b + d);
    }
    std::erase_if(at, [&](uint64_t o) { return o < start_ || o > end_; });
    return at;
  }

  void expectLikeTheReference(LineColumns& columns, const ReferenceLayout& reference,
                              const std::vector<uint64_t>& offsets) {
    for (const uint64_t offset : offsets) {
      const ShownChar* ch = offset == end_ ? nullptr : reference.at(offset);
      const uint64_t column = ch ? ch->column : reference.endColumn;
      ASSERT_EQ(columns.columnOf(offset), column) << "offset " << offset;
      ch = reference.occupant(ch);
      ASSERT_EQ(columns.offsetOf(column), ch ? ch->offset : end_) << "column " << column;
      if (ch && ch->width > 1) {  // any column of a wide character or a tab
        ASSERT_EQ(columns.offsetOf(column + uint64_t(ch->width) - 1), ch->offset);
      }
      LineLayout near = columns.layoutNear(column);
      ShownChar shown;
      while (near.next(shown) && shown.column + uint64_t(shown.width) <= column) {
      }
      if (ch) {
        ASSERT_EQ(shown.offset, ch->offset) << "layout near column " << column;
      }
    }
    EXPECT_EQ(columns.offsetOf(reference.endColumn + 1000), end_);
  }

  test_support::ScratchDir dir_;
  std::string line_, text_;
  os::FileMap file_;
  uint64_t start_ = 0, end_ = 0;
};

TEST_P(LongLineColumns, AreThoseOfALayoutFromTheLineStartWhateverIsAskedFirst) {
  const os::TextReading reading = GetParam().reading;
  const ReferenceLayout reference(text_, start_, end_, reading);
  std::vector<uint64_t> nearFirst = offsets();
  std::sort(nearFirst.begin(), nearFirst.end());
  // Asked from the start on, the marks are found a little at a time.
  LineColumns stepByStep(file_, start_, end_, reading);
  expectLikeTheReference(stepByStep, reference, nearFirst);
  // Asked about the end first, the whole line is laid out on a few threads.
  LineColumns endFirst(file_, start_, end_, reading);
  EXPECT_EQ(endFirst.columnOf(end_), reference.endColumn);
  expectLikeTheReference(endFirst, reference,
                         std::vector<uint64_t>(nearFirst.rbegin(), nearFirst.rend()));
  // A far column first does the same by the column.
  LineColumns columnFirst(file_, start_, end_, reading);
  EXPECT_EQ(columnFirst.offsetOf(reference.endColumn - 1), reference.chars.back().offset);
  // With its end not known, the line is laid out whole up to its break,
  // which is found on the way.
  LineColumns toItsBreak = LineColumns::UpToItsBreak(file_, start_, reading);
  EXPECT_EQ(toItsBreak.end(), end_);
  expectLikeTheReference(toItsBreak, reference, nearFirst);
}

INSTANTIATE_TEST_SUITE_P(
    Alphabets, LongLineColumns,
    ::testing::Values(
        Alphabet{"MostlyAscii",
                 {"word ", "\t", "\xC3\xA9", "\xE4\xB8\xAD", "\xF0\x9F\x98\x80", "e\xCC\x81",
                  "\xC3", "\x80\x80", "\xE4\xB8", "\xEF\xBF\xBD", "\x01"}},
        Alphabet{"MostlyWideAndBroken",
                 {"\xE4\xB8\xAD\xE6\x96\x87", "\t", "\xC3\xA9", "x", "\xF0\x9F\x98", "\xBF"}},
        Alphabet{"WideAndBrokenAsPc",
                 {"\xE4\xB8\xAD\xE6\x96\x87", "\t", "\xC3\xA9", "x", "\xF0\x9F\x98", "\xBF"},
                 os::TextReading::Pc}),
    [](const auto& info) { return std::string(info.param.name); });

// A line laid out up to its break ends where its first break is, however
// the break and the characters before it fall across the scan chunks, with
// the columns a layout from its start gives.
TEST(LineColumns, UpToItsBreakEndsTheLineAtItsFirstBreakWhereverItFalls) {
  const uint64_t chunk = kScanChunkSize;
  const struct {
    const char* name;
    uint64_t at;
    std::string bytes;
    uint64_t end;  // of the line's text
  } cases[] = {
      {"an LF ending a chunk", chunk - 1, "\n", chunk - 1},
      {"an LF starting a chunk", chunk, "\n", chunk},
      {"a CR LF across chunks", chunk - 1, "\r\n", chunk - 1},
      {"a CR after a lead byte", chunk - 2, "\xC3\r", chunk - 1},
      {"an LF after a character across chunks", chunk - 1, "\xC3\xA9\n", chunk + 1},
      {"an LF in the third chunk, a CR later", 2 * chunk + 5, "\nx\r", 2 * chunk + 5},
      {"no break", 0, "", 3 * chunk},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::string text(3 * chunk, 'x');
    for (uint64_t at = 1000; at < text.size(); at += 77777) text[at] = '\t';
    text.replace(c.at, c.bytes.size(), c.bytes);
    test_support::ScratchDir dir;
    std::ofstream(dir / "t", std::ios::binary) << text;
    os::FileMap file;
    ASSERT_EQ(file.open(dir / "t"), 0);
    LineColumns columns = LineColumns::UpToItsBreak(file, 0, os::TextReading::Utf8);
    EXPECT_EQ(columns.end(), c.end);
    EXPECT_EQ(columns.columnOf(c.end),
              ReferenceLayout(text, 0, c.end, os::TextReading::Utf8).endColumn);
  }
}

// Line ends and the lines before and after long ones, by the browser's
// steps, against the starts worked out byte by byte.
TEST(FileLines, StepsOverLongLinesBothWaysAndEndsThemRight) {
  test_support::ScratchDir dir;
  const std::string longLine(3 * kScanChunkSize / 2, 'x');
  const std::vector<std::string> lines = {
      "first\r\n", longLine + "\r\n", "short\n", longLine + "\r", "x\n", "\n", longLine};
  std::string text;
  std::vector<LineExtent> expected;
  for (const std::string& line : lines) {
    const uint64_t start = text.size();
    text += line;
    const size_t breakLength = line.ends_with("\r\n")                         ? 2
                               : line.ends_with('\n') || line.ends_with('\r') ? 1
                                                                              : 0;
    expected.push_back({start, start + line.size() - breakLength, text.size()});
  }
  expected.back().nextStart = kNoOffset;
  for (const bool finalBreak : {false, true}) {
    if (finalBreak) {
      text += "\r\n";
      expected.back().textEnd = text.size() - 2;
    }
    std::ofstream(dir / "lines.txt", std::ios::binary) << text;
    os::FileMap file;
    ASSERT_EQ(file.open(dir / "lines.txt"), 0);
    FileLines fileLines(file);
    std::optional<LinePos> line = LinePos{};
    for (size_t n = 0; n < expected.size(); ++n, line = fileLines.next(*line)) {
      ASSERT_TRUE(line) << "line " << n + 1;
      const LineExtent e = fileLines.extent(*line);
      EXPECT_EQ(e.start, expected[n].start) << "line " << n + 1;
      EXPECT_EQ(e.textEnd, expected[n].textEnd) << "line " << n + 1;
      EXPECT_EQ(e.nextStart, expected[n].nextStart) << "line " << n + 1;
    }
    EXPECT_FALSE(line);
    // And back, from a fresh start that knows none of the ends yet.
    FileLines fresh(file);
    line = fresh.lineNumbered(expected.size());
    for (size_t n = expected.size(); n-- > 0; line = fresh.previous(*line)) {
      ASSERT_TRUE(line) << "line " << n + 1;
      EXPECT_EQ(line->start, expected[n].start) << "line " << n + 1;
      EXPECT_EQ(line->number, n + 1);
    }
    EXPECT_FALSE(line);
    // And back from the end, with no line number asked for: each step finds
    // its line, counted or not, and numbers it once the count has.
    FileLines unnumbered(file);
    line = unnumbered.lastLine();
    for (size_t n = expected.size(); n-- > 0; line = unnumbered.previous(*line)) {
      ASSERT_TRUE(line) << "line " << n + 1;
      EXPECT_EQ(line->start, expected[n].start) << "line " << n + 1;
      EXPECT_TRUE(line->number == n + 1 || line->number == LinePos::kUnknown);
    }
    EXPECT_FALSE(line);
    // The line that holds a byte in the middle of each, counted or not.
    for (FileLines* lines : {&unnumbered, &fileLines}) {
      if (lines == &fileLines) {
        ASSERT_TRUE(fileLines.waitForCount({}));
      }
      for (size_t n = 0; n < expected.size(); ++n) {
        const LinePos at = lines->lineAt((expected[n].start + expected[n].textEnd) / 2);
        EXPECT_EQ(at.start, expected[n].start) << "line " << n + 1;
        EXPECT_TRUE(at.number == n + 1 || at.number == LinePos::kUnknown) << "line " << n + 1;
      }
    }
    ASSERT_TRUE(unnumbered.waitForCount({}));
    EXPECT_EQ(unnumbered.numberOf({expected[4].start, LinePos::kUnknown}), 5u);
    EXPECT_EQ(fresh.lineAt(expected[3].start + 5).start, expected[3].start);
    EXPECT_EQ(fresh.columnOf(LinePos{expected[1].start, 2}, expected[1].textEnd), longLine.size());
  }
}

}  // namespace
}  // namespace text
