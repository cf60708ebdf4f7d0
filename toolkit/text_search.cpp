/*
 * Finds a text by testing two of its bytes at 32 starts at once and comparing it in full only
 * where both fit. TextPattern picks the two bytes when it is built, and its find methods scan a
 * range of memory with them. FindInFile hands chunks of the file to parallel workers, which run
 * those methods and merge their hits into one shared atomic offset. Occurrences that cross a
 * chunk's end are searched separately in a small copy.
 */
#include "toolkit/text_search.h"

#include <algorithm>
#include <atomic>
#include <cstring>
#include <vector>

#include "toolkit/parallel_scan.h"

namespace toolkit {
namespace {

using Bytes32 = unsigned char __attribute__((vector_size(32)));
// Reads 32 bytes from any address (the result is passed by reference:
// vectors returned by value would change the calling convention).
void Load(Bytes32& v, const char* p) {
  std::memcpy(&v, p, sizeof v);
}

bool IsLetter(unsigned char b) {
  // OR-ing 20h turns 41h (A) into 61h (a) and leaves bytes from 80h up outside the range, so only
  // the 52 ASCII letters pass.
  return (b | 0x20) >= 'a' && (b | 0x20) <= 'z';
}

// How often a byte turns up in ordinary text, code and logs, on a rough
// scale: blanks and common lower-case letters most, capitals and digits
// less, control characters and bytes from 80h up hardly at all.
int Commonness(unsigned char b) {
  static constexpr std::string_view kLettersByFrequency = "etaoinshrdlcumwfgypbvkjxqz";
  if (b == ' ') return 1000;
  // e scores 400 and z 400 - 15 * 25 = 25; their capitals get an eighth, 50 and 3. The table must
  // hold all 26 letters, since the position found goes straight into the sum.
  if (b >= 'a' && b <= 'z') return 400 - 15 * int(kLettersByFrequency.find(char(b)));
  if (b >= 'A' && b <= 'Z') return Commonness(b | 0x20) / 8;
  if (b >= '0' && b <= '9') return b <= '2' ? 60 : 40;
  if (b == '\n') return 100;
  if (b == '.' || b == ',' || b == '\t') return 50;
  if (b < 0x20 || b >= 0x7F) return 2;
  return 20;  // other punctuation
}

int CommonnessIn(unsigned char b, bool ignoreCase) {
  // A folded filter byte stops at both cases, so their scores add up: e counts 450.
  if (ignoreCase && IsLetter(b)) return Commonness(b | 0x20) + Commonness(b & ~0x20);
  return Commonness(b);
}

bool AnyLane(const Bytes32& v) {
  // Each lane of a comparison is all ones or all zeros, so OR-ing the four words tells whether any
  // of the 32 hit.
  uint64_t words[4];
  std::memcpy(words, &v, sizeof words);
  return (words[0] | words[1] | words[2] | words[3]) != 0;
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

TextPattern::TextPattern(std::string_view text, bool ignoreCase)
    : text_(text), ignoreCase_(ignoreCase) {
  if (text_.empty()) return;
  auto rarity = [&](size_t i) {
    return CommonnessIn(static_cast<unsigned char>(text_[i]), ignoreCase);
  };
  // The lowest score wins, the earliest on a tie. For "the" the scores are 385, 295 and 400, so h
  // is the first filter byte and t the second.
  for (size_t i = 1; i < text_.size(); ++i)
    if (rarity(i) < rarity(first_)) first_ = i;
  // Starts the second choice on another position than the first. A text of one byte has no other,
  // and both filters then test that same byte.
  second_ = first_ == 0 && text_.size() > 1 ? 1 : 0;
  for (size_t i = 0; i < text_.size(); ++i)
    if (i != first_ && rarity(i) < rarity(second_)) second_ = i;
  auto filterFor = [&](size_t i, unsigned char& byte, unsigned char& mask) {
    const auto b = static_cast<unsigned char>(text_[i]);
    const bool fold = ignoreCase && IsLetter(b);
    // Only letters get the mask: with it, '@' (40h) would also pass for '`' (60h).
    byte = fold ? b | 0x20 : b;
    mask = fold ? 0x20 : 0;
  };
  filterFor(first_, firstByte_, firstMask_);
  filterFor(second_, secondByte_, secondMask_);
}

// The caller must make sure that as many bytes as the text has can be read at p.
bool TextPattern::matchesAt(const char* p) const {
  if (!ignoreCase_) return std::memcmp(p, text_.data(), text_.size()) == 0;
  for (size_t j = 0; j < text_.size(); ++j) {
    const auto a = static_cast<unsigned char>(p[j]), b = static_cast<unsigned char>(text_[j]);
    if (a != b && !(IsLetter(b) && (a | 0x20) == (b | 0x20))) return false;
  }
  return true;
}

__attribute__((target_clones("avx2", "default"))) uint64_t TextPattern::findFirst(
    std::string_view bytes, uint64_t from, uint64_t to) const {
  const uint64_t m = text_.size();
  if (m == 0 || m > bytes.size()) return kNotFound;
  // The last start must leave room for the whole text: in 10 bytes, a text of 3 can start at 7 at
  // the latest. This also keeps matchesAt within `bytes`.
  to = std::min<uint64_t>(to, bytes.size() - m + 1);
  const char* p = bytes.data();
  uint64_t i = from;
  // Whole blocks of 32 starts whose filter bytes all lie inside `bytes`.
  const uint64_t reach = std::max(first_, second_) + 32;
  const Bytes32 byte1 = Bytes32{} + firstByte_, mask1 = Bytes32{} + firstMask_;
  const Bytes32 byte2 = Bytes32{} + secondByte_, mask2 = Bytes32{} + secondMask_;
  for (; i + 32 <= to && i + reach <= bytes.size(); i += 32) {
    Bytes32 atFirst, atSecond;
    Load(atFirst, p + i + first_);
    Load(atSecond, p + i + second_);
    const Bytes32 hits = Bytes32(((atFirst | mask1) == byte1) & ((atSecond | mask2) == byte2));
    if (!AnyLane(hits)) continue;
    // Lanes are tried in ascending order, so the first full match is the lowest start in the
    // block.
    for (int lane = 0; lane < 32; ++lane)
      if (hits[lane] && matchesAt(p + i + lane)) return i + uint64_t(lane);
  }
  // The starts left over go one by one; one filter byte is enough here, as matchesAt decides.
  for (; i < to; ++i) {
    const auto b = static_cast<unsigned char>(p[i + first_]);
    if ((b | firstMask_) == firstByte_ && matchesAt(p + i)) return i;
  }
  return kNotFound;
}

uint64_t TextPattern::findLast(std::string_view bytes, uint64_t from, uint64_t to) const {
  uint64_t last = kNotFound;
  // Going on from hit + 1 lets occurrences overlap: "aa" in "aaaa" is found at 0, 1 and 2, and 2
  // is returned.
  for (uint64_t hit = findFirst(bytes, from, to); hit != kNotFound;
       hit = findFirst(bytes, hit + 1, to))
    last = hit;
  return last;
}

std::optional<uint64_t> FindInFile(const os::FileMap& file, const TextPattern& pattern,
                                   bool backwards, uint64_t from) {
  constexpr uint64_t kNotFound = TextPattern::kNotFound;
  const std::string_view text = file.bytes();
  const uint64_t m = pattern.text().size();
  // Turning away an empty text here also keeps m - 1 below from wrapping round.
  if (m == 0 || m > text.size()) return std::nullopt;

  // Starts near a chunk's end have their text run into the next chunk;
  // those bytes are read without mapping them, so the next chunk's pages,
  // perhaps already let go, are not brought back.
  auto acrossEnd = [&](const ScanChunk& chunk, bool last) {
    // With a chunk ending at 1000 and a text of 5 bytes, starts 996 to 999 cross the end, and the
    // window runs from 996 up to 1004. The chunk's own begin limits this when the text is longer
    // than the chunk.
    const uint64_t begin = std::max(chunk.begin, chunk.end > m - 1 ? chunk.end - (m - 1) : 0);
    if (begin >= chunk.end || chunk.end >= text.size()) return kNotFound;
    std::vector<char> window(std::min<uint64_t>(text.size(), chunk.end + m - 1) - begin);
    const std::string_view bytes(window.data(), file.peek(begin, window));
    const uint64_t hit = last ? pattern.findLast(bytes, 0, chunk.end - begin)
                              : pattern.findFirst(bytes, 0, chunk.end - begin);
    return hit == kNotFound ? kNotFound : begin + hit;
  };

  std::atomic<uint64_t> best{kNotFound};
  if (!backwards) {
    ScanInParallel(
        file, from, text.size(), ScanOrder::Forward,
        [&](const ScanChunk& chunk) {
          uint64_t hit = pattern.findFirst(text.substr(0, chunk.end), chunk.begin, chunk.end);
          // Starts that cross the end come after those that fit inside, so they matter only when
          // the chunk itself gave nothing.
          if (hit == kNotFound) hit = acrossEnd(chunk, false);
          // A failed exchange reloads `seen`, so the loop ends once this hit is stored or another
          // worker's is no later.
          for (uint64_t seen = best; hit < seen && !best.compare_exchange_weak(seen, hit);) {
          }
        },
        [&](const ScanChunk& chunk) { return best.load() >= chunk.begin; });
  } else {
    // Here kNotFound, the largest value, must lose every comparison.
    auto later = [](uint64_t a, uint64_t b) { return b == kNotFound || (a != kNotFound && a > b); };
    ScanInParallel(
        file, 0, from, ScanOrder::Backward,
        [&](const ScanChunk& chunk) {
          // Going backwards, the crossing starts are the chunk's latest, so they are tried first.
          uint64_t hit = acrossEnd(chunk, true);
          if (hit == kNotFound)
            hit = pattern.findLast(text.substr(0, chunk.end), chunk.begin, chunk.end);
          for (uint64_t seen = best; later(hit, seen) && !best.compare_exchange_weak(seen, hit);) {
          }
        },
        [&](const ScanChunk& chunk) {
          const uint64_t found = best.load();
          // A best start at or past the chunk's end cannot be beaten from inside it: with 2500
          // found, a chunk ending at 2000 has nothing to add.
          return found == kNotFound || found < chunk.end;
        });
  }
  if (best == kNotFound) return std::nullopt;
  return best.load();
}

}  // namespace toolkit
