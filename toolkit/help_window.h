#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "screen/colour_set.h"
#include "terminal/console.h"
#include "toolkit/window.h"

namespace toolkit {

// A one-row window without a frame that shows one text across its width,
// such as the help text of a menu's highlighted entry. It saves what it
// covers while it is on the screen.
class HelpWindow {
 public:
  // Row kLastRow is the screen's last row and column kRightEdge its last
  // column, whatever the screen's size is when the window is drawn.
  static constexpr int kLastRow = 0, kRightEdge = 0;
  HelpWindow(int row, int x1, int x2, screen::ColourPair textColour);
  bool isOnScreen() const { return console_ != nullptr; }

  // Puts the window on the screen with its current text.
  void draw(terminal::Console& console = terminal::TheConsole());
  // Takes it off again; what it covered shows.
  void erase();
  // Shows text from the window's first column, padded with blanks to its
  // width (and cut there); the text stays for the next draw.
  void show(std::string_view text);

 private:
  void paint();
  // Where the window is on a screen of that size.
  screen::Rect area(const screen::Screen& screen) const;

  int row_, x1_, x2_;
  screen::ColourPair colour_;
  std::string text_;
  std::optional<Window> window_;
  terminal::Console* console_ = nullptr;  // while on the screen
};

}  // namespace toolkit
