/*
 * Splits a byte stream into characters and escape sequences with a state machine and reports them
 * to the sink in the order read. Runs of printable ASCII go on whole; other bytes go to text(),
 * which assembles UTF-8, or while a sequence is open through sequence() to escape(). What is
 * unfinished stays in members, so a feed may end at any byte.
 */
#include "runner/output_parser.h"

#include <algorithm>

#include "screen/text_columns.h"

namespace runner {
namespace {

constexpr unsigned char kEsc = 0x1B, kBell = 0x07, kCancel = 0x18, kSubstitute = 0x1A;

bool IsPrintableAscii(unsigned char b) {
  return b >= 0x20 && b < 0x7F;
}

}  // namespace

void OutputParser::feed(std::string_view bytes) {
  const auto* b = reinterpret_cast<const unsigned char*>(bytes.data());
  const size_t n = bytes.size();
  for (size_t i = 0; i < n;) {
    if (betweenCharacters()) {
      // The common case: plain characters go on as one run.
      size_t end = i;
      while (end < n && IsPrintableAscii(b[end])) ++end;
      if (end > i) {
        sink_.text(bytes.substr(i, end - i));
        i = end;
        continue;
      }
    }
    if (mode_ == Mode::Text) {
      text(b[i]);
    } else {
      sequence(b[i]);
    }
    ++i;
  }
}

void OutputParser::text(unsigned char byte) {
  if (pending_ > 0) {
    if ((byte & 0xC0) == 0x80) {
      partial_ = (partial_ << 6) | (byte & 0x3F);
      if (--pending_ == 0) {
        // Rejects overlong forms, surrogates and values past 10FFFFh. E2 82 AC gives 20ACh, at
        // least 800h, so it is valid; E0 80 AF gives 2Fh, below 800h, so it becomes U+FFFD.
        const bool valid = partial_ >= least_ && partial_ <= 0x10FFFF &&
                           !(partial_ >= 0xD800 && partial_ <= 0xDFFF);
        sink_.character(valid ? partial_ : os::kReplacementChar);
      }
      return;
    }
    // The byte that cut it short is still read below as a new start: E2 82 41 gives U+FFFD, then
    // A.
    pending_ = 0;  // cut short: the bytes so far were no character
    sink_.character(os::kReplacementChar);
  }
  if (byte == kEsc) {
    startSequence(Mode::Escape);
  } else if (byte < 0x80) {
    sink_.character(byte);
  } else if (byte >= 0xC2 && byte <= 0xDF) {
    pending_ = 1, partial_ = byte & 0x1F, least_ = 0x80;
  } else if (byte >= 0xE0 && byte <= 0xEF) {
    pending_ = 2, partial_ = byte & 0x0F, least_ = 0x800;
  } else if (byte >= 0xF0 && byte <= 0xF4) {
    pending_ = 3, partial_ = byte & 0x07, least_ = 0x10000;
  } else {
    sink_.character(os::kReplacementChar);
  }
}

void OutputParser::startSequence(Mode mode) {
  mode_ = mode;
  sequenceBytes_ = 0;
}

void OutputParser::sequence(unsigned char byte) {
  // The byte over the limit is read as text, not dropped, so an ESC there opens a new sequence
  // with a fresh count.
  if (++sequenceBytes_ > kMaxSequenceBytes) {
    mode_ = Mode::Text;
    text(byte);
    return;
  }
  escape(byte);
}

void OutputParser::parameter(unsigned char byte) {
  ControlSequence& c = control_;
  if (byte >= '<' && byte <= '?') {
    // A private marker counts only before the parameters.
    if (c.count == 0 && c.marker == 0) c.marker = char(byte);
    return;
  }
  // The first digit or separator brings parameter 0 into being, so ESC [ ; 5 H has two parameters,
  // 0 and 5, while ESC [ H has none.
  if (c.count == 0) c.count = 1;
  if (byte == ';' || byte == ':') {
    if (c.count < ControlSequence::kMaxParameters) {
      ++c.count;
    } else {
      // From here on digits are ignored; otherwise they would be appended to the last parameter
      // kept.
      parametersFull_ = true;
    }
  } else if (byte <= '9' && !parametersFull_) {
    uint16_t& p = c.parameters[size_t(c.count - 1)];
    // Clamped at every digit, so a long number cannot overflow: 65536 ends as 65535.
    p = uint16_t(std::min(p * 10 + (byte - '0'), 0xFFFF));
  }
}

void OutputParser::escape(unsigned char byte) {
  if (byte == kCancel || byte == kSubstitute) {  // abandon the sequence
    mode_ = Mode::Text;
    return;
  }
  switch (mode_) {
    case Mode::Escape:
      if (byte == '[') {
        mode_ = Mode::ControlSequence;
        control_ = {};
        parametersFull_ = false;
      } else if (byte == ']' || byte == 'P' || byte == 'X' || byte == '^' || byte == '_') {
        mode_ = Mode::String;
      } else if (byte >= 0x20 && byte <= 0x2F) {
        mode_ = Mode::EscapeIntermediate;
        intermediate_ = char(byte);
      } else if (byte == kEsc) {
        // ESC ESC: the first is abandoned.
      } else if (byte < 0x20) {
        sink_.character(byte);  // control codes act even inside a sequence
      } else {
        mode_ = Mode::Text;
        if (byte < 0x7F) sink_.escape(0, char(byte));
      }
      return;
    case Mode::EscapeIntermediate:
      if (byte == kEsc) {
        startSequence(Mode::Escape);
      } else if (byte < 0x20) {
        sink_.character(byte);
      } else if (byte <= 0x2F) {
        intermediate_ = char(byte);
      } else {
        mode_ = Mode::Text;
        if (byte < 0x7F) sink_.escape(intermediate_, char(byte));
      }
      return;
    case Mode::ControlSequence:
      if (byte == kEsc) {
        startSequence(Mode::Escape);
      } else if (byte < 0x20) {
        sink_.character(byte);
      } else if (byte >= 0x40) {
        // The final byte (or a stray one, which ends it too).
        mode_ = Mode::Text;
        // DEL and bytes from 80h up end the sequence without reporting it.
        if (byte < 0x7F) {
          control_.final = char(byte);
          sink_.controlSequence(control_);
        }
      } else if (byte >= 0x30) {
        parameter(byte);
      } else {
        control_.intermediate = char(byte);
      }
      return;
    case Mode::String:
      if (byte == kBell) {
        mode_ = Mode::Text;
      } else if (byte == kEsc) {
        mode_ = Mode::StringEscape;
      } else if (byte == '\r' || byte == '\n') {
        // No string a terminal takes spans lines: this one was never ended.
        mode_ = Mode::Text;
        sink_.character(byte);
      }
      return;
    case Mode::StringEscape:
      if (byte == '\\') {
        mode_ = Mode::Text;
      } else {
        // An ESC without a backslash ends the string and opens a new escape, of which this byte is
        // the first. The byte count runs on, as startSequence() is not called. The call nests only
        // once, since Escape mode never calls back.
        mode_ = Mode::Escape;
        escape(byte);
      }
      return;
    case Mode::Text:
      return;
  }
}

}  // namespace runner
