#pragma once

#include <optional>

#include "screen/geometry.h"
#include "screen/screen.h"

namespace terminal {

// Something on the screen that lays itself out again when the screen
// changes its size: an open window with what it shows. The console keeps
// the layers in the order they came, and on a resize takes them off the
// screen from the top down and puts them back from the bottom up, each
// placed for the new size over what lies below it.
class Layer {
 public:
  virtual ~Layer() = default;

  // Where it shows its contents now: the text window and the cursor that
  // lie in it move with it.
  virtual screen::Rect area() const = 0;
  // Takes itself off the screen: what it covered shows again.
  virtual void lift(screen::Screen& screen) = 0;
  // Lays itself out for the screen's size and draws itself again over
  // what is on the screen now.
  virtual void land(screen::Screen& screen) = 0;
  // Where the cursor goes once the layer landed, when it lay in the layer
  // before; none: it keeps its place in the area.
  virtual std::optional<screen::Cursor> cursorAfterLanding() const { return std::nullopt; }
  // The console it lies on is gone (a program that ends keeps a layer
  // longer than its console): there is nothing left to take itself off.
  virtual void consoleGone() {}
};

}  // namespace terminal
