#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <stop_token>
#include <string>
#include <string_view>
#include <vector>

#include "os/file_map.h"
#include "os/glyphs.h"
#include "text/parallel_scan.h"

namespace text {

// How to look for a text: U ignores case, B goes backwards, G searches the
// whole file, from its start (or from its end when going backwards) rather
// than from the current position.
struct SearchOptions {
  bool ignoreCase = false;
  bool backwards = false;
  bool global = false;
};

// The options named by letters in either case and any order; other
// characters are ignored.
SearchOptions ParseSearchOptions(std::string_view letters);

// Where a text was found: its first byte and its length in the file, which
// may differ from the length looked for when case is ignored ("K", the
// Kelvin sign, is three bytes; "k" one).
struct TextMatch {
  uint64_t offset = 0;
  uint64_t length = 0;
  bool operator==(const TextMatch&) const = default;
};

// A text to look for, prepared once. Texts that show alike match: the
// text and a file compare by their search keys (SearchKey), combining
// sequence by sequence, so "é" precomposed finds "e" with a combining
// accent and back; ignoring case, letters compare fully case folded ("é"
// and "É", "σ", "ς" and "Σ", "STRASSE" and "Straße"). An occurrence ends
// where a sequence of the file does ("e" is not found in "é"). Bytes that
// are not UTF-8 match only themselves. A file read as the PC character set
// is searched the same way, each of its bytes a character: "é" typed finds
// 82h there, "ß" finds E1h. Bytes at fixed places of a stretch
// of the text, chosen among the rarest in ordinary text, make a filter
// that skips most of a file 32 bytes at a time; only where they match is
// the rest compared.
class TextPattern {
 public:
  TextPattern(std::string_view text, bool ignoreCase,
              os::TextReading reading = os::TextReading::Utf8);

  const std::string& text() const { return text_; }
  // The most bytes a match takes, with the character after it that tells
  // whether it ends there.
  uint64_t maxLength() const { return maxLength_; }

  static constexpr uint64_t kNotFound = ~uint64_t(0);
  // The first start in [from, to) of a whole occurrence that lies inside
  // `bytes`; kNotFound when there is none.
  uint64_t findFirst(std::string_view bytes, uint64_t from, uint64_t to) const;
  // The same for the last start in [from, to).
  uint64_t findLast(std::string_view bytes, uint64_t from, uint64_t to) const;
  // The length of the occurrence that starts at `at`; 0 when none does.
  uint64_t lengthAt(std::string_view bytes, uint64_t at) const;

 private:
  // One combining sequence of the text (or a byte that is no UTF-8), as
  // the filter sees it: the characters a file's spelling of it starts with.
  struct Unit {
    std::vector<std::string> forms;
    bool fixed = false;    // spelt by one of the forms alone, all of one length
    bool clean = false;    // its spelling always starts a character of the file
    uint64_t longest = 0;  // the most bytes a spelling takes
  };
  Unit unitOf(const std::u32string& key) const;
  static Unit StrayByteUnit(unsigned char byte);
  bool pc() const { return reading_ == os::TextReading::Pc; }
  // The bytes a filter takes at one place: a byte passes when, OR-ed with
  // a mask, it equals the value of one of the tests (mask 20h takes both
  // cases of an ASCII letter); no test passes every byte.
  struct ByteFilter {
    static constexpr int kMaxTests = 4;
    uint64_t offset = 0;  // from the anchor
    int tests = 0;
    unsigned char value[kMaxTests] = {}, mask[kMaxTests] = {};
    bool passes(unsigned char byte) const;
  };

  void chooseAnchor();
  // The first start of an occurrence that may have its anchor unit at
  // `anchor`, no lower than `floor`; kNotFound when there is none.
  uint64_t startFromAnchor(std::string_view bytes, uint64_t anchor, uint64_t floor) const;
  // The key of the combining sequence of `bytes` at `at`, and where it ends;
  // kNotFound for a sequence of more than `limit` characters, whose key
  // is longer than that too.
  uint64_t sequenceAt(std::string_view bytes, uint64_t at, size_t limit, std::u32string& key) const;
  // The last start of an occurrence in [floor, to) that may have its
  // anchor unit at `anchor`; kNotFound when there is none.
  uint64_t lastStartFromAnchor(std::string_view bytes, uint64_t anchor, uint64_t floor,
                               uint64_t to) const;
  // findFirst (or with `last`, findLast, from the end backwards), compiled
  // for AVX2 and for any processor, chosen at start. Clang 14 gives the
  // chooser of clones another name than the function's, which callers in
  // other files would not find: they call findFirst and findLast.
  uint64_t findCloned(std::string_view bytes, uint64_t from, uint64_t to, bool last) const;

  std::string text_;
  bool ignoreCase_;
  os::TextReading reading_;
  bool never_ = false;  // a unit no spelling of the file's reading can match
  std::u32string key_;  // the text's search key
  std::vector<Unit> units_;
  // The stretch the filter looks at starts with unit anchor_; the units
  // before it take between minBefore_ and maxBefore_ bytes, those from it
  // at least minFrom_.
  size_t anchor_ = 0;
  uint64_t minBefore_ = 0, maxBefore_ = 0, minFrom_ = 0, maxLength_ = 0;
  ByteFilter filters_[2];
};

// A scan chunk is searched this many bytes at a time, a stop looked for
// between.
inline constexpr uint64_t kSearchWindow = 64 * 1024;

// Work done in a search's own pass over the bytes it reads, so that they
// are read once (the line count, while it runs): `claim` is asked of each
// chunk the search takes whether the work is done there, and for a chunk
// claimed, `window` is called for each of its windows of kSearchWindow
// bytes right after the search has read it, for all of them (after a hit
// in the chunk, or a stop, too).
struct SearchAlongside {
  std::function<bool(const ScanChunk& chunk)> claim;
  std::function<void(uint64_t begin, uint64_t end)> window;
};

// Searches a mapped file on a few threads, keeping little of it resident.
// Forward: the first occurrence starting at or after `from`; backwards: the
// last one starting before `from`. An empty text is never found. Each
// search takes a time linear in the bytes it reads, whatever the pattern,
// and a stop request ends it within milliseconds (then
// nothing is found).
std::optional<TextMatch> FindInFile(const os::FileMap& file, const TextPattern& pattern,
                                    bool backwards, uint64_t from, std::stop_token stop = {},
                                    const SearchAlongside& alongside = {});

}  // namespace text
