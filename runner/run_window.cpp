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

WindowCells::WindowCells(const screen::Screen& screen, const RunWindowState& state)
    : left_(state.WinLeft),
      top_(state.WinTop),
      width_(state.WinRight - state.WinLeft + 1),
      height_(state.WinBottom - state.WinTop + 1),
      cells_(size_t(width_) * size_t(height_)) {
  for (int row = 0; row < height_; ++row)
    for (int col = 0; col < width_; ++col) {
      const int x = left_ + col + 1, y = top_ + row + 1;
      if (screen.inside(x, y)) cells_[size_t(row) * size_t(width_) + size_t(col)] = screen.at(x, y);
    }
}

void WindowCells::scrollUp(uint8_t attr) {
  // The old top line becomes the new bottom line.
  const auto line = cells_.begin() + std::ptrdiff_t(firstRow_ * size_t(width_));
  std::fill(line, line + width_, screen::Cell{U' ', attr});
  if (++firstRow_ == size_t(height_)) firstRow_ = 0;
}

void WindowCells::copyTo(screen::Screen& screen) const {
  for (int row = 0; row < height_; ++row) {
    const int y = top_ + row + 1;
    if (y > screen.height()) break;
    const screen::Cell* line = &cells_[rowStart(top_ + row)];
    for (int col = 0; col < width_ && left_ + col < screen.width(); ++col)
      screen.at(left_ + col + 1, y) = line[col];
  }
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
