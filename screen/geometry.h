#pragma once

namespace screen {

// Screen positions are 1-based columns (x) and rows (y), as the screens of
// both programs are described; rectangles are inclusive on both ends.
struct Rect {
  int x1 = 1, y1 = 1, x2 = 0, y2 = 0;

  int width() const { return x2 - x1 + 1; }
  int height() const { return y2 - y1 + 1; }
  bool empty() const { return x2 < x1 || y2 < y1; }
  bool contains(int x, int y) const { return x >= x1 && x <= x2 && y >= y1 && y <= y2; }
  bool operator==(const Rect&) const = default;
};

}  // namespace screen
