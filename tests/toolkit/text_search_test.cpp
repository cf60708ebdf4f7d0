/*
 * Checks option parsing, matching in a memory buffer and searching a file in chunks. The file
 * tests share a fixture that writes a fresh file for each test, with four markers at fixed
 * offsets, and opens it before the test body runs. Expected results are those same offsets, so
 * marker positions and file size must change together.
 */
#include "toolkit/text_search.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "tests/dialogs/scratch_dir.h"
#include "toolkit/parallel_scan.h"

namespace toolkit {
namespace {

TEST(SearchOptions, LettersInEitherCaseAndAnyOrder) {
  const struct {
    const char* letters;
    bool ignoreCase, backwards, global;
  } cases[] = {
      {"", false, false, false}, {"u", true, false, false}, {"B", false, true, false},
      {"gb", false, true, true}, {"GUB", true, true, true}, {"x1 ", false, false, false},
  };
  for (const auto& c : cases) {
    const SearchOptions o = ParseSearchOptions(c.letters);
    EXPECT_EQ(o.ignoreCase, c.ignoreCase) << c.letters;
    EXPECT_EQ(o.backwards, c.backwards) << c.letters;
    EXPECT_EQ(o.global, c.global) << c.letters;
  }
}

TEST(TextPattern, FindsInABufferWithAndWithoutCase) {
  const std::string text = "xx Needle yy NEEDLE zz needle" + std::string(100, '.') + "nEeDlE";
  const TextPattern exact("needle", false), folded("needle", true);
  EXPECT_EQ(exact.findFirst(text, 0, text.size()), 23u);
  EXPECT_EQ(folded.findFirst(text, 0, text.size()), 3u);
  EXPECT_EQ(folded.findFirst(text, 4, text.size()), 13u);
  EXPECT_EQ(folded.findLast(text, 0, text.size()), text.size() - 6);
  EXPECT_EQ(folded.findLast(text, 0, 23), 13u);  // starts before 23 only
  // Only letters fold: "[" is not "{".
  EXPECT_EQ(TextPattern("a[", true).findFirst("A{ a[", 0, 5), 3u);
  EXPECT_EQ(TextPattern("q", true).findFirst(std::string(70, 'x') + "Q", 0, 71), 70u);
}

// A file of a few scan chunks with the text placed across chunk boundaries.
class FindInAFile : public ::testing::Test {
 protected:
  void SetUp() override {
    text_.assign(3 * kScanChunkSize + 500, '.');
    // Six dots give way to six letters, so the file's size and the later offsets stay put.
    for (uint64_t at : kAt) text_.replace(at, 6, "Marker");
    // The temporary stream is destroyed at the end of this statement, which flushes and closes the
    // file before it is opened below.
    std::ofstream(dir_ / "f.txt", std::ios::binary) << text_;
    ASSERT_EQ(file_.open(dir_ / "f.txt"), 0);
  }

  std::optional<uint64_t> find(const char* what, bool ignoreCase, bool backwards, uint64_t from) {
    const auto match = FindInFile(file_, TextPattern(what, ignoreCase), backwards, from);
    if (!match) return std::nullopt;
    // Any text expected to be found through this helper must be six bytes long.
    EXPECT_EQ(match->length, 6u);
    return match->offset;
  }

  // One inside the first chunk, one across the first boundary, one across
  // the second boundary, one at the very end.
  static constexpr uint64_t kAt[] = {100, kScanChunkSize - 3, 2 * kScanChunkSize - 1,
                                     3 * kScanChunkSize + 494};
  // Declared before file_, so it is destroyed after it.
  test_support::ScratchDir dir_;
  std::string text_;
  os::FileMap file_;
};

TEST_F(FindInAFile, ForwardFindsTheFirstOccurrenceFromThePosition) {
  EXPECT_EQ(find("Marker", false, false, 0), kAt[0]);
  EXPECT_EQ(find("Marker", false, false, kAt[0] + 1), kAt[1]);
  EXPECT_EQ(find("Marker", false, false, kAt[1] + 1), kAt[2]);
  EXPECT_EQ(find("Marker", false, false, kAt[2] + 1), kAt[3]);
  // Only "arker" is left from here, and the search does not wrap round to the start.
  EXPECT_EQ(find("Marker", false, false, kAt[3] + 1), std::nullopt);
  EXPECT_EQ(find("MARKER", true, false, kAt[0] + 1), kAt[1]);
  EXPECT_EQ(find("MARKER", false, false, 0), std::nullopt);
}

TEST_F(FindInAFile, BackwardsFindsTheLastOccurrenceBeforeThePosition) {
  EXPECT_EQ(find("Marker", false, true, text_.size()), kAt[3]);
  // A backwards search leaves out a match starting at the position itself, so passing the last
  // hit's offset steps to the one before.
  EXPECT_EQ(find("Marker", false, true, kAt[3]), kAt[2]);
  EXPECT_EQ(find("marker", true, true, kAt[2]), kAt[1]);
  EXPECT_EQ(find("Marker", false, true, kAt[1]), kAt[0]);
  EXPECT_EQ(find("Marker", false, true, kAt[0]), std::nullopt);
}

TEST_F(FindInAFile, AnEmptyTextOrOneLongerThanTheFileIsNotFound) {
  EXPECT_EQ(find("", false, false, 0), std::nullopt);
  EXPECT_EQ(FindInFile(os::FileMap(), TextPattern("x", false), false, 0), std::nullopt);
  EXPECT_EQ(FindInFile(file_, TextPattern(std::string(text_.size() + 1, '.'), false), false, 0),
            std::nullopt);
}

}  // namespace
}  // namespace toolkit
