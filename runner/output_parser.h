#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace runner {

// A control sequence (ESC [ ...) as a terminal reads it: the private marker
// that may open its parameters ('?', '>', '=' or '<'; 0 for none), its
// numeric parameters (';' or ':' between them, each at most 65535, the
// first kMaxParameters kept), the last intermediate byte (20h-2Fh; 0 for
// none) and the final byte.
struct ControlSequence {
  static constexpr int kMaxParameters = 16;
  char marker = 0;
  char intermediate = 0;
  char final = 0;
  int count = 0;
  std::array<uint16_t, kMaxParameters> parameters{};

  // Parameter i, 0 where it was not given.
  int at(int i) const { return i < count ? parameters[size_t(i)] : 0; }
  // Parameter i where a missing or zero one counts as 1 (a count of moves).
  int countAt(int i) const { return at(i) == 0 ? 1 : at(i); }
};

// What a reading of output bytes gives, in order.
class OutputSink {
 public:
  virtual ~OutputSink() = default;
  // A run of printable ASCII characters (20h-7Eh).
  virtual void text(std::string_view ascii) = 0;
  // Any other character: one decoded from UTF-8 (U+FFFD for a broken
  // sequence) or a control code (00h-1Fh, 7Fh). Control codes inside a
  // sequence come here too, as a terminal acts on them there.
  virtual void character(char32_t ch) = 0;
  virtual void controlSequence(const ControlSequence&) {}
  // A two- or three-byte escape: ESC, an intermediate byte or 0, the final.
  virtual void escape(char /*intermediate*/, char /*final*/) {}
};

// Reads the bytes a child writes to its terminal: UTF-8 sequences become
// characters, and terminal escape sequences (CSI, OSC, DCS and the other
// strings, two- and three-byte escapes) are recognised; strings are
// consumed whole. Sequences may be split across feeds. A sequence never
// hides the output after it for long: a string ends at the next line end
// (CR or LF, which then acts), and any sequence ends after
// kMaxSequenceBytes, the next byte being text again.
class OutputParser {
 public:
  static constexpr size_t kMaxSequenceBytes = 4096;

  explicit OutputParser(OutputSink& sink) : sink_(sink) {}

  void feed(std::string_view bytes);
  // Whether the bytes read so far end between characters, outside any
  // sequence, so that what follows is read from the start of a character.
  bool betweenCharacters() const { return mode_ == Mode::Text && pending_ == 0; }

 private:
  enum class Mode : uint8_t {
    Text,
    Escape,              // after ESC
    EscapeIntermediate,  // ESC, then bytes 20h-2Fh
    ControlSequence,     // ESC [
    String,              // ESC ] / P / X / ^ / _, up to BEL or ESC backslash
    StringEscape,        // ESC inside a string
  };

  void text(unsigned char byte);
  void sequence(unsigned char byte);
  void escape(unsigned char byte);
  void parameter(unsigned char byte);
  void startSequence(Mode mode);

  OutputSink& sink_;
  Mode mode_ = Mode::Text;
  size_t sequenceBytes_ = 0;  // read so far of the sequence in progress
  ControlSequence control_;
  bool parametersFull_ = false;  // more parameters came than are kept
  char intermediate_ = 0;        // of an escape in progress
  // A UTF-8 sequence in progress: continuation bytes still due, the bits so
  // far and the least value its length may encode.
  int pending_ = 0;
  char32_t partial_ = 0;
  char32_t least_ = 0;
};

}  // namespace runner
