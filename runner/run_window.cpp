/*
 * Turns a child's output characters into cells of the run window and keeps those cells through
 * scrolling and resizing. DrawOutputChar moves the cursor in the state and writes through
 * WindowCells, whose top_ marks which of the kept lines is the window's first row. relayout works
 * on line numbers counted from the oldest line: grow and shrink move top_ and height_ and record
 * each change in steps_, then rebuild writes the lines into a new ring. A scroll empties steps_,
 * so only changes made since then can be undone.
 */
#include "runner/run_window.h"

#include <algorithm>

#include "screen/text_columns.h"

namespace runner {
namespace {

// The PC glyphs of the control codes, as the video adapter shows them.
constexpr char32_t kControlGlyphs[32] = {
    U' ', U'☺', U'☻', U'♥', U'♦', U'♣', U'♠', U'•', U'◘', U'○', U'◙', U'♂', U'♀', U'♪', U'♫', U'☼',
    U'►', U'◄', U'↕', U'‼', U'¶', U'§', U'▬', U'↨', U'↑', U'↓', U'→', U'←', U'∟', U'↔', U'▲', U'▼'};

char32_t Shown(char32_t ch) {
  if (ch < 0x20) return kControlGlyphs[ch];
  if (ch == 0x7F) return U'⌂';
  return ch;
}

// Both halves must land on one row. With columns 0 to 79 and the cursor at 79, a blank fills 79
// and wraps, the character goes to column 0 of the next row and its tail to column 1. The tail
// goes through PutWindowChar, so the cursor wraps or scrolls after it as usual.
void PutWideWindowChar(RunWindowState& s, WindowCells& cells, char32_t ch) {
  if (s.WinLeft == s.WinRight) return PutWindowChar(s, cells, os::kReplacementChar);
  if (s.CurCol == s.WinRight) PutWindowChar(s, cells, U' ');  // to the next row
  cells.put(s.CurCol, s.CurRow, ch, s.WinAttr);
  ++s.CurCol;
  PutWindowChar(s, cells, screen::kWideTail);
}

void JoinCharacterLeftOfCursor(RunWindowState& s, WindowCells& cells, char32_t mark) {
  if (s.CurCol == s.WinLeft) return;  // nothing to join on this row
  screen::JoinMark([&](int col) -> screen::Cell& { return cells.at(col, s.CurRow); }, s.CurCol - 1,
                   s.WinLeft, mark);
}

}  // namespace

void ClampCursorToWindow(RunWindowState& s) {
  if (s.CurRow < s.WinTop) s.CurRow = s.WinTop;
  if (s.CurCol < s.WinLeft) s.CurCol = s.WinLeft;
  if (s.CurRow > s.WinBottom) s.CurRow = s.WinBottom;
  if (s.CurCol > s.WinRight) s.CurCol = s.WinRight;
}

screen::Rect WindowArea(const RunWindowState& s) {
  return {s.WinLeft + 1, s.WinTop + 1, s.WinRight + 1, s.WinBottom + 1};
}

void SetWindowArea(RunWindowState& s, const screen::Rect& area) {
  s.WinLeft = uint8_t(area.x1 - 1);
  s.WinTop = uint8_t(area.y1 - 1);
  s.WinRight = uint8_t(area.x2 - 1);
  s.WinBottom = uint8_t(area.y2 - 1);
}

// The ring holds the window plus its history: 25 rows give 281 lines, of which 25 are in use at
// first. blank_ takes its attribute from the window's top left cell on the screen.
WindowCells::WindowCells(const screen::Screen& screen, const RunWindowState& state)
    : winLeft_(state.WinLeft),
      winTop_(state.WinTop),
      width_(state.WinRight - state.WinLeft + 1),
      height_(state.WinBottom - state.WinTop + 1),
      stride_(width_),
      capacity_(size_t(kHistoryLines + height_)),
      count_(size_t(height_)),
      cells_(capacity_ * size_t(stride_)) {
  const int x = winLeft_ + 1, y = winTop_ + 1;
  if (screen.inside(x, y)) blank_ = {U' ', screen.at(x, y).attr};
  takeFrom(screen);
}

// Cells whose position is off the screen keep what they held, and so do lines above or hidden
// below the window.
void WindowCells::takeFrom(const screen::Screen& screen) {
  for (int row = 0; row < height_; ++row)
    for (int col = 0; col < width_; ++col) {
      const int x = winLeft_ + col + 1, y = winTop_ + row + 1;
      if (screen.inside(x, y)) at(winLeft_ + col, winTop_ + row) = screen.at(x, y);
    }
}

void WindowCells::scrollUp(uint8_t attr) {
  // Lines hidden below go: the window shows the run's own from now on.
  count_ = top_ + size_t(height_);
  steps_.clear();
  // The oldest line kept becomes the new bottom line once the ring is full.
  if (count_ == capacity_) first_ = slot(1), --top_, --count_;
  // With 25 rows and a full ring of 281, top_ goes from 256 to 255 and back while first_ moves on
  // by one, so the new bottom line reuses the oldest line's slot. That slot still holds old text,
  // so its whole stride is blanked, including cells beyond a narrower window.
  ++top_, ++count_;
  const auto line = cells_.begin() + std::ptrdiff_t(slot(count_ - 1) * size_t(stride_));
  std::fill(line, line + stride_, screen::Cell{U' ', attr});
}

void WindowCells::copyTo(screen::Screen& screen) const {
  for (int row = 0; row < height_; ++row) {
    const int y = winTop_ + row + 1;
    if (y > screen.height()) break;
    for (int col = 0; col < width_ && winLeft_ + col < screen.width(); ++col)
      screen.at(winLeft_ + col + 1, y) = at(winLeft_ + col, winTop_ + row);
  }
}

std::vector<WindowCells::Line> WindowCells::lines() const {
  std::vector<Line> all(count_);
  for (size_t i = 0; i < count_; ++i) {
    const auto line = cells_.begin() + std::ptrdiff_t(slot(i) * size_t(stride_));
    all[i].assign(line, line + stride_);
  }
  return all;
}

// Line i goes to slot i, so top_ stays valid with first_ at 0. height_ must already be the new
// height, since the capacity depends on it; hidden lines can push the capacity above history plus
// height.
void WindowCells::rebuild(std::vector<Line> lines, int stride) {
  stride_ = stride;
  capacity_ = std::max(lines.size(), size_t(kHistoryLines + height_));
  cells_.assign(capacity_ * size_t(stride_), blank_);
  for (size_t i = 0; i < lines.size(); ++i)
    std::copy(lines[i].begin(), lines[i].begin() + std::min(lines[i].size(), size_t(stride_)),
              cells_.begin() + std::ptrdiff_t(i * size_t(stride_)));
  first_ = 0;
  count_ = lines.size();
}

// The window takes `rows` more: it undoes the changes that took rows, as
// far as they go, then shows hidden lines, kept lines and blank ones.
void WindowCells::grow(int rows, size_t& count) {
  while (rows > 0 && !steps_.empty() && !steps_.back().grew) {
    Step& step = steps_.back();
    const int above = std::min(rows, step.above);
    top_ -= size_t(above), height_ += above, step.above -= above, rows -= above;
    const int below = std::min({rows, step.below, int(count - top_) - height_});
    height_ += below, step.below -= below, rows -= below;
    if (step.above > 0 || step.below > 0) break;
    steps_.pop_back();
  }
  if (rows <= 0) return;
  // With 10 rows to add, 4 lines hidden below and 3 kept above, the step becomes below 4, above 3,
  // added 3. The added rows may reach past the last line, so count rises to cover them.
  Step step{true, 0, 0, 0};
  step.below = std::min(rows, int(count - top_) - height_);
  step.above = std::min(rows - step.below, int(top_));
  step.added = rows - step.below - step.above;
  top_ -= size_t(step.above);
  height_ += rows;
  count = std::max(count, top_ + size_t(height_));
  steps_.push_back(step);
}

// The window gives up `rows`: it undoes the changes that gave it rows, as
// far as the cursor stays in sight, then hides the lines below the cursor
// and sends its top lines into the kept ones.
void WindowCells::shrink(int rows, size_t cursorLine) {
  // Rows the bottom may give up, and the top, with the cursor in sight.
  const auto belowCursor = [&] { return int(top_ + size_t(height_) - 1 - cursorLine); };
  const auto aboveCursor = [&] { return int(cursorLine - top_); };
  // The parts of a step are undone in order: the blank rows at the bottom, then the lines taken
  // from above, then those shown below. Each waits until the one before it is used up or the loop
  // ends.
  while (rows > 0 && !steps_.empty() && steps_.back().grew) {
    Step& step = steps_.back();
    const int added = std::min({rows, step.added, belowCursor()});
    height_ -= added, step.added -= added, rows -= added;
    const int above = step.added == 0 ? std::min({rows, step.above, aboveCursor()}) : 0;
    top_ += size_t(above), height_ -= above, step.above -= above, rows -= above;
    const int below = step.above == 0 ? std::min({rows, step.below, belowCursor()}) : 0;
    height_ -= below, step.below -= below, rows -= below;
    if (step.added > 0 || step.above > 0 || step.below > 0) break;
    steps_.pop_back();
  }
  if (rows <= 0) return;
  // A window of at least one row remains, so the rows taken from the top never go past the
  // cursor's line.
  Step step{false, 0, 0, 0};
  step.below = std::min(rows, belowCursor());
  step.above = rows - step.below;
  height_ -= rows;
  top_ += size_t(step.above);
  steps_.push_back(step);
}

// The cursor is held as a line number while top_ and height_ change, and turned back into a row at
// the end. The lines are copied out first because rebuild overwrites the ring; lines are not
// wrapped anew for another width.
void WindowCells::relayout(const RunWindowState& was, RunWindowState& state) {
  size_t cursorLine = top_ + size_t(std::clamp(int(was.CurRow) - winTop_, 0, height_ - 1));
  const int cursorColumn = std::max(int(was.CurCol) - winLeft_, 0);
  std::vector<Line> all = lines();
  size_t count = all.size();
  const int height = state.WinBottom - state.WinTop + 1;
  if (height > height_) grow(height - height_, count);
  if (height < height_) shrink(height_ - height, cursorLine);
  width_ = state.WinRight - state.WinLeft + 1;
  all.resize(count, Line(size_t(stride_), blank_));
  winLeft_ = state.WinLeft, winTop_ = state.WinTop;
  rebuild(std::move(all), std::max(stride_, width_));
  const int row = std::clamp(int(cursorLine) - int(top_), 0, height_ - 1);
  state.CurRow = uint8_t(winTop_ + row);
  state.CurCol = uint8_t(winLeft_ + std::min(cursorColumn, width_ - 1));
}

void DrawOutputChar(RunWindowState& s, WindowCells& cells, char32_t ch) {
  switch (ch) {
    case 0x07:
      return;
    case 0x08:
      if (s.CurCol > s.WinLeft) {
        --s.CurCol;
        cells.put(s.CurCol, s.CurRow, U' ', s.WinAttr);
      }
      return;
    // With the left edge at 10 and the cursor at 13, the offset is 3 and 5 blanks reach the stop
    // at 18. At offset 250 the mask gives 0, and the cast turns -250 into the right count, 6.
    case 0x09: {
      // Computed in 8 bits, as the window's columns are.
      const uint8_t blanks = uint8_t(((s.CurCol - s.WinLeft + 8) & 0xF8) + s.WinLeft - s.CurCol);
      for (int i = 0; i < blanks; ++i) PutWindowChar(s, cells, U' ');
      return;
    }
    case 0x0A:
      if (s.CurRow < s.WinBottom) {
        ++s.CurRow;
      } else {
        cells.scrollUp(s.WinAttr);
      }
      return;
    case 0x0D:
      s.CurCol = s.WinLeft;
      return;
    default:
      // Combining marks start at U+0300, so lower codes need no width lookup. Above that, a width
      // other than 0 or 2 takes one cell.
      if (ch < 0x300) return PutWindowChar(s, cells, Shown(ch));
      switch (os::CharWidth(ch)) {
        case 0:
          return JoinCharacterLeftOfCursor(s, cells, ch);
        case 2:
          return PutWideWindowChar(s, cells, ch);
        default:
          return PutWindowChar(s, cells, ch);
      }
  }
}

}  // namespace runner
