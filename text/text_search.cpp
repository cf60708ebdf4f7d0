#include "text/text_search.h"

#include <algorithm>
#include <cstring>
#include <limits>

#include "os/utf8.h"
#include "text/parallel_scan.h"
#include "text/search_key.h"

namespace text {
namespace {

using Bytes32 = unsigned char __attribute__((vector_size(32)));
// Reads 32 bytes from any address (the result is passed by reference:
// vectors returned by value would change the calling convention).
void Load(Bytes32& v, const char* p) {
  std::memcpy(&v, p, sizeof v);
}

// The lanes of v that pass a filter of `tests` tests, as bytes of all ones;
// every lane without a test. Inlined into the vector loop of each target.
__attribute__((always_inline)) inline void Passing(Bytes32& pass, const Bytes32& v, int tests,
                                                   const Bytes32* values, const Bytes32* masks) {
  pass = ~Bytes32{};
  if (tests == 0) return;
  pass = Bytes32((v | masks[0]) == values[0]);
  for (int t = 1; t < tests; ++t) pass |= Bytes32((v | masks[t]) == values[t]);
}

bool AnyLane(const Bytes32& v) {
  uint64_t words[4];
  std::memcpy(words, &v, sizeof words);
  return (words[0] | words[1] | words[2] | words[3]) != 0;
}

// How often a byte turns up in ordinary text, code and logs, on a rough
// scale: blanks and common lower-case letters most, capitals and digits
// less, control characters and bytes from 80h up hardly at all.
int Commonness(unsigned char b) {
  static constexpr std::string_view kLettersByFrequency = "etaoinshrdlcumwfgypbvkjxqz";
  if (b == ' ') return 1000;
  if (b >= 'a' && b <= 'z') return 400 - 15 * int(kLettersByFrequency.find(char(b)));
  if (b >= 'A' && b <= 'Z') return Commonness(b | 0x20) / 8;
  if (b >= '0' && b <= '9') return b <= '2' ? 60 : 40;
  if (b == '\n') return 100;
  if (b == '.' || b == ',' || b == '\t') return 50;
  if (b < 0x20 || b >= 0x7F) return 2;
  return 20;  // other punctuation
}

// What follows a match in the file is looked at up to one character.
constexpr uint64_t kLookahead = 4;
// A character of the key takes at most this many bytes of a file: each
// character of a file gives at least one of its key.
constexpr uint64_t kBytesPerKeyCharacter = 4;

// Adds the combining marks of `text` from pos to the sequence, but no more
// than make it `limit` characters and one; returns where they end.
size_t TakeMarks(std::string_view text, size_t pos, std::u32string& sequence,
                 size_t limit = std::u32string::npos) {
  for (size_t next = pos; next < text.size() && sequence.size() <= limit;) {
    const char32_t mark = os::DecodeUtf8(text, next);
    if (os::IsStrayByte(mark, next - pos) || !IsCombiningMark(mark)) break;
    sequence += mark;
    pos = next;
  }
  return pos;
}

std::string Utf8Of(char32_t ch) {
  std::string out;
  os::AppendUtf8(out, ch);
  return out;
}

// Whether the marks of a character's key are all among those of `key`,
// as often as there: else no sequence spelt with it has that key.
bool MarksWithin(const std::u32string& characterKey, const std::u32string& key) {
  for (size_t i = 1; i < characterKey.size(); ++i) {
    const char32_t mark = characterKey[i];
    if (IsCombiningMark(mark) && std::count(characterKey.begin(), characterKey.end(), mark) >
                                     std::count(key.begin(), key.end(), mark))
      return false;
  }
  return true;
}

}  // namespace

SearchOptions ParseSearchOptions(std::string_view letters) {
  SearchOptions options;
  for (char c : letters) {
    switch (c) {
      case 'U':
      case 'u':
        options.ignoreCase = true;
        break;
      case 'B':
      case 'b':
        options.backwards = true;
        break;
      case 'G':
      case 'g':
        options.global = true;
        break;
      default:
        break;
    }
  }
  return options;
}

// ---- Units and filters ----

TextPattern::Unit TextPattern::unitOf(const std::u32string& key) const {
  Unit unit;
  const char32_t first = key.front();
  if (pc()) {
    // Every byte is a character, none of them a mark: a spelling starts
    // with a byte whose key starts as this one does and brings no other
    // marks.
    unit.longest = key.size();
    bool singleKeys = key.size() == 1;
    unit.clean = true;
    for (int b = 0; b < 256; ++b) {
      const std::u32string& byteKey = PcByteKey(uint8_t(b), ignoreCase_);
      if (std::find(byteKey.begin() + 1, byteKey.end(), first) != byteKey.end()) unit.clean = false;
      if (byteKey.front() != first || !MarksWithin(byteKey, key)) continue;
      unit.forms.push_back(std::string(1, char(b)));
      singleKeys = singleKeys && byteKey.size() == 1;
    }
    unit.fixed = singleKeys;
    return unit;
  }
  unit.longest = kBytesPerKeyCharacter * key.size();
  if (IsCombiningMark(first)) return unit;  // a text that starts with a mark: no forms
  // A spelling starts with a character whose key starts as this one does
  // and brings no other marks: the first itself, one with marks of the
  // sequence, or one whose key goes on past the sequence ("ß" for "s").
  unit.forms.push_back(Utf8Of(first));
  bool singleKeys = key.size() == 1;
  for (const auto& [ch, characterKey] : CharactersKeyedFrom(first, ignoreCase_)) {
    if (!MarksWithin(characterKey, key)) continue;
    unit.forms.push_back(Utf8Of(ch));
    singleKeys = singleKeys && characterKey.size() == 1;
  }
  unit.fixed = singleKeys && std::all_of(unit.forms.begin(), unit.forms.end(), [&](auto& f) {
                 return f.size() == unit.forms.front().size();
               });
  unit.clean = !MayStandInsideACharacter(first, ignoreCase_);
  return unit;
}

TextPattern::Unit TextPattern::StrayByteUnit(unsigned char byte) {
  return {{std::string(1, char(byte))}, true, true, 1};
}

bool TextPattern::ByteFilter::passes(unsigned char byte) const {
  if (tests == 0) return true;
  for (int t = 0; t < tests; ++t)
    if ((byte | mask[t]) == value[t]) return true;
  return false;
}

TextPattern::TextPattern(std::string_view text, bool ignoreCase, os::TextReading reading)
    : text_(text), ignoreCase_(ignoreCase), reading_(reading) {
  for (size_t pos = 0; pos < text_.size();) {
    const size_t start = pos;
    const char32_t ch = os::DecodeUtf8(text_, pos);
    if (os::IsStrayByte(ch, pos - start)) {
      const auto byte = static_cast<unsigned char>(text_[start]);
      key_ += kStrayKeyBase + byte;
      units_.push_back(StrayByteUnit(byte));
      continue;
    }
    // The character and the marks that join it.
    std::u32string sequence(1, ch);
    pos = TakeMarks(text_, pos, sequence);
    const std::u32string key = SearchKey(sequence, ignoreCase_);
    key_ += key;
    units_.push_back(unitOf(key));
    // In the PC reading a unit without a form has no spelling at all (a
    // mark alone, a character the set lacks).
    never_ = never_ || (pc() && units_.back().forms.empty());
  }
  chooseAnchor();
}

// The filter looks at the bytes that lie at fixed places from the start of
// a stretch of letters: every byte of letters whose forms all have one
// length, and the first byte of the letter that ends the stretch. Of all
// stretches, the one whose two rarest places are rarest together is taken.
void TextPattern::chooseAnchor() {
  if (units_.empty()) return;
  struct Place {
    ByteFilter filter;
    int commonness = 0;
  };
  // The place of byte `index` of a letter's forms, `offset` from the
  // stretch's start; none when its bytes need too many tests.
  auto placeOf = [&](const Unit& unit, size_t index, uint64_t offset) -> std::optional<Place> {
    std::vector<unsigned char> bytes;
    for (const std::string& f : unit.forms) bytes.push_back(static_cast<unsigned char>(f[index]));
    std::sort(bytes.begin(), bytes.end());
    bytes.erase(std::unique(bytes.begin(), bytes.end()), bytes.end());
    Place place;
    place.filter.offset = offset;
    for (const unsigned char b : bytes) {
      place.commonness += Commonness(b);
      const bool pairedBefore =
          (b & 0x20) && std::binary_search(bytes.begin(), bytes.end(), b & ~0x20);
      if (pairedBefore) continue;  // taken by the test of its pair
      const bool paired = !(b & 0x20) && std::binary_search(bytes.begin(), bytes.end(), b | 0x20);
      if (place.filter.tests == ByteFilter::kMaxTests) return std::nullopt;
      place.filter.value[place.filter.tests] = paired ? b | 0x20 : b;
      place.filter.mask[place.filter.tests] = paired ? 0x20 : 0;
      ++place.filter.tests;
    }
    return place;
  };

  double bestScore = std::numeric_limits<double>::infinity();
  for (size_t first = 0; first < units_.size();) {
    // A stretch starts where a character of the file does.
    if (!units_[first].clean) {
      ++first;
      continue;
    }
    std::vector<Place> places;
    uint64_t offset = 0;
    size_t last = first;
    for (;; ++last) {
      const Unit& unit = units_[last];
      const size_t length = unit.forms.empty() ? 0 : unit.forms.front().size();
      for (size_t i = 0; i < (unit.fixed ? length : std::min<size_t>(length, 1)); ++i)
        if (auto place = placeOf(unit, i, offset + i)) places.push_back(*place);
      offset += length;
      if (!unit.fixed || last + 1 == units_.size()) break;
    }
    std::sort(places.begin(), places.end(),
              [](const Place& a, const Place& b) { return a.commonness < b.commonness; });
    // A stretch with one place lets through what the second would have
    // sorted out: count that as a blank.
    const double score = places.empty()       ? std::numeric_limits<double>::max()
                         : places.size() == 1 ? double(places[0].commonness) * Commonness(' ')
                                              : double(places[0].commonness) * places[1].commonness;
    if (score < bestScore) {
      bestScore = score;
      anchor_ = first;
      filters_[0] = places.empty() ? ByteFilter{} : places[0].filter;
      filters_[1] = places.size() > 1 ? places[1].filter : filters_[0];
    }
    first = last + 1;
  }

  // A character of the file may stand for several units ("ß" for "ss"),
  // so the units before the anchor may take no bytes of their own, and
  // those from it only one.
  minBefore_ = 0;
  minFrom_ = 1;
  for (size_t i = 0; i < units_.size(); ++i) {
    if (i < anchor_) maxBefore_ += units_[i].longest;
    maxLength_ += units_[i].longest;
  }
  maxLength_ += kLookahead;
}

// ---- Matching ----

uint64_t TextPattern::startFromAnchor(std::string_view bytes, uint64_t anchor,
                                      uint64_t floor) const {
  for (uint64_t start = anchor - std::min(maxBefore_, anchor - floor); start <= anchor; ++start)
    if (lengthAt(bytes, start) != 0) return start;
  return kNotFound;
}

uint64_t TextPattern::sequenceAt(std::string_view bytes, uint64_t at, size_t limit,
                                 std::u32string& key) const {
  const auto byte = static_cast<unsigned char>(bytes[at]);
  if (pc()) {
    key = PcByteKey(byte, ignoreCase_);
    return at + 1;
  }
  // ASCII before ASCII, most of any text, needs no tables.
  if (byte < 0x80 && (at + 1 == bytes.size() || static_cast<unsigned char>(bytes[at + 1]) < 0x80)) {
    key.assign(1,
               ignoreCase_ && byte >= 'A' && byte <= 'Z' ? char32_t(byte | 0x20) : char32_t(byte));
    return at + 1;
  }
  size_t pos = at;
  const char32_t ch = os::DecodeUtf8(bytes, pos);
  if (os::IsStrayByte(ch, pos - at)) {
    key.assign(1, kStrayKeyBase + byte);
    return pos;
  }
  // A key has at least as many characters as its sequence, so a longer
  // sequence is known to match no more than `limit` without its key.
  std::u32string sequence(1, ch);
  pos = TakeMarks(bytes, pos, sequence, limit);
  if (sequence.size() > limit) return kNotFound;
  key = SearchKey(sequence, ignoreCase_);
  return pos;
}

uint64_t TextPattern::lengthAt(std::string_view bytes, uint64_t at) const {
  uint64_t pos = at;
  std::u32string key;
  for (size_t done = 0; done < key_.size();) {
    if (pos >= bytes.size()) return 0;
    if (IsStrayKey(key_[done])) {
      // A byte that is no UTF-8 (in the text) matches that byte, wherever
      // it stands.
      if (static_cast<unsigned char>(bytes[pos]) != key_[done] - kStrayKeyBase) return 0;
      ++pos, ++done;
      continue;
    }
    // The file's sequence must match whole: its key a piece of ours.
    const uint64_t end = sequenceAt(bytes, pos, key_.size() - done, key);
    if (end == kNotFound || key.size() > key_.size() - done ||
        key_.compare(done, key.size(), key) != 0)
      return 0;
    done += key.size();
    pos = end;
  }
  return pos - at;
}

namespace {

// The two byte filters of a pattern, as vectors of 32 lanes: which of 32
// anchors in a row pass both. Inlined into the loops of each target.
struct AnchorFilter {
  const char* p;
  uint64_t f1Offset, f2Offset;
  int f1Tests, f2Tests;
  Bytes32 value1[4], mask1[4], value2[4], mask2[4];

  // (The result is passed by reference, as Load's.)
  __attribute__((always_inline)) void hits(Bytes32& out, uint64_t a) const {
    Bytes32 atFirst, atSecond, pass1, pass2;
    Load(atFirst, p + a + f1Offset);
    Load(atSecond, p + a + f2Offset);
    Passing(pass1, atFirst, f1Tests, value1, mask1);
    Passing(pass2, atSecond, f2Tests, value2, mask2);
    out = pass1 & pass2;
  }
};

}  // namespace

uint64_t TextPattern::lastStartFromAnchor(std::string_view bytes, uint64_t anchor, uint64_t floor,
                                          uint64_t to) const {
  const uint64_t lowest = anchor - std::min(maxBefore_, anchor - floor);
  for (uint64_t start = std::min(anchor, to - 1) + 1; start-- > lowest;)
    if (lengthAt(bytes, start) != 0) return start;
  return kNotFound;
}

__attribute__((target_clones("avx2", "default"))) uint64_t TextPattern::findCloned(
    std::string_view bytes, uint64_t from, uint64_t to, bool last) const {
  if (units_.empty() || never_ || minBefore_ + minFrom_ > bytes.size() || from >= to)
    return kNotFound;
  // The anchors of the occurrences that may start in [from, to).
  const uint64_t anchorsBegin = from + minBefore_;
  const uint64_t anchorsEnd = std::min(to + maxBefore_, bytes.size() - minFrom_ + 1);
  if (anchorsBegin >= anchorsEnd) return kNotFound;

  const ByteFilter& f1 = filters_[0];
  const ByteFilter& f2 = filters_[1];
  AnchorFilter filter{bytes.data(), f1.offset, f2.offset, f1.tests, f2.tests, {}, {}, {}, {}};
  for (int t = 0; t < ByteFilter::kMaxTests; ++t) {
    filter.value1[t] = Bytes32{} + f1.value[t], filter.mask1[t] = Bytes32{} + f1.mask[t];
    filter.value2[t] = Bytes32{} + f2.value[t], filter.mask2[t] = Bytes32{} + f2.mask[t];
  }
  auto passes = [&](uint64_t a) {
    return a + f1.offset >= bytes.size() ||
           f1.passes(static_cast<unsigned char>(bytes[a + f1.offset]));
  };
  // Whole blocks of 32 anchors whose filter bytes all lie inside `bytes`
  // end before this one.
  const uint64_t reach = std::max(f1.offset, f2.offset) + 32;
  const uint64_t vectorEnd =
      std::min(anchorsEnd, bytes.size() >= reach ? bytes.size() - reach + 32 : 0);

  if (!last) {
    // Occurrences whose letters before the anchor differ in length may
    // come out of order: past an anchor this far from the best one found,
    // no other can start before it.
    const uint64_t spread = maxBefore_ - minBefore_;
    uint64_t best = kNotFound, lastUseful = kNotFound;
    auto consider = [&](uint64_t anchor) {
      const uint64_t start = startFromAnchor(bytes, anchor, from);
      if (start < to && start < best) {
        best = start;
        lastUseful = anchor + spread;
      }
    };
    uint64_t a = anchorsBegin;
    for (; a + 32 <= vectorEnd && a <= lastUseful; a += 32) {
      Bytes32 hits;
      filter.hits(hits, a);
      if (!AnyLane(hits)) continue;
      for (int lane = 0; lane < 32; ++lane)
        if (hits[lane]) consider(a + uint64_t(lane));
    }
    for (; a < anchorsEnd && a <= lastUseful; ++a)
      if (passes(a)) consider(a);
    return best;
  }

  // Backwards, from the last anchor: the first start found is the last.
  // (A later one would lie within the reach of a higher anchor, or of this
  // one, which looked at every start in its reach.)
  uint64_t a = anchorsEnd;  // the anchors below a are left
  for (const uint64_t vectorTop = std::max(vectorEnd, anchorsBegin); a > vectorTop; --a)
    if (passes(a - 1))
      if (const uint64_t start = lastStartFromAnchor(bytes, a - 1, from, to); start != kNotFound)
        return start;
  for (; a >= anchorsBegin + 32; a -= 32) {
    Bytes32 hits;
    filter.hits(hits, a - 32);
    if (!AnyLane(hits)) continue;
    for (int lane = 31; lane >= 0; --lane) {
      if (!hits[lane]) continue;
      const uint64_t start = lastStartFromAnchor(bytes, a - 32 + uint64_t(lane), from, to);
      if (start != kNotFound) return start;
    }
  }
  for (; a > anchorsBegin; --a)
    if (passes(a - 1))
      if (const uint64_t start = lastStartFromAnchor(bytes, a - 1, from, to); start != kNotFound)
        return start;
  return kNotFound;
}

uint64_t TextPattern::findFirst(std::string_view bytes, uint64_t from, uint64_t to) const {
  return findCloned(bytes, from, to, false);
}

uint64_t TextPattern::findLast(std::string_view bytes, uint64_t from, uint64_t to) const {
  return findCloned(bytes, from, to, true);
}

std::optional<TextMatch> FindInFile(const os::FileMap& file, const TextPattern& pattern,
                                    bool backwards, uint64_t from, std::stop_token stop,
                                    const SearchAlongside& alongside) {
  constexpr uint64_t kNotFound = TextPattern::kNotFound;
  const std::string_view text = file.bytes();
  const uint64_t m = pattern.maxLength();
  if (m == 0 || text.empty()) return std::nullopt;

  // Starts near a chunk's end have their text run into the next chunk;
  // those bytes are read without mapping them, so the next chunk's pages,
  // perhaps already let go, are not brought back.
  auto acrossEnd = [&](const ScanChunk& chunk, bool last) {
    const uint64_t begin = std::max(chunk.begin, chunk.end > m - 1 ? chunk.end - (m - 1) : 0);
    if (begin >= chunk.end || chunk.end >= text.size()) return kNotFound;
    std::vector<char> window(std::min<uint64_t>(text.size(), chunk.end + m - 1) - begin);
    const std::string_view bytes(window.data(), file.peek(begin, window));
    const uint64_t hit = last ? pattern.findLast(bytes, 0, chunk.end - begin)
                              : pattern.findFirst(bytes, 0, chunk.end - begin);
    return hit == kNotFound ? kNotFound : begin + hit;
  };
  // A chunk is searched a window at a time, so that a stop is seen soon
  // whatever the pattern makes each window cost; while no hit is found
  // (`hit`), and, when the chunk is `claimed`, the work alongside is done
  // for each window, all of them.
  auto inChunk = [&](const ScanChunk& chunk, bool last, bool claimed, uint64_t hit) {
    const std::string_view bytes = text.substr(0, chunk.end);
    for (uint64_t k = 0, windows = (chunk.end - chunk.begin - 1) / kSearchWindow + 1; k < windows;
         ++k) {
      const bool searching = hit == kNotFound && !stop.stop_requested();
      if (!searching && !claimed) break;
      const uint64_t w = chunk.begin + (last ? windows - 1 - k : k) * kSearchWindow;
      const uint64_t end = std::min(chunk.end, w + kSearchWindow);
      if (searching)
        hit = last ? pattern.findLast(bytes, w, end) : pattern.findFirst(bytes, w, end);
      if (claimed) alongside.window(w, end);
    }
    return hit;
  };

  const std::optional<uint64_t> best = FirstInParallel(
      file, backwards ? 0 : from, backwards ? from : text.size(),
      backwards ? ScanOrder::Backward : ScanOrder::Forward,
      [&](const ScanChunk& chunk) -> std::optional<uint64_t> {
        const bool claimed = alongside.claim && alongside.claim(chunk);
        // Backwards, the starts that run into the next chunk come first.
        uint64_t hit = backwards ? acrossEnd(chunk, true) : kNotFound;
        hit = inChunk(chunk, backwards, claimed, hit);
        if (hit == kNotFound && !backwards) hit = acrossEnd(chunk, false);
        if (hit == kNotFound) return std::nullopt;
        return hit;
      },
      stop);
  if (!best) return std::nullopt;
  return TextMatch{*best, pattern.lengthAt(text, *best)};
}

}  // namespace text
