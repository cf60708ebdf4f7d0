#pragma once

#include <cstdint>
#include <string>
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

// The state's window as a rectangle of the screen (1-based, inclusive), and
// the state's window set to one (inside columns and rows 1 to 256); the
// cursor is left as it is.
screen::Rect WindowArea(const RunWindowState& state);
void SetWindowArea(RunWindowState& state, const screen::Rect& area);

// The cells of the run window, addressed by 0-based screen column and row,
// with the lines that scrolled out of its top kept for a while: lines are
// slots of a ring, so a scroll moves no cells, and the screen gets the
// result only when it is shown. The window can be laid out anew at another
// place and size (relayout), as a terminal is resized.
class WindowCells {
 public:
  // The lines kept above the window, to bring back when it grows.
  static constexpr int kHistoryLines = 256;

  // Starts from what the screen shows in the window.
  WindowCells(const screen::Screen& screen, const RunWindowState& state);

  void put(int col, int row, char32_t ch, uint8_t attr) { at(col, row) = {ch, attr}; }
  const screen::Cell& at(int col, int row) const {
    return cells_[slot(top_ + size_t(row - winTop_)) * size_t(stride_) + size_t(col - winLeft_)];
  }
  screen::Cell& at(int col, int row) {
    return cells_[slot(top_ + size_t(row - winTop_)) * size_t(stride_) + size_t(col - winLeft_)];
  }
  // Scrolls the window up by one line; the new bottom line is blank in attr.
  void scrollUp(uint8_t attr);
  // Writes the window into the screen (the part of it that is on screen).
  void copyTo(screen::Screen& screen) const;
  // Takes what the screen shows in the window (what was written there
  // besides the run, such as the pause prompt).
  void takeFrom(const screen::Screen& screen);

  // Lays the window out anew where the state's window is now, keeping the
  // cursor in sight: a window that gives up rows hides the lines below the
  // cursor first, then sends its top lines into the kept ones; one that
  // takes rows first gives back what the last change of the other way took,
  // then shows lines it hid, then kept lines, then blank ones. Growing back
  // to a size undoes the change that left it, so the window shows exactly
  // what it showed there. Lines keep what they hold beyond a narrower
  // window's width. `was` is the state before; the cursor moves with its line.
  void relayout(const RunWindowState& was, RunWindowState& state);

 private:
  using Line = std::vector<screen::Cell>;
  // One change of the window's rows, to undo when it goes back.
  struct Step {
    bool grew;
    int below;  // lines shown or hidden at the bottom (hid: below the cursor)
    int above;  // lines taken from or sent to the kept ones at the top
    int added;  // blank lines added at the bottom (when it grew)
  };

  size_t slot(size_t line) const {
    size_t ring = first_ + line;
    return ring >= capacity_ ? ring - capacity_ : ring;
  }
  std::vector<Line> lines() const;
  void rebuild(std::vector<Line> lines, int stride);
  // The rows the window takes or gives up; `count` is the lines kept.
  void grow(int rows, size_t& count);
  void shrink(int rows, size_t cursorLine);

  int winLeft_, winTop_, width_, height_;
  int stride_;               // cells of each line: at least every width it had
  size_t capacity_;          // lines in the ring
  size_t first_ = 0;         // the ring slot of the oldest line kept
  size_t count_;             // lines kept: above, shown and hidden below
  size_t top_ = 0;           // the first line shown
  screen::Cell blank_;       // what a line the run has not drawn shows
  std::vector<Step> steps_;  // changes of its rows since the run last scrolled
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
