/*
 * Steps through one line a character at a time, moving byte offset and screen column on together.
 */
#include "text/line_layout.h"

#include <algorithm>

#include "os/utf8.h"

namespace text {

bool LineLayout::next(ShownChar& out) {
  if (at_ >= end_) return false;
  const auto byte = static_cast<unsigned char>(text_[at_]);
  if (byte == '\t') {
    // From column 10 a tab takes 8 - 10 % 8 = 6 columns; at a stop it takes all 8.
    out = {at_, 1, column_, int(kTabStop - column_ % kTabStop), U' '};
  } else if (byte < 0x80 || reading_ == os::TextReading::Pc) {
    out = {at_, 1, column_, 1, os::FromPcCharacter(byte)};
  } else {
    // Decode within the line only, so a sequence never runs into the break.
    const std::string_view rest = text_.substr(at_, std::min<uint64_t>(4, end_ - at_));
    size_t length = 0;
    const char32_t ch = os::DecodeUtf8(rest, length);
    if (!os::IsStrayByte(ch, length)) {
      out = {at_, uint32_t(length), column_, os::CharWidth(ch), ch};
    } else {
      // Only one byte is consumed, so decoding starts afresh at the next.
      out = {at_, 1, column_, 1, os::FromPcCharacter(byte), true};
    }
  }
  at_ += out.length;
  column_ += uint64_t(out.width);
  return true;
}

}  // namespace text
