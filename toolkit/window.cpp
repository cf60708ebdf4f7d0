#include "toolkit/window.h"

#include <algorithm>

#include "os/glyphs.h"
#include "screen/text_columns.h"

namespace toolkit {

FrameChars PcFrame(const unsigned char (&c)[8]) {
  return {os::FromPcCharacter(c[0]), os::FromPcCharacter(c[1]), os::FromPcCharacter(c[2]),
          os::FromPcCharacter(c[3]), os::FromPcCharacter(c[4]), os::FromPcCharacter(c[5]),
          os::FromPcCharacter(c[6]), os::FromPcCharacter(c[7])};
}

const FrameChars kSingleSideDoubleTopFrame =
    PcFrame({0xD5, 0xD4, 0xB8, 0xBE, 0xCD, 0xCD, 0xB3, 0xB3});
const FrameChars kSingleFrame = PcFrame({0xDA, 0xC0, 0xBF, 0xD9, 0xC4, 0xC4, 0xB3, 0xB3});
const FrameChars kDoubleFrame = PcFrame({0xC9, 0xC8, 0xBB, 0xBC, 0xCD, 0xCD, 0xBA, 0xBA});

screen::Rect CoveredArea(const screen::Rect& interior, const WindowLook& look) {
  if (!look.frame) return interior;
  screen::Rect r = FrameAround(interior);
  if (look.shadowAttr) r.x2 += 2, r.y2 += 1;
  return r;
}

void DrawFrame(screen::Screen& screen, const screen::Rect& f, const FrameChars& c, uint8_t attr) {
  for (int x = f.x1 + 1; x < f.x2; ++x) {
    screen.put(x, f.y1, c.top, attr);
    screen.put(x, f.y2, c.bottom, attr);
  }
  for (int y = f.y1 + 1; y < f.y2; ++y) {
    screen.put(f.x1, y, c.left, attr);
    screen.put(f.x2, y, c.right, attr);
  }
  screen.put(f.x1, f.y1, c.upperLeft, attr);
  screen.put(f.x1, f.y2, c.lowerLeft, attr);
  screen.put(f.x2, f.y1, c.upperRight, attr);
  screen.put(f.x2, f.y2, c.lowerRight, attr);
}

namespace {

// Writes a text on row y centred over the interior, cut at its right edge.
void WriteCentredOver(screen::Screen& screen, const screen::Rect& interior, int y,
                      const std::string& text, uint8_t attr) {
  if (text.empty()) return;
  const int length = screen::TextColumns(text);
  const int start = interior.x1 + std::max(0, (interior.width() - length) / 2);
  screen.write(start, y, text, attr, interior.x2);
}

}  // namespace

void DrawTitle(screen::Screen& screen, const screen::Rect& interior, const std::string& title,
               uint8_t attr) {
  WriteCentredOver(screen, interior, interior.y1 - 1, title, attr);
}

void ApplyShadow(screen::Screen& screen, const screen::Rect& f, uint8_t attr) {
  // The bottom help line takes no shadow: on a screen of 24 rows it is
  // where the shadow of a box that ends on row 23 would fall.
  const int lowest = screen.height() - 1;
  screen.recolour({f.x2 + 1, f.y1 + 1, f.x2 + 2, std::min(f.y2, lowest)}, attr);
  if (f.y2 + 1 <= lowest) screen.recolour({f.x1 + 2, f.y2 + 1, f.x2 + 2, f.y2 + 1}, attr);
}

screen::Rect Placement::interiorOn(const screen::Screen& screen, bool framed) const {
  if (place_) return place_(screen);
  if (!framed) return screen::PlaceOnScreen(designed_, anchors_, screen.width(), screen.height());
  const screen::Rect frame =
      screen::PlaceOnScreen(FrameAround(designed_), anchors_, screen.width(), screen.height());
  return {frame.x1 + 1, frame.y1 + 1, frame.x2 - 1, frame.y2 - 1};
}

Window::~Window() {
  if (console_) console_->removeLayer(*this);
}

screen::Rect Window::outer() const {
  return look_.frame ? FrameAround(interior_) : interior_;
}

void Window::place(screen::Screen& screen) {
  interior_ = placement_.interiorOn(screen, look_.frame.has_value());
  covered_ = CoveredArea(interior_, look_);
  saved_ = screen.save(covered_);
  // A frame on the top line takes all of it, so that no character of the
  // line's text stands beside the frame.
  const screen::Rect frame = outer();
  topLine_ =
      look_.frame && frame.y1 == 1 ? screen.save({1, 1, screen.width(), 1}) : screen::SavedCells{};
  for (int x = 1; x <= screen.width() && !topLine_.cells.empty(); ++x)
    if (x < frame.x1 || x > frame.x2) screen.at(x, 1).ch = U' ';
}

void Window::putBack(screen::Screen& screen) {
  screen.restore(saved_);
  screen.restore(topLine_);
  saved_ = topLine_ = {};
}

void Window::open(terminal::Console& console) {
  if (isOpen()) return;
  console_ = &console;
  place(console.screen());
  console.addLayer(*this);
  drawBorder();
}

void Window::drawBorder() const {
  if (!look_.frame || !console_) return;
  screen::Screen& screen = console_->screen();
  const screen::Rect frame = FrameAround(interior_);
  DrawFrame(screen, frame, *look_.frame, look_.frameAttr);
  DrawTitle(screen, interior_, look_.title, look_.titleAttr);
  if (!topRight_.text.empty()) {
    const int x = std::max(interior_.x1, interior_.x2 - screen::TextColumns(topRight_.text));
    screen.write(x, frame.y1, topRight_.text, topRight_.attr, interior_.x2);
  }
  WriteCentredOver(screen, interior_, frame.y2, bottom_.text, bottom_.attr);
  if (look_.shadowAttr) ApplyShadow(screen, frame, *look_.shadowAttr);
}

void Window::setFrameText(FramePlace where, std::string text, uint8_t attr) {
  (where == FramePlace::TopRightEnd ? topRight_ : bottom_) = {std::move(text), attr};
  drawBorder();
}

void Window::close() {
  if (!isOpen()) return;
  putBack(console_->screen());
  console_->removeLayer(*this);
  console_ = nullptr;
}

void Window::moveTo(Placement placement) {
  terminal::Console* console = console_;
  close();
  placement_ = std::move(placement);
  if (console) open(*console);
}

void Window::lift(screen::Screen& screen) {
  if (!repaint_) shown_ = screen.save(outer());
  putBack(screen);
}

void Window::land(screen::Screen& screen) {
  place(screen);
  if (repaint_) {
    drawBorder();
    repaint_();
    return;
  }
  // The cells it showed, from its top left; a window that changed its size
  // without a repaint hook gets its frame drawn anew around them.
  const screen::Rect to = outer();
  const screen::Rect from = shown_.area;
  size_t i = 0;
  for (int y = from.y1; y <= from.y2; ++y)
    for (int x = from.x1; x <= from.x2; ++x, ++i) {
      const int tx = to.x1 + x - from.x1, ty = to.y1 + y - from.y1;
      if (to.contains(tx, ty) && screen.inside(tx, ty)) screen.at(tx, ty) = shown_.cells[i];
    }
  shown_ = {};
  if (to.width() != from.width() || to.height() != from.height()) {
    drawBorder();
  } else if (look_.frame && look_.shadowAttr) {
    ApplyShadow(screen, FrameAround(interior_), *look_.shadowAttr);
  }
}

}  // namespace toolkit
