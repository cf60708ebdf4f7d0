#pragma once

#include <cstdint>
#include <vector>

#include "screen/screen.h"

namespace runner {

// Where a run draws: the run window in 0-based screen columns and rows
// (inclusive), the attribute of everything drawn and of lines blanked by
// scrolling, and the cursor, which always stays inside the window.
struct RunWindowState {
  uint8_t WinLeft = 0, WinTop = 0, WinRight = 0, WinBottom = 0;
  uint8_t WinAttr = 0x0F;
  uint8_t CurCol = 0, CurRow = 0;
};

// Moves the cursor into the window: a row above it or a column left of it
// first, then a row below it or a column right of it. A cursor inside the
// window stays, so a second run continues below the first.
void ClampCursorToWindow(RunWindowState& state);

// The cells of the run window while a run draws into it, addressed by
// 0-based screen column and row. Rows are kept in a ring, so a scroll moves
// no cells, and the screen gets the result only when it is shown.
class WindowCells {
 public:
  // Starts from what the screen shows in the window.
  WindowCells(const screen::Screen& screen, const RunWindowState& state);

  void put(int col, int row, char32_t ch, uint8_t attr) {
    cells_[rowStart(row) + size_t(col - left_)] = {ch, attr};
  }
  const screen::Cell& at(int col, int row) const {
    return cells_[rowStart(row) + size_t(col - left_)];
  }
  screen::Cell& at(int col, int row) { return cells_[rowStart(row) + size_t(col - left_)]; }
  // Scrolls the window up by one line; the new bottom line is blank in attr.
  void scrollUp(uint8_t attr);
  // Writes the window into the screen (the part of it that is on screen).
  void copyTo(screen::Screen& screen) const;

 private:
  size_t rowStart(int row) const {
    size_t ring = firstRow_ + size_t(row - top_);
    if (ring >= size_t(height_)) ring -= size_t(height_);
    return ring * size_t(width_);
  }

  int left_, top_, width_, height_;
  size_t firstRow_ = 0;  // the ring slot of the window's top line
  std::vector<screen::Cell> cells_;
};

// Draws one character of a child's output at the cursor and moves it:
// 07h (bell) does nothing; 08h moves one column left, not past the left
// edge, and blanks that cell; 09h writes blanks up to the next tab stop,
// stops being every 8 columns from the window's left edge; 0Ah moves down
// a row, scrolling on the bottom row; 0Dh goes to the left edge. Anything
// else, other control codes included (shown as their PC glyphs), is written
// and the cursor advances, wrapping to the next row and scrolling at the
// bottom-right cell. A wide character takes two cells (it goes to the next
// row when only the last column is left, and shows as U+FFFD in a window one
// column wide); a combining mark joins the character left of the cursor.
void DrawOutputChar(RunWindowState& state, WindowCells& cells, char32_t ch);

// The ordinary-character part of DrawOutputChar: write ch, then advance.
inline void PutWindowChar(RunWindowState& s, WindowCells& cells, char32_t ch) {
  cells.put(s.CurCol, s.CurRow, ch, s.WinAttr);
  if (s.CurCol < s.WinRight) {
    ++s.CurCol;
  } else if (s.CurRow < s.WinBottom) {
    s.CurCol = s.WinLeft;
    ++s.CurRow;
  } else {
    cells.scrollUp(s.WinAttr);
    s.CurCol = s.WinLeft;
  }
}

}  // namespace runner
