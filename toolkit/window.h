#pragma once

#include <optional>
#include <string>
#include <vector>

#include "screen/geometry.h"
#include "screen/screen.h"

namespace toolkit {

// The characters of a frame, in the order upper left, lower left, upper
// right, lower right, top, bottom, left side, right side.
struct FrameChars {
  char32_t upperLeft, lowerLeft, upperRight, lowerRight, top, bottom, left, right;
};

// Builds a frame from eight bytes of the PC character set, in that order.
FrameChars PcFrame(const unsigned char (&codes)[8]);

// ╒ ╘ ╕ ╛ ═ ═ │ │ — double horizontal, single vertical lines.
extern const FrameChars kSingleSideDoubleTopFrame;
// ┌ └ ┐ ┘ ─ ─ │ │
extern const FrameChars kSingleFrame;
// ╔ ╚ ╗ ╝ ═ ═ ║ ║
extern const FrameChars kDoubleFrame;

struct WindowLook {
  std::optional<FrameChars> frame;  // none: no frame, no title, no shadow
  uint8_t frameAttr = 0x07;
  uint8_t titleAttr = 0x07;
  std::optional<uint8_t> shadowAttr;  // none: no shadow
  std::string title;
};

// The frame rectangle around an interior.
inline screen::Rect FrameAround(const screen::Rect& interior) {
  return {interior.x1 - 1, interior.y1 - 1, interior.x2 + 1, interior.y2 + 1};
}

// Everything a window at `interior` with `look` covers: interior, frame and
// drop shadow (two columns right of the frame, one row below it).
screen::Rect CoveredArea(const screen::Rect& interior, const WindowLook& look);

void DrawFrame(screen::Screen& screen, const screen::Rect& frame, const FrameChars& chars,
               uint8_t attr);
// Writes a title centred over the interior on the top frame line, cut before
// the upper-right corner.
void DrawTitle(screen::Screen& screen, const screen::Rect& interior, const std::string& title,
               uint8_t attr);
// Recolours the cells under the shadow of a frame; their characters stay.
void ApplyShadow(screen::Screen& screen, const screen::Rect& frame, uint8_t attr);

// A window that saves what it covers when opened and puts it back when
// closed: the frame, title and shadow are drawn from the look.
class Window {
 public:
  Window(const screen::Rect& interior, WindowLook look)
      : interior_(interior), look_(std::move(look)) {}

  const screen::Rect& interior() const { return interior_; }
  const WindowLook& look() const { return look_; }
  bool isOpen() const { return open_; }

  // Saves the covered cells and draws the frame, title and shadow.
  void open(screen::Screen& screen);
  // Draws the frame, title and shadow again (after the interior was redrawn).
  void drawBorder(screen::Screen& screen) const;
  void close(screen::Screen& screen);
  // Moves or resizes a window: it is closed and opened again at the new place.
  void moveTo(screen::Screen& screen, const screen::Rect& interior);

 private:
  screen::Rect interior_;
  WindowLook look_;
  screen::Rect covered_;
  screen::SavedCells saved_;
  bool open_ = false;
};

}  // namespace toolkit
