#pragma once

#include <string_view>

#include "runner/output_parser.h"
#include "runner/run_window.h"

namespace runner {

// Draws the bytes a child writes to its terminal into the run window: each
// character read by OutputParser goes to DrawOutputChar, and escape
// sequences draw nothing.
class OutputInterpreter : private OutputSink {
 public:
  static constexpr size_t kMaxSequenceBytes = OutputParser::kMaxSequenceBytes;

  OutputInterpreter(RunWindowState& state, WindowCells& cells) : state_(state), cells_(cells) {}

  void feed(std::string_view bytes);

 private:
  void text(std::string_view ascii) override {
    for (char c : ascii) PutWindowChar(state_, cells_, char32_t(c));
  }
  void character(char32_t ch) override { DrawOutputChar(state_, cells_, ch); }

  size_t lengthThatScrollsAway(std::string_view bytes) const;

  RunWindowState& state_;
  WindowCells& cells_;
  OutputParser parser_{*this};
};

}  // namespace runner
