/*
 * Turns terminal input into keys one byte at a time. The bytes of an unfinished sequence gather in
 * buffer_, whose first byte tells an escape sequence from a UTF-8 character. Escape sequences are
 * looked up among the described keys first, then read by the built-in rules. A mouse press gives
 * no key but is held in pressed_ until a release. The caller must call timeout() when input
 * pauses, or a lone Esc stays in the buffer.
 */
#include "terminal/key_decoder.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <optional>
#include <string_view>

#include "screen/text_columns.h"

namespace terminal {
namespace {

Key SingleByteKey(unsigned char b) {
  switch (b) {
    case 0x0D:
      return kbEnter;
    case 0x09:
      return kbTab;
    case 0x08:
    case 0x7F:
      return kbBack;
    case 0x1B:
      return kbEsc;
    case 0x20:
      return kbSpace;
    case 0x00:
      return kbNone;
    default:
      break;
  }
  if (b < 0x20) return {b, 0};  // Ctrl-A .. Ctrl-_, Ctrl-J included
  return Typed(b);
}

struct Modifiers {
  bool shift = false, alt = false, ctrl = false;
};

Modifiers FromParameter(int value) {
  // The parameter is 1 plus the modifier bits: 5 gives 4, Ctrl alone, and 6 gives 5, Shift and
  // Ctrl. 0 and 1 both mean no modifier.
  const int bits = value > 1 ? value - 1 : 0;
  return {(bits & 1) != 0, (bits & 2) != 0, (bits & 4) != 0};
}

// Serves both the "ESC [" and the "ESC O" sequences. Shift and Alt count only for F1 to F4; on the
// other keys here they are dropped.
Key CursorKey(char final, Modifiers m) {
  switch (final) {
    case 'A':
      return m.ctrl ? Key{0x8D00, 0} : kbUp;
    case 'B':
      return m.ctrl ? Key{0x9100, 0} : kbDown;
    case 'C':
      return m.ctrl ? kbCtrlRight : kbRight;
    case 'D':
      return m.ctrl ? kbCtrlLeft : kbLeft;
    case 'H':
      return m.ctrl ? kbCtrlHome : kbHome;
    case 'F':
      return m.ctrl ? kbCtrlEnd : kbEnd;
    case 'P':
      return FunctionKey(1, m.shift, m.ctrl, m.alt);
    case 'Q':
      return FunctionKey(2, m.shift, m.ctrl, m.alt);
    case 'R':
      return FunctionKey(3, m.shift, m.ctrl, m.alt);
    case 'S':
      return FunctionKey(4, m.shift, m.ctrl, m.alt);
    case 'Z':
      return kbShiftTab;
    default:
      return kbNone;
  }
}

// The keypad in its application mode (which the programs set, so that keys
// are sent as the terminal's description gives them): Enter and the keys
// that type a character.
Key KeypadKey(char final) {
  if (final == 'M') return kbEnter;
  if (final >= 'p' && final <= 'y') return Typed(char32_t('0' + final - 'p'));
  // The two strings pair up by position: 'k' is at index 1 and types '+', 'm' at index 3 types
  // '-'.
  static constexpr std::string_view kFinals = "jklmnoX", kTyped = "*+,-./=";
  const size_t at = kFinals.find(final);
  return at == std::string_view::npos ? kbNone : Typed(char32_t(kTyped[at]));
}

// "ESC [ n ~" keys, n as xterm, the Linux console and rxvt number them.
Key TildeKey(int n, Modifiers m) {
  switch (n) {
    case 1:
    case 7:
      return m.ctrl ? kbCtrlHome : kbHome;
    case 2:
      return kbIns;
    case 3:
      return kbDel;
    case 4:
    case 8:
      return m.ctrl ? kbCtrlEnd : kbEnd;
    case 5:
      return m.ctrl ? kbCtrlPgUp : kbPgUp;
    case 6:
      return m.ctrl ? kbCtrlPgDn : kbPgDn;
    default:
      break;
  }
  // The numbers skip 16 and 22, so the place in the table gives the function key: 17 is at index
  // 5, hence F6.
  static constexpr int kFunctionCodes[] = {11, 12, 13, 14, 15, 17, 18, 19, 20, 21, 23, 24};
  for (int i = 0; i < 12; ++i)
    if (kFunctionCodes[i] == n) return FunctionKey(i + 1, m.shift, m.ctrl, m.alt);
  return kbNone;
}

// The three numbers of an SGR mouse report's "b;x;y", or none when the
// text is not three numbers. A number too large for any screen is held at
// a bound, so that it cannot overflow.
std::optional<std::array<int, 3>> SgrMouseParameters(std::string_view text) {
  constexpr int kBound = 1'000'000;
  std::array<int, 3> values{};
  size_t field = 0;
  bool digits = false;
  for (char c : text) {
    if (c == ';') {
      // A third ';' is refused here, before field could index past the array.
      if (!digits || ++field == values.size()) return std::nullopt;
      digits = false;
    } else if (c >= '0' && c <= '9') {
      values[field] = std::min(values[field] * 10 + (c - '0'), kBound);
      digits = true;
    } else {
      return std::nullopt;
    }
  }
  // Refuses "5;3", which has too few numbers, and "0;5;", whose last one is empty.
  if (field != values.size() - 1 || !digits) return std::nullopt;
  return values;
}

std::vector<Key> One(Key k) {
  return k == kbNone ? std::vector<Key>{} : std::vector<Key>{k};
}

}  // namespace

std::vector<Key> KeyDecoder::feed(unsigned char byte) {
  if (buffer_.empty()) {
    // Must come before the UTF-8 test, which would take C0h and up as the start of a character.
    // E1h gives Alt with 61h, 'a'.
    if (eightBitMeta_ && byte >= 0x80) return One(AltKey(byte & 0x7F));
    if (byte == 0x1B || byte >= 0xC0) {
      buffer_ += char(byte);
      return {};
    }
    // 80h to BFh only continue a UTF-8 character, so none can start one.
    if (byte >= 0x80) return {Typed(os::kReplacementChar)};
    return One(SingleByteKey(byte));
  }

  if (buffer_[0] != '\x1b') {  // inside a UTF-8 sequence
    // The byte cannot continue the character, so the broken one is flushed and the byte decoded
    // afresh, not lost: C3h then 'a' gives the replacement character and 'a'.
    if ((byte & 0xC0) != 0x80) {
      std::vector<Key> keys = flushPending();
      for (Key k : feed(byte)) keys.push_back(k);
      return keys;
    }
    buffer_ += char(byte);
    size_t pos = 0;
    const char32_t ch = os::DecodeUtf8(buffer_, pos);
    // A correctly sent U+FFFD looks like a failed decode here; it falls through to the length
    // check, which yields the same key.
    if (ch != os::kReplacementChar && pos == buffer_.size()) {
      buffer_.clear();
      return {Typed(ch)};
    }
    const unsigned char lead = static_cast<unsigned char>(buffer_[0]);
    const size_t needed = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : 2;
    if (buffer_.size() >= needed) return flushPending();
    return {};
  }

  buffer_ += char(byte);
  bool complete = false;
  // Keys and completeness are separate answers: Esc pressed twice returns a key while the buffer
  // must stay.
  std::vector<Key> keys = decodeEscape(complete);
  if (complete) buffer_.clear();
  return keys;
}

void KeyDecoder::setDescribedKeys(const std::vector<DescribedKey>& keys) {
  described_.clear();
  for (const DescribedKey& k : keys) {
    // Esc alone is left out too, or it would replace kbEsc when a lone Esc is flushed.
    if (k.bytes.size() < 2 || k.bytes[0] != '\x1b' || k.key == kbNone) continue;
    const bool named = std::any_of(described_.begin(), described_.end(),
                                   [&](const DescribedKey& d) { return d.bytes == k.bytes; });
    if (!named) described_.push_back(k);
  }
}

Key KeyDecoder::describedKey(bool& prefix) const {
  prefix = false;
  Key key = kbNone;
  for (const DescribedKey& d : described_) {
    if (d.bytes == buffer_) key = d.key;
    if (d.bytes.size() > buffer_.size() && d.bytes.starts_with(buffer_)) prefix = true;
  }
  return key;
}

std::vector<Key> KeyDecoder::decodeEscape(bool& complete) {
  bool prefix = false;
  const Key described = describedKey(prefix);
  // The start of a longer described sequence waits for the rest.
  complete = !prefix;
  // Waits even when the buffer already spells a described key; if no more bytes come, flushPending
  // looks that key up again.
  if (prefix) return {};
  if (described != kbNone) return One(described);
  const std::string& b = buffer_;
  const char second = b[1];
  if (b.size() == 2) {
    if (second == '[' || second == 'O') {
      complete = false;
      return {};
    }
    if (second == '\x1b') {  // Esc pressed twice: the first is a key
      // The second Esc stays in the buffer, as it may start a sequence of its own: ESC ESC [ A
      // gives Esc, then Up.
      buffer_ = "\x1b";
      complete = false;
      return {kbEsc};
    }
    return One(AltKey(static_cast<unsigned char>(second)));
  }

  const char last = b.back();
  if (second == 'O') {  // SS3: "ESC O x", possibly with a modifier digit
    if (last >= '0' && last <= '9') {
      complete = b.size() < 6 ? false : true;
      return {};
    }
    if (b.size() == 3)
      if (const Key keypad = KeypadKey(last); keypad != kbNone) return {keypad};
    // "ESC O 5 C" has the modifier digit 5, which makes it Ctrl-Right; without a digit, 1 means no
    // modifier.
    const int mod = b.size() > 3 ? b[2] - '0' : 1;
    return One(CursorKey(last, FromParameter(mod)));
  }

  // CSI. The Linux console sends F1-F5 as "ESC [ [ A" to "ESC [ [ E".
  if (b.size() == 3 && last == '[') {
    complete = false;
    return {};
  }
  if (b.size() == 4 && b[2] == '[') {
    if (last >= 'A' && last <= 'E') return One(FunctionKey(last - 'A' + 1, false, false, false));
    return {};
  }
  // Comes before the search for a final byte, since a letter among the three data bytes would
  // otherwise end the report early. Column 1 arrives as 33.
  if (b[2] == 'M') {  // the older mouse report: three bytes, each 32 + a value
    if (b.size() < 6) {
      complete = false;
      return {};
    }
    const auto value = [&](size_t i) { return int(static_cast<unsigned char>(b[i])) - 32; };
    return mouseReport(value(3), value(4), value(5), false);
  }
  // '[' lies in the range of final bytes but opens the Linux console's form; '$' lies below the
  // range, so it needs the second test.
  const bool isFinal = last >= 0x40 && last <= 0x7E && last != '[';
  const bool isRxvtModifier = last == '^' || last == '$' || last == '@';
  if (!isFinal && !isRxvtModifier) {
    // complete is still true here, so feed clears the buffer.
    if (b.size() > 32) return {};  // runaway sequence: drop it
    complete = false;
    return {};
  }

  if (b[2] == '<') {  // an SGR mouse report
    if (last != 'M' && last != 'm') return {};
    const auto values = SgrMouseParameters(std::string_view(b).substr(3, b.size() - 4));
    if (!values) return {};
    return mouseReport((*values)[0], (*values)[1], (*values)[2], last == 'm');
  }

  // "ESC [ 1 ; 5 C" leaves "1;5": first is 1 and second_param 5, giving Ctrl-Right. A number not
  // sent counts as 1 when there are no parameters at all.
  const std::string params = b.substr(2, b.size() - 3);
  int first = 1, second_param = 1;
  if (!params.empty()) {
    char* end = nullptr;
    first = int(std::strtol(params.c_str(), &end, 10));
    if (*end == ';') second_param = int(std::strtol(end + 1, nullptr, 10));
  }
  Modifiers m = FromParameter(second_param);
  // rxvt puts the modifier in the last byte: "ESC [ 5 ^" is Ctrl-PgUp.
  if (last == '^' || last == '@') m.ctrl = true;
  if (last == '$' || last == '@') m.shift = true;
  if (last == '~' || isRxvtModifier) return One(TildeKey(first, m));
  return One(CursorKey(last, m));
}

std::vector<Key> KeyDecoder::mouseReport(int code, int x, int y, bool sgrRelease) {
  constexpr int kCtrlBit = 16, kMotionBit = 32, kWheelBit = 64, kExtraButtonsBit = 128;
  using Action = MouseEvent::Action;
  // Motion leaves pressed_ alone, so a drag that returns to its first cell still ends as a click.
  if (x < 1 || y < 1 || code < 0 || (code & (kMotionBit | kExtraButtonsBit))) return {};
  const int button = code & 3;
  const bool ctrl = (code & kCtrlBit) != 0;
  // 65 is 64 + 1, the wheel down; 80 is 64 + 16, the wheel up with Ctrl.
  if (code & kWheelBit) {
    if (button > 1 || sgrRelease) return {};  // sideways wheels
    return {MouseKey({.action = button == 0 ? Action::WheelUp : Action::WheelDown,
                      .ctrl = ctrl,
                      .x = x,
                      .y = y})};
  }
  const bool release = sgrRelease || button == 3;  // the older form says 3 for any button let go
  if (!release) {
    pressed_ = MouseEvent{.action = Action::Click,
                          .button = MouseEvent::Button(button),
                          .ctrl = ctrl,
                          .x = x,
                          .y = y};
    return {};
  }
  const std::optional<MouseEvent> pressed = pressed_;
  // Cleared before the checks, so a release that does not match also uses up the press.
  pressed_.reset();
  if (!pressed || pressed->x != x || pressed->y != y) return {};
  // Only the SGR form names the button let go; the older form's 3 could not be compared.
  if (sgrRelease && int(pressed->button) != button) return {};
  return {MouseKey(*pressed)};
}

void DoubleClickDetector::mark(Key& key, long long nowMs) {
  if (!key.isMouse() || key.mouse.action != MouseEvent::Action::Click) return;
  MouseEvent& click = key.mouse;
  // A second click cannot start another pair: clicks at 0, 100, 200 and 300 ms are marked no, yes,
  // no, yes.
  click.secondClick = last_ && !last_->secondClick && last_->button == click.button &&
                      last_->x == click.x && last_->y == click.y && nowMs - lastMs_ <= kIntervalMs;
  last_ = click;
  lastMs_ = nowMs;
}

std::vector<Key> KeyDecoder::flushPending() {
  std::vector<Key> keys;
  if (buffer_.empty()) return keys;
  if (buffer_[0] == '\x1b') {
    // A described sequence that also begins a longer one, which never came.
    bool prefix = false;
    if (const Key described = describedKey(prefix); described != kbNone) {
      buffer_.clear();
      return One(described);
    }
    // A lone Esc, or Esc followed by the start of a sequence that never
    // completed: Esc, then the rest as typed.
    keys.push_back(kbEsc);
    // Copied and cleared first, because feed appends to buffer_. "ESC [" gives Esc and '['.
    const std::string rest = buffer_.substr(1);
    buffer_.clear();
    for (unsigned char c : rest)
      for (Key k : feed(c)) keys.push_back(k);
    // The rest may leave a new sequence pending, such as an Esc at its end. Each round has dropped
    // at least one byte, so the recursion ends.
    for (Key k : flushPending()) keys.push_back(k);
    return keys;
  }
  buffer_.clear();
  keys.push_back(Typed(os::kReplacementChar));
  return keys;
}

std::vector<Key> KeyDecoder::timeout() {
  return flushPending();
}

std::vector<Key> DecodeKeys(const std::string& bytes, const std::vector<DescribedKey>& described) {
  // The decoder lives for one call, so a press and its release must be in the same string to give
  // a click.
  KeyDecoder decoder;
  decoder.setDescribedKeys(described);
  std::vector<Key> keys;
  for (unsigned char c : bytes)
    for (Key k : decoder.feed(c)) keys.push_back(k);
  for (Key k : decoder.timeout()) keys.push_back(k);
  return keys;
}

}  // namespace terminal
