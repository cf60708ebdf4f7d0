#include "runner/output_interpreter.h"

#include <cstring>

namespace runner {
namespace {

constexpr unsigned char kEsc = 0x1B;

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
  if (parser_.betweenCharacters()) {
    if (const size_t skip = lengthThatScrollsAway(bytes)) {
      bytes.remove_prefix(skip);
      state_.CurCol = state_.WinLeft;
      state_.CurRow = state_.WinBottom;
    }
  }
  parser_.feed(bytes);
}

}  // namespace runner
