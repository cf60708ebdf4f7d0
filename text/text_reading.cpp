/*
 * Checks text for bytes that are not UTF-8, in a sample or piece by piece. Pieces may cut
 * characters anywhere: one that runs over a border is judged with the piece it starts in, and the
 * next piece begins after it.
 */
#include "text/text_reading.h"

#include <algorithm>
#include <string_view>

#include "os/utf8.h"

namespace text {

os::TextReading SampleReading(const os::FileMap& file) {
  const std::string_view text = file.bytes();
  const size_t n = size_t(std::min<uint64_t>(text.size(), kReadingSample));
  // A character the sample's end cuts is read whole.
  return os::FirstStrayByte(text, 0, n) == std::string_view::npos ? os::TextReading::Utf8
                                                                  : os::TextReading::Pc;
}

uint64_t CharacterAtOrAfter(const os::FileMap& file, uint64_t at, uint64_t floor,
                            uint64_t ceiling) {
  if (at <= floor || at >= ceiling) return at;
  // A UTF-8 sequence has at most 4 bytes, so its lead lies at most 3 back. At most 7 bytes are
  // read, within the buffer.
  const uint64_t from = std::max(floor, at >= 3 ? at - 3 : 0);
  char bytes[8];
  const size_t n = file.peek(from, {bytes, size_t(std::min(ceiling, at + 4) - from)});
  for (uint64_t lead = at; lead-- > from;) {
    const auto byte = static_cast<unsigned char>(bytes[lead - from]);
    if ((byte & 0xC0) == 0x80) continue;
    if (byte < 0x80) return at;
    const std::string_view rest(bytes + (lead - from), std::min<size_t>(4, n - (lead - from)));
    size_t length = 0;
    const char32_t ch = os::DecodeUtf8(rest, length);
    // With "é" in bytes 9 and 10 and `at` 10, the lead at 9 gives 9 + 2 = 11. If no valid sequence
    // covers `at`, it stays, so a stray byte there is still seen.
    return !os::IsStrayByte(ch, length) && lead + length > at ? lead + length : at;
  }
  return at;
}

uint64_t FirstStrayByte(const os::FileMap& file, uint64_t begin, uint64_t end) {
  const std::string_view text = file.bytes();
  end = std::min<uint64_t>(end, text.size());
  const uint64_t first = CharacterAtOrAfter(file, begin, 0, text.size());
  if (first >= end) return kNoStrayByte;
  // The characters that lie wholly before `end`, from the mapping.
  const uint64_t wholeEnd = end > 3 ? end - 3 : 0;
  uint64_t pos = first;
  if (pos < wholeEnd) {
    const size_t stray = os::FirstStrayByte(text.substr(0, size_t(end)), size_t(pos), wholeEnd);
    if (stray != std::string_view::npos) return stray;
    pos = CharacterAtOrAfter(file, wholeEnd, 0, text.size());
  }
  if (pos >= end) return kNoStrayByte;
  // The last few, which may run on past `end`.
  char tail[8];
  // `pos` is at least end - 3 here, so at most 6 bytes are read.
  const size_t n = file.peek(pos, {tail, size_t(std::min<uint64_t>(text.size(), end + 3) - pos)});
  const size_t stray = os::FirstStrayByte({tail, n}, 0, size_t(end - pos));
  return stray == std::string_view::npos ? kNoStrayByte : pos + stray;
}

}  // namespace text
