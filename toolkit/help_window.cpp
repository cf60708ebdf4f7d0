/*
 * Shows one row of text over a saved background; draw remembers the console for later show and
 * erase calls, and before it show only stores the text.
 */
#include "toolkit/help_window.h"

#include "toolkit/console.h"

namespace toolkit {

HelpWindow::HelpWindow(int row, int x1, int x2, ColourPair textColour)
    : row_(row), x1_(x1), x2_(x2), colour_(textColour), window_({x1, row, x2, row}, {}) {}

void HelpWindow::draw(Console& console) {
  if (isOnScreen()) return;
  console_ = &console;
  window_.open(console.screen());
  paint();
}

void HelpWindow::erase() {
  if (!isOnScreen()) return;
  window_.close(console_->screen());
  console_ = nullptr;
}

void HelpWindow::show(std::string_view text) {
  text_ = text;
  if (isOnScreen()) paint();
}

void HelpWindow::paint() {
  const uint8_t attr = console_->pick(colour_);
  // Blanking the row first keeps a longer earlier text from showing behind a shorter one.
  console_->screen().fill({x1_, row_, x2_, row_}, U' ', attr);
  console_->screen().write(x1_, row_, text_, attr, x2_);
}

}  // namespace toolkit
