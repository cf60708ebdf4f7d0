#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "toolkit/line_editor.h"

namespace shell {

// The one-line name prompts of the archive runs: while it lives, a framed
// box in the plain colours over the interior columns 20 to 60, rows 6 to 8,
// with its title, and an editor whose prompt stands at row 7, column 22,
// followed by a field in the blue colours that holds `length` characters
// and shows `width` of them (the text scrolls inside it). F1 in the field
// shows the help screen of `helpTopic`.
class NamePrompt {
 public:
  struct Field {
    size_t length;  // characters the text may hold
    int width;      // cells the field takes on the screen
  };
  NamePrompt(std::string_view title, std::string_view prompt, Field field, uint16_t helpTopic,
             std::string_view text);
  ~NamePrompt();
  NamePrompt(const NamePrompt&) = delete;
  NamePrompt& operator=(const NamePrompt&) = delete;

  toolkit::LineEditor& editor() { return editor_; }
  // Edits until Enter, Esc or a command key.
  toolkit::EditEnd run();

 private:
  toolkit::LineEditor editor_;
};

}  // namespace shell
