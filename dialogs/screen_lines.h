#pragma once

#include <string_view>

#include "screen/screen.h"

namespace dialogs {

// The top and bottom help lines. Texts are written straight into the row
// from column 1; ^A (01h) switches between 3Fh and 30h, ^B (02h) between
// 3Fh and 36h, and neither takes a cell. The rest of the row is untouched,
// so callers clear it first.
void WriteTopLine(std::string_view text);
void WriteBottomLine(std::string_view text);
void ClearTopLine();
void ClearBottomLine();

// Shows the text on the top line until the next key, which stays for
// whoever reads next; the line then shows again what it showed before.
void TopLineUntilKey(std::string_view text);

// Keeps what the top and bottom help lines show while it lives, and puts
// it back when it goes (the bottom line on the last row the screen has
// then).
class KeptHelpLines {
 public:
  KeptHelpLines();
  ~KeptHelpLines();
  KeptHelpLines(const KeptHelpLines&) = delete;
  KeptHelpLines& operator=(const KeptHelpLines&) = delete;

 private:
  screen::SavedCells top_, bottom_;
};

// Fills the current text window with the shade character in the current
// text attribute.
void PaintBackdrop();

// Writes a help-line text on any row (the shared rule of the two lines).
void WriteHelpText(int row, std::string_view text);

}  // namespace dialogs
