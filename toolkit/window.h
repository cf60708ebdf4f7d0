#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "screen/geometry.h"
#include "screen/placement.h"
#include "screen/screen.h"
#include "terminal/console.h"
#include "terminal/layer.h"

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

// Where a window's interior lies, for the screen's size now.
class Placement {
 public:
  // Given for 80 x 25, following the screen by `anchors` (see
  // screen::PlaceOnScreen, which a framed window's frame goes by).
  Placement(const screen::Rect& designed, screen::Anchors anchors = screen::kCentred)
      : designed_(designed), anchors_(anchors) {}
  // Wherever `place` puts it: a part of another window placed by its owner.
  explicit Placement(std::function<screen::Rect(const screen::Screen&)> place)
      : place_(std::move(place)) {}

  screen::Rect interiorOn(const screen::Screen& screen, bool framed) const;
  // As given for 80 x 25 (a placement by a function gives it for the screen
  // it stands on then).
  const screen::Rect& designed() const { return designed_; }
  screen::Anchors anchors() const { return anchors_; }

 private:
  screen::Rect designed_;
  screen::Anchors anchors_ = screen::kCentred;
  std::function<screen::Rect(const screen::Screen&)> place_;
};

// A window that saves what it covers when opened and puts it back when
// closed: the frame, title, frame texts and shadow are drawn from the look.
// A frame on the screen's top line takes that whole line while it shows:
// the rest of the line is blank.
// While open it is one of the console's layers: on a resize it goes where
// its placement puts it for the new size, and its interior keeps what it
// showed, or is drawn again by the repaint hook (a window whose size
// changes needs one).
class Window : public terminal::Layer {
 public:
  Window(Placement placement, WindowLook look)
      : placement_(std::move(placement)), look_(std::move(look)) {}
  // Leaves the console's layers; what it covered stays covered.
  ~Window() override;
  Window(const Window&) = delete;
  Window& operator=(const Window&) = delete;

  // Where the interior lies: since the window was opened or last laid out.
  const screen::Rect& interior() const { return interior_; }
  const WindowLook& look() const { return look_; }
  const Placement& placement() const { return placement_; }
  bool isOpen() const { return console_ != nullptr; }

  void setRepaint(std::function<void()> repaint) { repaint_ = std::move(repaint); }

  // Places the window for the console's screen, saves the covered cells and
  // draws the frame, title and shadow.
  void open(terminal::Console& console);
  // Draws the frame, title, frame texts and shadow again (after the
  // interior was redrawn).
  void drawBorder() const;
  void close();
  // Moves or resizes a window: it is closed and opened again at the new place.
  void moveTo(Placement placement);

  // A text on the frame in attr, besides the title: at the right end of the
  // top line, or centred over the interior on the bottom line, as the title
  // is on the top one. An empty text takes it away again.
  enum class FramePlace { TopRightEnd, BottomCentre };
  void setFrameText(FramePlace place, std::string text, uint8_t attr);

  screen::Rect area() const override { return interior_; }
  void lift(screen::Screen& screen) override;
  void land(screen::Screen& screen) override;
  void consoleGone() override { console_ = nullptr; }

 private:
  struct FrameText {
    std::string text;
    uint8_t attr = 0;
  };
  void place(screen::Screen& screen);
  // Puts back what the window covered.
  void putBack(screen::Screen& screen);
  screen::Rect outer() const;

  Placement placement_;
  WindowLook look_;
  std::function<void()> repaint_;
  FrameText topRight_, bottom_;
  screen::Rect interior_;
  screen::Rect covered_;
  screen::SavedCells saved_;
  screen::SavedCells topLine_;  // the top line, when the frame stands on it
  screen::SavedCells shown_;    // its own cells, while lifted
  terminal::Console* console_ = nullptr;
};

}  // namespace toolkit
