#include "text/line_breaks.h"

#include <algorithm>
#include <cstring>

namespace text {
namespace {

using Bytes32 = unsigned char __attribute__((vector_size(32)));
// Reads 32 bytes from any address (the result is passed by reference:
// vectors returned by value would change the calling convention).
void Load(Bytes32& v, const char* p) {
  std::memcpy(&v, p, sizeof v);
}

bool IsBreakByte(char c) {
  return c == '\n' || c == '\r';
}

// Searches at most this many bytes at a time for a break, so that looking
// for the rarer CR never runs through a whole file of short LF lines.
constexpr uint64_t kSearchWindow = 4096;

}  // namespace

uint64_t FindBreakByte(std::string_view text, uint64_t from) {
  for (uint64_t at = from; at < text.size(); at += kSearchWindow) {
    const size_t n = size_t(std::min<uint64_t>(kSearchWindow, text.size() - at));
    const char* base = text.data() + at;
    const char* lf = static_cast<const char*>(std::memchr(base, '\n', n));
    const char* cr = static_cast<const char*>(std::memchr(base, '\r', lf ? size_t(lf - base) : n));
    if (cr) return at + uint64_t(cr - base);
    if (lf) return at + uint64_t(lf - base);
  }
  return kNoOffset;
}

namespace {

// The last break of the text that lies wholly before `limit`: the offset
// just after it; 0 when there is none, kNoOffset when none ends at or after
// a `floor` above 0.
uint64_t EndOfBreakBefore(std::string_view text, uint64_t limit, uint64_t floor = 0) {
  uint64_t end = limit;
  while (end > floor) {
    const uint64_t begin = end - std::min(kSearchWindow, end - floor);
    const size_t n = size_t(end - begin);
    const char* base = text.data() + begin;
    const char* lf = static_cast<const char*>(memrchr(base, '\n', n));
    const char* crFrom = lf ? lf + 1 : base;
    const char* cr = static_cast<const char*>(memrchr(crFrom, '\r', n - size_t(crFrom - base)));
    // A CR right before `limit` may be the first half of a CR LF whose LF
    // lies at `limit`: then it ends nothing before `limit`.
    if (cr && uint64_t(cr - text.data()) + 1 == limit && limit < text.size() &&
        text[limit] == '\n') {
      cr = crFrom < cr ? static_cast<const char*>(memrchr(crFrom, '\r', size_t(cr - crFrom)))
                       : nullptr;
    }
    if (cr) return uint64_t(cr - text.data()) + 1;
    if (lf) return uint64_t(lf - text.data()) + 1;
    end = begin;
  }
  return floor == 0 ? 0 : kNoOffset;
}

// The LFs of the bytes, and whether there is a CR among them at all; one
// pass, one load per 32 bytes. Each lane counts up to 255 before the lanes
// are summed.
struct LfCount {
  uint64_t lfs = 0;
  bool anyCr = false;
  bool anyHigh = false;  // a byte from 80h up
};

__attribute__((target_clones("avx2", "default"))) LfCount CountLfs(std::string_view bytes) {
  const char* p = bytes.data();
  const size_t n = bytes.size();
  LfCount result;
  size_t i = 0;
  const Bytes32 lf = Bytes32{} + '\n', cr = Bytes32{} + '\r';
  Bytes32 crs{}, all{};
  while (i + 32 <= n) {
    Bytes32 lfs{};
    const size_t rounds = std::min<size_t>((n - i) / 32, 255);
    for (size_t r = 0; r < rounds; ++r, i += 32) {
      Bytes32 here;
      Load(here, p + i);
      lfs -= Bytes32(here == lf);
      crs |= Bytes32(here == cr);
      all |= here;
    }
    for (int lane = 0; lane < 32; ++lane) result.lfs += lfs[lane];
  }
  for (int lane = 0; lane < 32; ++lane) {
    result.anyCr = result.anyCr || crs[lane];
    result.anyHigh = result.anyHigh || (all[lane] & 0x80);
  }
  for (; i < n; ++i) {
    result.lfs += p[i] == '\n';
    result.anyCr = result.anyCr || p[i] == '\r';
    result.anyHigh = result.anyHigh || (static_cast<unsigned char>(p[i]) & 0x80);
  }
  return result;
}

// The CRs that no LF follows; `next` is the byte after the bytes, or -1.
__attribute__((target_clones("avx2", "default"))) uint64_t CountLoneCrs(std::string_view bytes,
                                                                        int next) {
  const char* p = bytes.data();
  const size_t n = bytes.size();
  uint64_t count = 0;
  size_t i = 0;
  const Bytes32 lf = Bytes32{} + '\n', cr = Bytes32{} + '\r';
  // The second load is one byte ahead, to tell a lone CR from a CR LF.
  while (i + 33 <= n) {
    Bytes32 loneCrs{};
    const size_t rounds = std::min<size_t>((n - i - 1) / 32, 255);
    for (size_t r = 0; r < rounds; ++r, i += 32) {
      Bytes32 here, ahead;
      Load(here, p + i);
      Load(ahead, p + i + 1);
      loneCrs -= Bytes32((here == cr) & (ahead != lf));
    }
    for (int lane = 0; lane < 32; ++lane) count += loneCrs[lane];
  }
  for (; i < n; ++i) {
    const int after = i + 1 < n ? static_cast<unsigned char>(p[i + 1]) : next;
    count += p[i] == '\r' && after != '\n';
  }
  return count;
}

}  // namespace

BreakCount CountLineBreaksAndHighBytes(std::string_view bytes, int next) {
  // Most texts have no CR at all: then one pass counts their lines.
  const LfCount counted = CountLfs(bytes);
  return {counted.lfs + (counted.anyCr ? CountLoneCrs(bytes, next) : 0), counted.anyHigh};
}

uint64_t CountLineBreaks(std::string_view bytes, int next) {
  return CountLineBreaksAndHighBytes(bytes, next).breaks;
}

LineExtent ExtentOfLine(std::string_view text, uint64_t start, uint64_t limit) {
  LineExtent line{start, text.size(), kNoOffset};
  const uint64_t at = FindBreakByte(text.substr(0, std::min<uint64_t>(limit, text.size())), start);
  if (at == kNoOffset) {
    if (limit < text.size()) line.textEnd = kNoOffset;
    return line;
  }
  line.textEnd = at;
  uint64_t after = at + 1;
  if (text[at] == '\r' && after < text.size() && text[after] == '\n') ++after;
  if (after < text.size()) line.nextStart = after;
  return line;
}

uint64_t StartOfPreviousLine(std::string_view text, uint64_t start, uint64_t floor) {
  if (start == 0 || start > text.size()) return kNoOffset;
  // Step back over the break that ends the previous line.
  uint64_t breakStart = start - 1;
  if (text[breakStart] == '\n' && breakStart > 0 && text[breakStart - 1] == '\r') --breakStart;
  if (!IsBreakByte(text[breakStart])) return kNoOffset;
  return EndOfBreakBefore(text, breakStart, std::min(floor, breakStart));
}

uint64_t StartOfLineHolding(std::string_view text, uint64_t offset, uint64_t floor) {
  offset = std::min<uint64_t>(offset, text.size());
  return EndOfBreakBefore(text, offset, std::min(floor, offset));
}

}  // namespace text
