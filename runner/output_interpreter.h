#pragma once

#include <cstdint>
#include <string_view>

#include "runner/run_window.h"

namespace runner {

// Turns the bytes a child writes to its terminal into DrawOutputChar calls:
// UTF-8 sequences become one character each (a broken one U+FFFD), and
// terminal escape sequences (CSI, OSC, DCS and the other strings, two- and
// three-byte escapes) are consumed without drawing. Sequences may be split
// across feeds. A sequence never hides the output after it for long: a
// string ends at the next line end (CR or LF, which then acts), and any
// sequence ends after kMaxSequenceBytes, the next byte being text again.
class OutputInterpreter {
 public:
  static constexpr size_t kMaxSequenceBytes = 4096;

  OutputInterpreter(RunWindowState& state, WindowCells& cells) : state_(state), cells_(cells) {}

  void feed(std::string_view bytes);

 private:
  enum class Mode : uint8_t {
    Text,
    Escape,              // after ESC
    EscapeIntermediate,  // ESC, then bytes 20h-2Fh
    ControlSequence,     // ESC [
    String,              // ESC ] / P / X / ^ / _, up to BEL or ESC backslash
    StringEscape,        // ESC inside a string
  };

  size_t lengthThatScrollsAway(std::string_view bytes) const;
  void text(unsigned char byte);
  void escape(unsigned char byte);
  void sequence(unsigned char byte);
  void draw(char32_t ch) { DrawOutputChar(state_, cells_, ch); }

  RunWindowState& state_;
  WindowCells& cells_;
  Mode mode_ = Mode::Text;
  size_t sequenceBytes_ = 0;  // read so far of the sequence in progress
  // A UTF-8 sequence in progress: continuation bytes still due, the bits so
  // far and the least value its length may encode.
  int pending_ = 0;
  char32_t partial_ = 0;
  char32_t least_ = 0;
};

}  // namespace runner
