/*
 * Draws the help lines on the first and last screen rows and fills the backdrop behind the
 * windows. Texts for either line go through one writer that interprets the colour switches. Code
 * that borrows a line saves its cells first and restores them afterwards.
 */
#include "dialogs/screen_lines.h"

#include "dialogs/colours.h"
#include "screen/text_columns.h"
#include "terminal/console.h"

namespace dialogs {

using terminal::TheConsole;

void WriteHelpText(int row, std::string_view text) {
  screen::Screen& screen = TheConsole().screen();
  uint8_t attr = kHelpLineText;
  int x = 1;
  for (size_t pos = 0; pos < text.size();) {
    const size_t start = pos;
    const char32_t ch = os::DecodeUtf8(text, pos);
    if (ch == 0x01) {
      // Each switch compares with its own colour alone: ^B after ^A goes straight to ^B's colour,
      // and a second ^B returns to the text colour, not to ^A's.
      attr = attr == kHelpLineBlank ? kHelpLineText : kHelpLineBlank;
    } else if (ch == 0x02) {
      attr = attr == kHelpLineMarkB ? kHelpLineText : kHelpLineMarkB;
    } else {
      // The column moves on by what the write returns, not by bytes, since a character may take
      // several bytes.
      x = screen.write(x, row, text.substr(start, pos - start), attr);
    }
  }
}

void WriteTopLine(std::string_view text) {
  WriteHelpText(1, text);
}
void WriteBottomLine(std::string_view text) {
  WriteHelpText(TheConsole().height(), text);
}

void ClearTopLine() {
  screen::Screen& s = TheConsole().screen();
  s.fill({1, 1, s.width(), 1}, U' ', kHelpLineBlank);
}

void ClearBottomLine() {
  screen::Screen& s = TheConsole().screen();
  s.fill({1, s.height(), s.width(), s.height()}, U' ', kHelpLineBlank);
}

void TopLineUntilKey(std::string_view text) {
  terminal::Console& console = TheConsole();
  screen::Screen& screen = console.screen();
  // The row must be saved before it is cleared, or the restore would bring back blanks.
  const screen::SavedCells before = screen.save({1, 1, screen.width(), 1});
  ClearTopLine();
  WriteTopLine(text);
  const terminal::Key key = console.readKey();
  screen.restore(before);
  console.putBack(key);
}

KeptHelpLines::KeptHelpLines() {
  screen::Screen& screen = TheConsole().screen();
  top_ = screen.save({1, 1, screen.width(), 1});
  bottom_ = screen.save({1, screen.height(), screen.width(), screen.height()});
}

KeptHelpLines::~KeptHelpLines() {
  screen::Screen& screen = TheConsole().screen();
  screen.restore(top_);
  screen.restore(bottom_);
}

void PaintBackdrop() {
  terminal::Console& c = TheConsole();
  c.screen().fill(c.textWindow(), kBackdropChar, c.textAttr());
  c.screen().setBackdrop({kBackdropChar, c.textAttr()});
}

}  // namespace dialogs
