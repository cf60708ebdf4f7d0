// Line breaks, the sparse line index and the layout of a line, as the text
// browser uses them.
#include <gtest/gtest.h>
#include <unistd.h>

#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "os/file_map.h"
#include "tests/dialogs/scratch_dir.h"
#include "text/file_lines.h"
#include "text/line_breaks.h"
#include "text/line_index.h"
#include "text/line_layout.h"
#include "text/parallel_scan.h"
#include "text/text_reading.h"
#include "text/text_search.h"

namespace text {
namespace {

// The starts of the lines of a text, worked out byte by byte.
std::vector<uint64_t> ReferenceLineStarts(const std::string& text) {
  std::vector<uint64_t> starts{0};
  for (size_t i = 0; i < text.size(); ++i) {
    const bool lf = text[i] == '\n';
    const bool loneCr = text[i] == '\r' && (i + 1 == text.size() || text[i + 1] != '\n');
    if ((lf || loneCr) && i + 1 < text.size()) starts.push_back(i + 1);
  }
  return starts;
}

void WriteText(const std::string& path, const std::string& text) {
  std::ofstream(path, std::ios::binary) << text;
}

struct LinesCase {
  const char* name;
  std::string text;
  std::vector<uint64_t> starts;
};

class LineBreaks : public ::testing::TestWithParam<LinesCase> {};

TEST_P(LineBreaks, StepsForwardAndBackThroughEveryLine) {
  const LinesCase& c = GetParam();
  ASSERT_EQ(ReferenceLineStarts(c.text), c.starts) << "the case itself";
  std::vector<uint64_t> forward{0};
  for (uint64_t at = 0; (at = ExtentOfLine(c.text, at).nextStart) != kNoOffset;)
    forward.push_back(at);
  EXPECT_EQ(forward, c.starts);

  std::vector<uint64_t> backward{c.starts.back()};
  for (uint64_t at = c.starts.back(); (at = StartOfPreviousLine(c.text, at)) != kNoOffset;)
    backward.insert(backward.begin(), at);
  EXPECT_EQ(backward, c.starts);

  // The line that holds each byte, through the line index of the text.
  test_support::ScratchDir dir;
  WriteText(dir / "text", c.text);
  os::FileMap file;
  ASSERT_EQ(file.open(dir / "text"), 0);
  FileLines lines(file);
  for (size_t line = 0; line < c.starts.size(); ++line) {
    const uint64_t end = line + 1 < c.starts.size() ? c.starts[line + 1] : c.text.size();
    for (uint64_t at = c.starts[line]; at < end; ++at) {
      EXPECT_EQ(lines.lineAt(at).start, c.starts[line]) << "offset " << at;
      EXPECT_EQ(lines.lineAt(at).number, line + 1) << "offset " << at;
    }
  }
}

TEST_P(LineBreaks, CountsAsManyBreaksAsLinesEnd) {
  const LinesCase& c = GetParam();
  const bool endsWithBreak = !c.text.empty() && (c.text.back() == '\n' || c.text.back() == '\r');
  EXPECT_EQ(CountLineBreaks(c.text, -1), c.starts.size() - (endsWithBreak ? 0 : 1));
}

INSTANTIATE_TEST_SUITE_P(
    Texts, LineBreaks,
    ::testing::Values(
        LinesCase{"Empty", "", {0}}, LinesCase{"Lf", "ab\ncd\n", {0, 3}},
        LinesCase{"CrLf", "ab\r\ncd\r\n", {0, 4}}, LinesCase{"Cr", "ab\rcd\r", {0, 3}},
        LinesCase{"NoFinalBreak", "ab\ncd", {0, 3}}, LinesCase{"EmptyLines", "\n\r\n\r", {0, 1, 3}},
        LinesCase{"CrThenCrLf", "a\r\r\nb", {0, 2, 4}}, LinesCase{"LfCr", "a\n\rb", {0, 2, 3}},
        LinesCase{"Mixed", "one\r\ntwo\nthree\rfour", {0, 5, 9, 15}}),
    [](const auto& info) { return std::string(info.param.name); });

// The vector loops count 32 bytes at a time, up to 255 rounds per lane; a
// CR LF may straddle two blocks of 32; a text without CR takes one pass.
TEST(LineBreaks, CountOfALongTextMatchesAByteByByteCount) {
  for (const std::string alphabet : {"ab\n\r\t ", "ab\n\t "}) {
    std::mt19937 random(7);
    std::string text(300000, 'x');
    for (char& c : text) c = alphabet[random() % alphabet.size()];
    for (size_t cut : {size_t(0), size_t(31), size_t(33), size_t(8191), text.size()}) {
      const std::string part = text.substr(0, cut);
      const int next = cut < text.size() ? static_cast<unsigned char>(text[cut]) : -1;
      uint64_t expected = 0;
      for (size_t i = 0; i < part.size(); ++i) {
        const int after = i + 1 < part.size() ? static_cast<unsigned char>(part[i + 1]) : next;
        expected += part[i] == '\n' || (part[i] == '\r' && after != '\n');
      }
      EXPECT_EQ(CountLineBreaks(part, next), expected)
          << "first " << cut << " bytes, " << alphabet.size() << " kinds of byte";
    }
  }
}

// A file of several scan chunks whose chunk and checkpoint boundaries fall
// inside CR LF pairs and between a CR and the next line.
class LineIndexOfAFile : public ::testing::Test {
 protected:
  void SetUp() override {
    std::mt19937 random(11);
    while (text_.size() < 3 * kScanChunkSize + 1000) {
      text_.append(random() % 90, 'w');
      const char* breaks[] = {"\n", "\r\n", "\r"};
      text_ += breaks[random() % 3];
    }
    text_.replace(kScanChunkSize - 1, 2, "\r\n");
    text_.replace(2 * kScanChunkSize - 1, 2, "\rz");
    text_.replace(LineIndex::kCheckpointSpacing - 1, 2, "\r\n");
    WriteText(dir_ / "big.txt", text_);
    ASSERT_EQ(file_.open(dir_ / "big.txt"), 0);
  }

  test_support::ScratchDir dir_;
  std::string text_;
  os::FileMap file_;
};

TEST_F(LineIndexOfAFile, NumbersEveryLineAsAByteByByteCountDoes) {
  const std::vector<uint64_t> starts = ReferenceLineStarts(text_);
  LineIndex index(file_);
  // While it counts, a number or a start it gives is already the right one.
  for (size_t line = starts.size(); line-- > 0 && !index.ready();) {
    EXPECT_LE(index.linesCountedFromStart(), starts.size());
    if (const auto number = index.lineIfCounted(starts[line])) {
      EXPECT_EQ(*number, line + 1);
    }
    if (const auto start = index.startIfCounted(line + 1)) {
      EXPECT_EQ(*start, starts[line]) << "line " << line + 1;
    }
  }
  index.wait();
  EXPECT_EQ(index.linesCountedFromStart(), starts.size());
  EXPECT_EQ(index.lineCount(), starts.size());
  for (size_t line = 0; line < starts.size(); line += 97) {
    EXPECT_EQ(index.startOfLine(line + 1), starts[line]) << "line " << line + 1;
    EXPECT_EQ(index.lineOf(starts[line]), line + 1);
  }
  const uint64_t pairLf = kScanChunkSize;  // the LF of the CR LF across the first boundary
  EXPECT_EQ(index.lineOf(pairLf), index.lineOf(pairLf - 1));
  EXPECT_EQ(index.lineOf(text_.size() - 1), starts.size());
  EXPECT_EQ(index.startOfLine(starts.size() + 5), starts.back());
  EXPECT_EQ(index.startOfLine(0), 0u);
  EXPECT_EQ(index.startIfCounted(starts.size()), starts.back());
  EXPECT_FALSE(index.startIfCounted(starts.size() + 1));
}

// The count finds the first byte that is no UTF-8, whatever the chunk and
// checkpoint boundaries do to the characters around it.
TEST(LineIndex, FindsTheFirstByteThatIsNoUtf8AcrossEveryBoundary) {
  constexpr uint64_t kNone = kNoStrayByte;
  const uint64_t chunk = kScanChunkSize, checkpoint = LineIndex::kCheckpointSpacing;
  const struct {
    const char* name;
    uint64_t at;
    std::string bytes;
    uint64_t stray;  // from `at`, or kNone
  } cases[] = {
      {"a character across a chunk boundary", chunk - 1, "\xC3\xA9", kNone},
      {"four bytes across a checkpoint", checkpoint - 2, "\xF0\x9F\x98\x80", kNone},
      {"a lead byte ending a chunk", chunk - 1, "\xC3z", 0},
      {"a continuation byte starting a chunk", 2 * chunk, "\xA9", 0},
      {"a PC byte after a character across a boundary", chunk - 1, "\xC3\xA9\x82", 2},
      {"at the very end", 3 * chunk - 1, "\x82", 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::string text(3 * chunk, 'x');
    text.replace(c.at, c.bytes.size(), c.bytes);
    test_support::ScratchDir dir;
    WriteText(dir / "t", text);
    os::FileMap file;
    ASSERT_EQ(file.open(dir / "t"), 0);
    LineIndex index(file);
    index.wait();
    EXPECT_EQ(index.firstStrayByte(), c.stray == kNone ? kNone : c.at + c.stray);
    EXPECT_EQ(FirstStrayByte(file, 0, text.size()), index.firstStrayByte());
  }
}

// A search right after opening has the processors first: the count waits
// for it and then goes on, and every number comes out as a byte-by-byte
// count has it, whichever way the search went.
TEST_F(LineIndexOfAFile, TheCountWaitsForASearchAndGoesOnAfterIt) {
  const std::vector<uint64_t> starts = ReferenceLineStarts(text_);
  text_.replace(starts[starts.size() - 3], 6, "needle");
  WriteText(dir_ / "needle.txt", text_);
  os::FileMap file;
  ASSERT_EQ(file.open(dir_ / "needle.txt"), 0);
  for (const bool backwards : {false, true}) {
    FileLines lines(file);
    const auto hit =
        lines.find(TextPattern("needle", false), backwards, backwards ? text_.size() : 0, {});
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->offset, starts[starts.size() - 3]);
    ASSERT_TRUE(lines.waitForCount({}));
    EXPECT_EQ(lines.lineCount(), starts.size());
    EXPECT_EQ(lines.lineAt(hit->offset).number, starts.size() - 2);
    for (size_t line = 0; line < starts.size(); line += 1013)
      EXPECT_EQ(lines.lineAt(starts[line]).number, line + 1);
  }
}

// A search that counts the lines in its own pass counts every chunk it
// took, all of it, also one it was stopped in; the count does the rest,
// and every number comes out as a byte-by-byte count has it.
TEST_F(LineIndexOfAFile, ASearchThatCountsInItsPassCountsAllItTook) {
  const std::vector<uint64_t> starts = ReferenceLineStarts(text_);
  const uint64_t needle = starts[starts.size() / 2];
  text_.replace(needle, 6, "needle");
  WriteText(dir_ / "needle.txt", text_);
  os::FileMap file;
  ASSERT_EQ(file.open(dir_ / "needle.txt"), 0);
  const struct {
    const char* name;
    bool backwards, stopped;
  } cases[] = {{"forwards", false, false}, {"backwards", true, false}, {"stopped", false, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    LineIndex index(file);
    std::stop_source stop;
    const SearchAlongside counting{
        [&](const ScanChunk& chunk) {
          // Stopped as it takes its first chunk.
          if (c.stopped) stop.request_stop();
          return index.claimChunk(chunk);
        },
        [&](uint64_t begin, uint64_t end) { index.countWindow(begin, end); }};
    std::optional<TextMatch> hit;
    {
      const LineIndex::Pause pause(index);
      hit = FindInFile(file, TextPattern("needle", false), c.backwards,
                       c.backwards ? text_.size() : 0, stop.get_token(), counting);
    }
    if (c.stopped) {
      EXPECT_FALSE(hit);
    } else {
      ASSERT_TRUE(hit);
      EXPECT_EQ(hit->offset, needle);
    }
    index.wait();
    EXPECT_EQ(index.lineCount(), starts.size());
    for (size_t line = 0; line < starts.size(); line += 1013)
      EXPECT_EQ(index.lineOf(starts[line]), line + 1);
  }
}

TEST(LineIndex, AnEmptyFileIsOneEmptyLine) {
  test_support::ScratchDir dir;
  WriteText(dir / "empty", "");
  os::FileMap file;
  ASSERT_EQ(file.open(dir / "empty"), 0);
  LineIndex index(file);
  EXPECT_EQ(index.lineCount(), 1u);
  EXPECT_EQ(index.lineOf(0), 1u);
  EXPECT_EQ(index.startOfLine(3), 0u);
}

TEST(FileMap, RefusesWhatIsNotARegularFile) {
  test_support::ScratchDir dir;
  dir.dir("sub");
  os::FileMap file;
  EXPECT_EQ(file.open(dir / "sub"), EISDIR);
  EXPECT_EQ(file.open(dir / "missing"), ENOENT);
  EXPECT_EQ(file.open("/dev/null"), EACCES);
  EXPECT_FALSE(file.isOpen());
}

TEST(FileMap, BytesCutOffByAnotherProgramReadAsZeros) {
  test_support::ScratchDir dir;
  const size_t page = size_t(::sysconf(_SC_PAGESIZE));
  WriteText(dir / "log", std::string(3 * page, 'a'));
  os::FileMap file;
  ASSERT_EQ(file.open(dir / "log"), 0);
  ASSERT_EQ(::truncate((dir / "log").c_str(), off_t(page)), 0);
  EXPECT_EQ(file.bytes()[10], 'a');
  EXPECT_EQ(file.bytes()[2 * page + 5], '\0');
  EXPECT_EQ(CountLineBreaks(file.bytes(), -1), 0u);
}

struct Shown {
  uint64_t offset, column;
  int width;
  char32_t ch;
  bool operator==(const Shown&) const = default;
};

std::vector<Shown> Layout(const std::string& line,
                          os::TextReading reading = os::TextReading::Utf8) {
  std::vector<Shown> shown;
  LineLayout layout(line, 0, line.size(), 0, reading);
  for (ShownChar ch; layout.next(ch);) shown.push_back({ch.offset, ch.column, ch.width, ch.ch});
  return shown;
}

TEST(LineLayout, TabsRunToStopsOfEight) {
  EXPECT_EQ(Layout("a\tb\t\tc"), (std::vector<Shown>{{0, 0, 1, U'a'},
                                                     {1, 1, 7, U' '},
                                                     {2, 8, 1, U'b'},
                                                     {3, 9, 7, U' '},
                                                     {4, 16, 8, U' '},
                                                     {5, 24, 1, U'c'}}));
}

TEST(LineLayout, Utf8IsOneCharacterAndOtherBytesShowAsPcCharacters) {
  EXPECT_EQ(Layout("\xC3\xA9\xE4\xB8\xAD\xC9\x01"),
            (std::vector<Shown>{{0, 0, 1, U'é'},
                                {2, 1, 2, U'中'},
                                {5, 3, 1, U'╔'},  // C9h alone is not UTF-8
                                {6, 4, 1, U'☺'}}));
  EXPECT_EQ(
      Layout("\xC3\xA9\xC4\xBF\x01", os::TextReading::Pc),
      (std::vector<Shown>{
          {0, 0, 1, U'├'}, {1, 1, 1, U'⌐'}, {2, 2, 1, U'─'}, {3, 3, 1, U'┐'}, {4, 4, 1, U'☺'}}));
}

}  // namespace
}  // namespace text
