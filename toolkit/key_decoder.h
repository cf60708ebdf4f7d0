#pragma once

#include <string>
#include <vector>

#include "toolkit/keys.h"

namespace toolkit {

// Turns the bytes a terminal sends into keys. A push parser: feed() takes
// one byte and returns the keys it completes; an incomplete sequence waits
// in the parser until more bytes or timeout() come, so a lone Esc is told
// from the start of an escape sequence without a clock in the parser.
class KeyDecoder {
 public:
  std::vector<Key> feed(unsigned char byte);
  // No further byte came soon enough: flush what is pending.
  std::vector<Key> timeout();
  bool pending() const { return !buffer_.empty(); }

 private:
  std::vector<Key> decodeEscape(bool& complete);
  std::vector<Key> flushPending();

  std::string buffer_;
};

// Decodes a whole byte string at once, timing out at its end (for tests and
// for input that arrives in one read).
std::vector<Key> DecodeKeys(const std::string& bytes);

}  // namespace toolkit
