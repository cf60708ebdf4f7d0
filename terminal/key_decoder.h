#pragma once

#include <optional>
#include <string>
#include <vector>

#include "terminal/keys.h"

namespace terminal {

// A key's sequence as a terminal's description gives it.
struct DescribedKey {
  std::string bytes;
  Key key;
};

// Turns the bytes a terminal sends into keys. A push parser: feed() takes
// one byte and returns the keys it completes; an incomplete sequence waits
// in the parser until more bytes or timeout() come, so a lone Esc is told
// from the start of an escape sequence without a clock in the parser.
// Sequences the terminal's own description gives are read as it says, the
// built-in table of the common terminals' sequences after them.
// Mouse reports come in the SGR form ("ESC [ < b ; x ; y M", "m" when let
// go) or the older one ("ESC [ M" and three bytes); a button becomes a
// click when it is let go on the cell it was pressed on, the wheel an event
// per step, and motion and other buttons are dropped.
class KeyDecoder {
 public:
  std::vector<Key> feed(unsigned char byte);
  // No further byte came soon enough: flush what is pending.
  std::vector<Key> timeout();
  bool pending() const { return !buffer_.empty(); }
  // Bytes from 80h on are Alt with the byte's low seven bits, as a terminal
  // in its 8-bit input mode sends Alt outside a UTF-8 locale; otherwise
  // they start UTF-8 characters.
  void setEightBitMeta(bool on) { eightBitMeta_ = on; }
  // The keys of the terminal's description. Only sequences that start with
  // Esc are taken (a single byte keeps its built-in meaning: Ctrl-J stays a
  // key of its own where a description calls it keypad Enter), and a
  // sequence named twice keeps the first key it was given.
  void setDescribedKeys(const std::vector<DescribedKey>& keys);

 private:
  std::vector<Key> decodeEscape(bool& complete);
  // The described key the buffer spells, or kbNone; `prefix` tells whether
  // the buffer begins a longer described sequence.
  Key describedKey(bool& prefix) const;
  std::vector<Key> flushPending();
  // One mouse report: the button code with its modifier bits, the cell,
  // and whether the SGR form said the button was let go.
  std::vector<Key> mouseReport(int code, int x, int y, bool sgrRelease);

  std::string buffer_;
  bool eightBitMeta_ = false;
  std::vector<DescribedKey> described_;
  std::optional<MouseEvent> pressed_;  // a button down, waiting to be let go
};

// Marks the second click of a double click: a click of the same button on
// the same cell within kIntervalMs of a click that was not itself a second
// one. The caller gives the time, so this is tested without a clock.
class DoubleClickDetector {
 public:
  static constexpr long long kIntervalMs = 400;
  void mark(Key& key, long long nowMs);

 private:
  std::optional<MouseEvent> last_;
  long long lastMs_ = 0;
};

// Decodes a whole byte string at once, timing out at its end (for tests and
// for input that arrives in one read), with the keys of a description.
std::vector<Key> DecodeKeys(const std::string& bytes,
                            const std::vector<DescribedKey>& described = {});

}  // namespace terminal
