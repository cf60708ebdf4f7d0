#include "os/utf8.h"

#include <locale.h>
#include <wchar.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cstdint>
#include <cstring>

#include "os/utf8_locale.h"

namespace os {

void AppendUtf8(std::string& out, char32_t ch) {
  if (ch < 0x80) {
    out += static_cast<char>(ch);
  } else if (ch < 0x800) {
    out += static_cast<char>(0xC0 | (ch >> 6));
    out += static_cast<char>(0x80 | (ch & 0x3F));
  } else if (ch < 0x10000) {
    out += static_cast<char>(0xE0 | (ch >> 12));
    out += static_cast<char>(0x80 | ((ch >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (ch & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (ch >> 18));
    out += static_cast<char>(0x80 | ((ch >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((ch >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (ch & 0x3F));
  }
}

char32_t DecodeUtf8(std::string_view s, size_t& pos) {
  const auto byte = [&](size_t i) { return static_cast<unsigned char>(s[i]); };
  const unsigned char b0 = byte(pos);
  if (b0 < 0x80) {
    ++pos;
    return b0;
  }
  int length = 0;
  char32_t ch = 0;
  char32_t minimum = 0;
  if ((b0 & 0xE0) == 0xC0) {
    length = 2, ch = b0 & 0x1F, minimum = 0x80;
  } else if ((b0 & 0xF0) == 0xE0) {
    length = 3, ch = b0 & 0x0F, minimum = 0x800;
  } else if ((b0 & 0xF8) == 0xF0) {
    length = 4, ch = b0 & 0x07, minimum = 0x10000;
  } else {
    ++pos;
    return kReplacementChar;
  }
  if (pos + length > s.size()) {
    ++pos;
    return kReplacementChar;
  }
  for (int i = 1; i < length; ++i) {
    const unsigned char b = byte(pos + i);
    if ((b & 0xC0) != 0x80) {
      ++pos;
      return kReplacementChar;
    }
    ch = (ch << 6) | (b & 0x3F);
  }
  if (ch < minimum || ch > 0x10FFFF || (ch >= 0xD800 && ch <= 0xDFFF)) {
    ++pos;
    return kReplacementChar;
  }
  pos += length;
  return ch;
}

size_t FirstStrayByte(std::string_view s, size_t from, size_t to) {
  to = std::min(to, s.size());
  for (size_t pos = from; pos < to;) {
    // ASCII, most of any text, eight bytes at a time.
    if (pos + 8 <= to) {
      uint64_t word;
      std::memcpy(&word, s.data() + pos, sizeof word);
      if ((word & 0x8080808080808080u) == 0) {
        pos += 8;
        continue;
      }
    }
    const size_t start = pos;
    const char32_t ch = DecodeUtf8(s, pos);
    if (IsStrayByte(ch, pos - start)) return start;
  }
  return std::string_view::npos;
}

bool IsValidUtf8(std::string_view s) {
  return FirstStrayByte(s, 0, s.size()) == std::string_view::npos;
}

size_t Utf8Length(std::string_view s) {
  size_t count = 0;
  for (size_t pos = 0; pos < s.size(); ++count) DecodeUtf8(s, pos);
  return count;
}

namespace {

// Widths as a UTF-8 terminal counts them, whatever the program's locale.
int LocaleWidth(char32_t ch) {
  const locale_t previous = uselocale(Utf8Locale());
  const int w = ::wcwidth(static_cast<wchar_t>(ch));
  uselocale(previous);
  return w < 0 ? 1 : w;
}

// The widths of the 16-bit characters, asked of the locale a block of 256
// at a time when one of them is first needed, so that laying out a long
// line of such text does not switch locales for every character. Blocks
// are published whole; two threads may both fill one, and one copy stays.
constexpr size_t kWidthBlock = 256;
std::array<std::atomic<const uint8_t*>, 0x10000 / kWidthBlock> widthBlocks;

const uint8_t* WidthBlock(size_t block) {
  if (const uint8_t* widths = widthBlocks[block].load(std::memory_order_acquire)) return widths;
  auto* filled = new uint8_t[kWidthBlock];
  for (size_t i = 0; i < kWidthBlock; ++i)
    filled[i] = uint8_t(LocaleWidth(char32_t(block * kWidthBlock + i)));
  const uint8_t* expected = nullptr;
  if (widthBlocks[block].compare_exchange_strong(expected, filled, std::memory_order_acq_rel))
    return filled;
  delete[] filled;
  return expected;
}

}  // namespace

int CharWidth(char32_t ch) {
  if (ch < 0x300) return 1;
  if (ch >= 0x10000) return LocaleWidth(ch);
  return WidthBlock(ch / kWidthBlock)[ch % kWidthBlock];
}

}  // namespace os
