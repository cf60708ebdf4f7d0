#include "runner/output_interpreter.h"

#include <cstring>

#include "screen/text_columns.h"

namespace runner {
namespace {

constexpr unsigned char kEsc = 0x1B, kBell = 0x07, kCancel = 0x18, kSubstitute = 0x1A;

bool IsPrintableAscii(unsigned char b) {
  return b >= 0x20 && b < 0x7F;
}

}  // namespace

// A long burst of output scrolls most of itself out of the window before
// anyone could see it. The bytes up to a cut can be passed over when
//   - the cut follows a CR LF, so the cursor is then at the left edge;
//   - enough line feeds come before it to bring the cursor to the bottom row;
//   - at least a window's height of line feeds come after it: from the
//     bottom row each one scrolls, so everything in the window at the cut
//     is scrolled out whatever it was;
//   - the bytes hold no escape sequence, so every line feed counted acts
//     (one inside a string would not) and the bytes after the cut are read
//     in the same mode as from the start.
// Line feeds only ever move the cursor down, and wraps move it down too, so
// counting line feeds alone never over-counts.
size_t OutputInterpreter::lengthThatScrollsAway(std::string_view bytes) const {
  const int height = state_.WinBottom - state_.WinTop + 1;
  const int toBottom = state_.WinBottom - state_.CurRow;
  const char* begin = bytes.data();
  const char* end = begin + bytes.size();
  if (std::memchr(begin, kEsc, bytes.size())) return 0;

  // The `height` last line feeds stay.
  for (int seen = 0; seen < height; ++seen) {
    const void* lf = memrchr(begin, '\n', size_t(end - begin));
    if (!lf) return 0;
    end = static_cast<const char*>(lf);
  }
  // The last CR LF before them is the cut.
  const char* cut = nullptr;
  for (;;) {
    const void* lf = memrchr(begin, '\n', size_t(end - begin));
    if (!lf) return 0;
    end = static_cast<const char*>(lf);
    if (end > begin && end[-1] == '\r') {
      cut = end + 1;
      break;
    }
  }
  // Line feeds up to the cut, the one ending at it included.
  for (int seen = 1; seen < toBottom; ++seen) {
    const void* lf = memrchr(begin, '\n', size_t(end - begin));
    if (!lf) return 0;
    end = static_cast<const char*>(lf);
  }
  return size_t(cut - begin);
}

void OutputInterpreter::feed(std::string_view bytes) {
  if (mode_ == Mode::Text && pending_ == 0) {
    if (const size_t skip = lengthThatScrollsAway(bytes)) {
      bytes.remove_prefix(skip);
      state_.CurCol = state_.WinLeft;
      state_.CurRow = state_.WinBottom;
    }
  }
  const auto* b = reinterpret_cast<const unsigned char*>(bytes.data());
  const size_t n = bytes.size();
  for (size_t i = 0; i < n; ++i) {
    if (mode_ == Mode::Text && pending_ == 0) {
      // The common case: plain characters drawn straight away.
      while (i < n && IsPrintableAscii(b[i])) PutWindowChar(state_, cells_, b[i++]);
      if (i == n) break;
    }
    if (mode_ == Mode::Text) {
      text(b[i]);
    } else {
      sequence(b[i]);
    }
  }
}

void OutputInterpreter::text(unsigned char byte) {
  if (pending_ > 0) {
    if ((byte & 0xC0) == 0x80) {
      partial_ = (partial_ << 6) | (byte & 0x3F);
      if (--pending_ == 0) {
        const bool valid = partial_ >= least_ && partial_ <= 0x10FFFF &&
                           !(partial_ >= 0xD800 && partial_ <= 0xDFFF);
        draw(valid ? partial_ : os::kReplacementChar);
      }
      return;
    }
    pending_ = 0;  // cut short: the bytes so far were no character
    draw(os::kReplacementChar);
  }
  if (byte == kEsc) {
    mode_ = Mode::Escape;
    sequenceBytes_ = 0;
  } else if (byte < 0x80) {
    draw(byte);
  } else if (byte >= 0xC2 && byte <= 0xDF) {
    pending_ = 1, partial_ = byte & 0x1F, least_ = 0x80;
  } else if (byte >= 0xE0 && byte <= 0xEF) {
    pending_ = 2, partial_ = byte & 0x0F, least_ = 0x800;
  } else if (byte >= 0xF0 && byte <= 0xF4) {
    pending_ = 3, partial_ = byte & 0x07, least_ = 0x10000;
  } else {
    draw(os::kReplacementChar);
  }
}

void OutputInterpreter::sequence(unsigned char byte) {
  if (++sequenceBytes_ > kMaxSequenceBytes) {
    mode_ = Mode::Text;
    text(byte);
    return;
  }
  escape(byte);
}

void OutputInterpreter::escape(unsigned char byte) {
  if (byte == kCancel || byte == kSubstitute) {  // abandon the sequence
    mode_ = Mode::Text;
    return;
  }
  switch (mode_) {
    case Mode::Escape:
      if (byte == '[') {
        mode_ = Mode::ControlSequence;
      } else if (byte == ']' || byte == 'P' || byte == 'X' || byte == '^' || byte == '_') {
        mode_ = Mode::String;
      } else if (byte >= 0x20 && byte <= 0x2F) {
        mode_ = Mode::EscapeIntermediate;
      } else if (byte == kEsc) {
        // ESC ESC: the first is abandoned.
      } else if (byte < 0x20) {
        draw(byte);  // control codes act even inside a sequence
      } else {
        mode_ = Mode::Text;
      }
      return;
    case Mode::EscapeIntermediate:
    case Mode::ControlSequence:
      if (byte == kEsc) {
        mode_ = Mode::Escape;
      } else if (byte < 0x20) {
        draw(byte);
      } else if (byte >= 0x40 && mode_ == Mode::ControlSequence) {
        mode_ = Mode::Text;  // the final byte (or a stray one, which ends it too)
      } else if (byte >= 0x30 && mode_ == Mode::EscapeIntermediate) {
        mode_ = Mode::Text;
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
        draw(byte);
      }
      return;
    case Mode::StringEscape:
      if (byte == '\\') {
        mode_ = Mode::Text;
      } else {
        mode_ = Mode::Escape;
        escape(byte);
      }
      return;
    case Mode::Text:
      return;
  }
}

}  // namespace runner
