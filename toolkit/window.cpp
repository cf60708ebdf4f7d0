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

void DrawTitle(screen::Screen& screen, const screen::Rect& interior, const std::string& title,
               uint8_t attr) {
  if (title.empty()) return;
  const int length = screen::TextColumns(title);
  const int start = interior.x1 + std::max(0, (interior.width() - length) / 2);
  screen.write(start, interior.y1 - 1, title, attr, interior.x2);
}

void ApplyShadow(screen::Screen& screen, const screen::Rect& f, uint8_t attr) {
  // The bottom help line takes no shadow: on a screen of 24 rows it is
  // where the shadow of a box that ends on row 23 would fall.
  const int lowest = screen.height() - 1;
  screen.recolour({f.x2 + 1, f.y1 + 1, f.x2 + 2, std::min(f.y2, lowest)}, attr);
  if (f.y2 + 1 <= lowest) screen.recolour({f.x1 + 2, f.y2 + 1, f.x2 + 2, f.y2 + 1}, attr);
}

void Window::open(screen::Screen& screen) {
  covered_ = CoveredArea(interior_, look_);
  saved_ = screen.save(covered_);
  open_ = true;
  drawBorder(screen);
}

void Window::drawBorder(screen::Screen& screen) const {
  if (!look_.frame) return;
  const screen::Rect frame = FrameAround(interior_);
  DrawFrame(screen, frame, *look_.frame, look_.frameAttr);
  DrawTitle(screen, interior_, look_.title, look_.titleAttr);
  if (look_.shadowAttr) ApplyShadow(screen, frame, *look_.shadowAttr);
}

void Window::close(screen::Screen& screen) {
  if (!open_) return;
  screen.restore(saved_);
  saved_ = {};
  open_ = false;
}

void Window::moveTo(screen::Screen& screen, const screen::Rect& interior) {
  const bool wasOpen = open_;
  close(screen);
  interior_ = interior;
  if (wasOpen) open(screen);
}

}  // namespace toolkit
