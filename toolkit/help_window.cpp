#include "toolkit/help_window.h"

#include "terminal/console.h"

namespace toolkit {

HelpWindow::HelpWindow(int row, int x1, int x2, screen::ColourPair textColour)
    : row_(row), x1_(x1), x2_(x2), colour_(textColour) {}

screen::Rect HelpWindow::area(const screen::Screen& screen) const {
  const int row = row_ == kLastRow ? screen.height() : row_;
  return {x1_, row, x2_ == kRightEdge ? screen.width() : x2_, row};
}

void HelpWindow::draw(terminal::Console& console) {
  if (isOnScreen()) return;
  console_ = &console;
  window_.emplace(Placement([this](const screen::Screen& s) { return area(s); }), WindowLook{});
  window_->setRepaint([this] { paint(); });
  window_->open(console);
  paint();
}

void HelpWindow::erase() {
  if (!isOnScreen()) return;
  window_->close();
  window_.reset();
  console_ = nullptr;
}

void HelpWindow::show(std::string_view text) {
  text_ = text;
  if (isOnScreen()) paint();
}

void HelpWindow::paint() {
  const uint8_t attr = console_->pick(colour_);
  const screen::Rect r = window_->interior();
  console_->screen().fill(r, U' ', attr);
  console_->screen().write(r.x1, r.y1, text_, attr, r.x2);
}

}  // namespace toolkit
