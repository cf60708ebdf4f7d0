#include "text/text_search.h"

#include <gtest/gtest.h>

#include <fstream>
#include <random>
#include <string>

#include "tests/dialogs/scratch_dir.h"
#include "text/parallel_scan.h"

namespace text {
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

// Where a pattern is first found in a text, and how long the match is.
struct MatchCase {
  const char* pattern;
  std::string text;
  bool ignoreCase;
  uint64_t at, length;
};

template <size_t N>
void ExpectFirstMatches(const MatchCase (&cases)[N],
                        os::TextReading reading = os::TextReading::Utf8) {
  for (const MatchCase& c : cases) {
    const TextPattern pattern(c.pattern, c.ignoreCase, reading);
    const uint64_t at = pattern.findFirst(c.text, 0, c.text.size());
    EXPECT_EQ(at, c.at) << c.pattern << " in " << c.text;
    if (at != TextPattern::kNotFound) {
      EXPECT_EQ(pattern.lengthAt(c.text, at), c.length) << c.pattern;
    }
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

// Ignoring case, a letter matches whatever the UTF-8 locale takes for the
// same letter, in any number of bytes; other bytes match only themselves.
TEST(TextPattern, IgnoringCaseFoldsLettersBeyondAToZ) {
  constexpr uint64_t kNone = TextPattern::kNotFound;
  const MatchCase cases[] = {
      {"é", "xxÉ", true, 2, 2},
      {"ÆRØSKØBING", "in ærøskøbing", true, 3, 13},
      {"é", "xxÉ", false, kNone, 0},
      {"σοφία", "ΣΟΦΊΑ", true, 0, 10},
      {"Σ", "aς", true, 1, 2},            // the final sigma
      {"k", "\xE2\x84\xAA", true, 0, 3},  // the Kelvin sign, three bytes for one
      {"kilo", "5 \xE2\x84\xAAILO", true, 2, 6},
      {"sturm", "der \xC5\xBFturm", true, 4, 6},  // long s: the filter looks past it
      {"[", "{", true, kNone, 0},                 // 5Bh and 7Bh differ as letters do, but are none
      {"\xC3", "a\xC3\xA9", true, 1, 1},          // a byte that is no UTF-8 matches itself
      {"\xC3x", "\xC3X", true, 0, 2},
  };
  ExpectFirstMatches(cases);
  // An occurrence starts where its first letter does, not where the filter
  // looked: none starts at or after 5 here.
  EXPECT_EQ(TextPattern("sturm", true).findFirst("der \xC5\xBFturm", 5, 11), kNone);
}

// Texts that show alike match: precomposed and decomposed accents, marks
// in either order, and ignoring case, full case folding. An occurrence
// ends where a combining sequence of the text does.
TEST(TextPattern, CanonicallyEquivalentTextsAndFullCaseFoldingMatch) {
  constexpr uint64_t kNone = TextPattern::kNotFound;
  const MatchCase cases[] = {
      {"caf\u00E9", "a cafe\u0301!", false, 2, 6},  // precomposed finds decomposed
      {"cafe\u0301", "a caf\u00E9!", false, 2, 5},  // and back
      {"CAF\u00C9", "a cafe\u0301!", true, 2, 6},
      {"e\u0323\u0301", "xe\u0301\u0323", false, 1, 5},  // marks in another order
      {"\u1EB9\u0301", "x\u00E9\u0323", false, 1, 4},
      {"STRASSE", "die Stra\u00DFe", true, 4, 7},
      {"stra\u00DFe", "DIE STRASSE", true, 4, 7},
      {"\u1E9E", "ss", true, 0, 2},  // the capital sharp s
      {"ss", "\u1E9E", true, 0, 3},
      {"STRASSE", "die Stra\u00DFe", false, kNone, 0},
      {"cafe", "caf\u00E9", true, kNone, 0},  // "e" is not the start of "é"
      {"cafe", "cafe\u0301", true, kNone, 0},
      {"stras", "Stra\u00DFe", true, kNone, 0},  // nor "s" the first half of "ß"
      {"\u00E9", "e\u0301\u0323", false, kNone, 0},
  };
  ExpectFirstMatches(cases);
}

// A text read as the PC character set is searched for what it shows: each
// byte is its PC character, with the same canonical matching and folding.
TEST(TextPattern, FindsWhatATextReadAsPcCharactersShows) {
  constexpr uint64_t kNone = TextPattern::kNotFound;
  const MatchCase cases[] = {
      {"café", "a caf\x82!", false, 2, 4},
      {"cafe\u0301", "a caf\x82!", false, 2, 4},  // decomposed finds it too
      {"CAFÉ", "a caf\x82!", true, 2, 4},
      {"CAFÉ", "a CAF\x90!", false, 2, 4},
      {"CAFÉ", "a caf\x82!", false, kNone, 0},
      {"cafe", "a caf\x82!", true, kNone, 0},  // "e" is not "é"
      {"ß",
       "Stra\xE1"
       "e",
       false, 4, 1},
      {"STRASSE",
       "Stra\xE1"
       "e",
       true, 0, 6},
      {"ß", "STRASSE", true, 4, 2},
      {"╔═╗", "x\xC9\xCD\xBB", false, 1, 3},
      {"░▒▓", "\xB0\xB1\xB2", false, 0, 3},
      {"文", "\x82\xE6\x96\x87", false, kNone, 0},  // no PC character: never found
      {"\u0301", "\x82", false, kNone, 0},          // nor a mark alone
  };
  ExpectFirstMatches(cases, os::TextReading::Pc);
}

// Forwards and backwards, every occurrence found is the first (or last)
// start at which the pattern matches, as trying each start in turn finds:
// texts of marks, sharp s, accents and letters of several bytes, cut
// anywhere, in both readings.
TEST(TextPattern, FindsTheFirstAndLastStartThatTryingEachStartFinds) {
  const std::vector<std::string> pieces = {"s",      "S",      "ss",     "\u00DF", "e",
                                           "\u0301", "\u0316", "\u00E9", "a",      "\xE1",
                                           "\x82",   "\u1E9E", "x"};
  const std::vector<std::string> patterns = {"\u0301",       "\u0301\u0301", "\u0316\u0301", "ss",
                                             "\u00DF\u00DF", "se\u0301",     "\u00E9a",      "aaa",
                                             "S\u00DFs",     "x\u0301",      "\u00E9\u0316"};
  std::mt19937 random(5);
  for (int round = 0; round < 300; ++round) {
    std::string text;
    for (int n = int(random() % 120); n-- > 0;) text += pieces[random() % pieces.size()];
    for (const os::TextReading reading : {os::TextReading::Utf8, os::TextReading::Pc}) {
      for (const std::string& what : patterns) {
        for (const bool ignoreCase : {false, true}) {
          const TextPattern pattern(what, ignoreCase, reading);
          const uint64_t from = random() % (text.size() + 1);
          const uint64_t to = from + random() % (text.size() + 1 - from);
          uint64_t first = TextPattern::kNotFound, last = TextPattern::kNotFound;
          for (uint64_t at = from; at < to; ++at) {
            if (pattern.lengthAt(text, at) == 0) continue;
            if (first == TextPattern::kNotFound) first = at;
            last = at;
          }
          EXPECT_EQ(pattern.findFirst(text, from, to), first) << what << " in " << text;
          EXPECT_EQ(pattern.findLast(text, from, to), last) << what << " in " << text;
        }
      }
    }
  }
}

// A file of a few scan chunks with the text placed across chunk boundaries.
class FindInAFile : public ::testing::Test {
 protected:
  void SetUp() override {
    text_.assign(3 * kScanChunkSize + 500, '.');
    for (uint64_t at : kAt) text_.replace(at, 6, "Marker");
    std::ofstream(dir_ / "f.txt", std::ios::binary) << text_;
    ASSERT_EQ(file_.open(dir_ / "f.txt"), 0);
  }

  std::optional<uint64_t> find(const char* what, bool ignoreCase, bool backwards, uint64_t from) {
    const auto match = FindInFile(file_, TextPattern(what, ignoreCase), backwards, from);
    if (!match) return std::nullopt;
    EXPECT_EQ(match->length, 6u);
    return match->offset;
  }

  // One inside the first chunk, one across the first boundary, one across
  // the second boundary, one at the very end.
  static constexpr uint64_t kAt[] = {100, kScanChunkSize - 3, 2 * kScanChunkSize - 1,
                                     3 * kScanChunkSize + 494};
  test_support::ScratchDir dir_;
  std::string text_;
  os::FileMap file_;
};

TEST_F(FindInAFile, ForwardFindsTheFirstOccurrenceFromThePosition) {
  EXPECT_EQ(find("Marker", false, false, 0), kAt[0]);
  EXPECT_EQ(find("Marker", false, false, kAt[0] + 1), kAt[1]);
  EXPECT_EQ(find("Marker", false, false, kAt[1] + 1), kAt[2]);
  EXPECT_EQ(find("Marker", false, false, kAt[2] + 1), kAt[3]);
  EXPECT_EQ(find("Marker", false, false, kAt[3] + 1), std::nullopt);
  EXPECT_EQ(find("MARKER", true, false, kAt[0] + 1), kAt[1]);
  EXPECT_EQ(find("MARKER", false, false, 0), std::nullopt);
}

TEST_F(FindInAFile, BackwardsFindsTheLastOccurrenceBeforeThePosition) {
  EXPECT_EQ(find("Marker", false, true, text_.size()), kAt[3]);
  EXPECT_EQ(find("Marker", false, true, kAt[3]), kAt[2]);
  EXPECT_EQ(find("marker", true, true, kAt[2]), kAt[1]);
  EXPECT_EQ(find("Marker", false, true, kAt[1]), kAt[0]);
  EXPECT_EQ(find("Marker", false, true, kAt[0]), std::nullopt);
}

TEST_F(FindInAFile, ALetterOfSeveralBytesMayLieAcrossAChunkBoundary) {
  // "ÆRØ" with its Æ split by the first boundary, "ſturm" with its ſ split
  // by the second.
  text_.replace(kScanChunkSize - 1, 5, "\xC3\x86R\xC3\x98");
  text_.replace(2 * kScanChunkSize - 1, 6, "\xC5\xBFturm");
  // "é" decomposed, its accent just past the third.
  text_.replace(3 * kScanChunkSize - 1, 3, "e\xCC\x81");
  std::ofstream(dir_ / "g.txt", std::ios::binary) << text_;
  os::FileMap file;
  ASSERT_EQ(file.open(dir_ / "g.txt"), 0);
  const struct {
    const char* what;
    bool backwards;
    uint64_t from;
    TextMatch found;
  } cases[] = {
      {"ærø", false, 0, {kScanChunkSize - 1, 5}},
      {"ærø", true, text_.size(), {kScanChunkSize - 1, 5}},
      {"STURM", false, 0, {2 * kScanChunkSize - 1, 6}},
      {"STURM", true, text_.size(), {2 * kScanChunkSize - 1, 6}},
      {"STURM", true, 2 * kScanChunkSize, {2 * kScanChunkSize - 1, 6}},
      {"\xC3\x89", false, 0, {3 * kScanChunkSize - 1, 3}},
      {"\xC3\x89", true, text_.size(), {3 * kScanChunkSize - 1, 3}},
  };
  for (const auto& c : cases)
    EXPECT_EQ(FindInFile(file, TextPattern(c.what, true), c.backwards, c.from), c.found)
        << c.what << (c.backwards ? " backwards" : "");
}

TEST_F(FindInAFile, AnEmptyTextOrOneLongerThanTheFileIsNotFound) {
  EXPECT_EQ(find("", false, false, 0), std::nullopt);
  EXPECT_EQ(FindInFile(os::FileMap(), TextPattern("x", false), false, 0), std::nullopt);
  std::ofstream(dir_ / "small.txt") << "Marker";
  os::FileMap small;
  ASSERT_EQ(small.open(dir_ / "small.txt"), 0);
  EXPECT_EQ(FindInFile(small, TextPattern("Marker!", false), false, 0), std::nullopt);
}

}  // namespace
}  // namespace text
