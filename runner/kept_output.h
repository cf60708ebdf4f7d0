#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "runner/terminal_text.h"

namespace runner {

// The output of one run, kept while the user may ask for it: the bytes as
// the child wrote them, the newest kKeptBytes of them (cut at a line end;
// the lines before are counted), and the terminal's size as it changed.
// Keeping costs next to nothing while the run streams; the text a terminal
// showed (TerminalText) is made of them when it is asked for.
class KeptOutput {
 public:
  static constexpr size_t kKeptBytes = TerminalText::kKeptBytes;

  // A terminal of `rows` rows, the output starting on row `firstRow`.
  explicit KeptOutput(int rows, int firstRow = 0, size_t keptBytes = kKeptBytes);

  void feed(std::string_view bytes);
  // The terminal took a new number of rows here.
  void resize(int rows);

  // What a terminal fed all that was kept shows: its text, and whether the
  // rows above the start are still the caller's (see TerminalText).
  struct Read {
    std::string text;
    bool rowsAboveStartUntouched = false;
  };
  Read read() const;
  std::string text() const { return read().text; }

 private:
  int rows_, firstRow_;
  size_t limit_;
  std::string bytes_;
  uint64_t dropped_ = 0;                           // bytes before bytes_[0]
  uint64_t droppedLines_ = 0;                      // line ends among them
  std::vector<std::pair<uint64_t, int>> resizes_;  // where in the output, to how many rows
};

}  // namespace runner
