/*
 * Keeps a grid of cells row by row in one vector, columns and rows counted from 1, and draws text
 * and blocks of colour into it. put, write and fill clip to the grid, while at() checks nothing,
 * so its callers test inside() or clamp first. Restoring saved cells and resizing both place rows
 * by RowAfterResize, so an area saved before a resize goes back where its surroundings went.
 */
#include "screen/screen.h"

#include <algorithm>

#include "screen/text_columns.h"

namespace screen {

Screen::Screen(int width, int height)
    : width_(width), height_(height), cells_(size_t(width) * size_t(height)) {}

void Screen::put(int x, int y, char32_t ch, uint8_t attr) {
  if (inside(x, y)) at(x, y) = {ch, attr};
}

int Screen::write(int x, int y, std::string_view text, uint8_t attr, int right) {
  if (right <= 0 || right > width_) right = width_;
  if (y < 1 || y > height_) return x;
  const int start = x;
  const std::string shown = ShownText(text);
  const std::string_view utf8 = shown;
  for (size_t pos = 0; pos < utf8.size();) {
    char32_t ch = os::DecodeUtf8(utf8, pos);
    // ShownText lets C1 controls of a UTF-8 text through; they are replaced before the width is
    // taken, so that the cell and the count agree.
    if (os::IsControl(ch)) ch = os::kReplacementChar;
    const int w = os::CharWidth(ch);
    if (w == 0) {  // a combining mark has no cell of its own
      joinMark(x, y, ch, start);
      continue;
    }
    // Tested after the marks, so that a mark following the character in column `right` still joins
    // it.
    if (x > right) break;
    if (w == 2) {
      // With right = 80 and x = 80 a wide character leaves a blank in column 80, and 81 is
      // returned.
      if (x + 1 > right) {
        put(x++, y, U' ', attr);
        break;
      }
      put(x++, y, ch, attr);
      put(x++, y, kWideTail, attr);
      continue;
    }
    put(x++, y, ch, attr);
  }
  return x;
}

void Screen::joinMark(int x, int y, char32_t mark, int left) {
  const int at = x - 1;
  if (at < left || !inside(at, y)) return;
  JoinMark([&](int column) -> Cell& { return this->at(column, y); }, at, left, mark);
}

void Screen::fill(const Rect& r, char32_t ch, uint8_t attr) {
  for (int y = std::max(r.y1, 1); y <= std::min(r.y2, height_); ++y)
    for (int x = std::max(r.x1, 1); x <= std::min(r.x2, width_); ++x) at(x, y) = {ch, attr};
}

void Screen::recolour(const Rect& r, uint8_t attr) {
  for (int y = std::max(r.y1, 1); y <= std::min(r.y2, height_); ++y)
    for (int x = std::max(r.x1, 1); x <= std::min(r.x2, width_); ++x) at(x, y).attr = attr;
}

void Screen::scrollUp(const Rect& r, uint8_t attr) {
  // From the top down, so that each row is read before it is overwritten.
  for (int y = r.y1; y < r.y2; ++y)
    for (int x = r.x1; x <= r.x2; ++x)
      if (inside(x, y)) at(x, y) = at(x, y + 1);
  fill({r.x1, r.y2, r.x2, r.y2}, U' ', attr);
}

int RowAfterResize(int y, int fromHeight, int toHeight) {
  // From 25 rows to 23, row 25 becomes 23, rows 1 to 22 stay, and 23 and 24 give 0.
  if (y == fromHeight) return toHeight;
  return y >= 1 && y < toHeight ? y : 0;
}

SavedCells Screen::save(const Rect& r) const {
  SavedCells saved{r, width_, height_, {}};
  saved.cells.reserve(size_t(std::max(0, r.width())) * size_t(std::max(0, r.height())));
  // Cells off the screen are stored as blanks, so that restore can count through the area in the
  // same order.
  for (int y = r.y1; y <= r.y2; ++y)
    for (int x = r.x1; x <= r.x2; ++x) saved.cells.push_back(inside(x, y) ? at(x, y) : Cell{});
  return saved;
}

void Screen::restore(const SavedCells& saved) {
  const Rect& r = saved.area;
  size_t i = 0;
  for (int y = r.y1; y <= r.y2; ++y) {
    const int to = RowAfterResize(y, saved.screenHeight, height_);
    for (int x = r.x1; x <= r.x2; ++x, ++i)
      if (to != 0 && inside(x, to) && i < saved.cells.size()) at(x, to) = saved.cells[i];
  }
}

void Screen::resize(int width, int height) {
  if (width == width_ && height == height_) return;
  std::vector<Cell> cells(size_t(width) * size_t(height), backdrop_);
  for (int y = 1; y <= height_; ++y) {
    const int to = RowAfterResize(y, height_, height);
    if (to == 0) continue;
    // The new grid is indexed by hand, since at() still counts with the old width.
    Cell* row = &cells[size_t(to - 1) * size_t(width)];
    for (int x = 1; x <= std::min(width, width_); ++x) row[x - 1] = at(x, y);
    // The help lines span the screen.
    if (y == 1 || y == height_)
      for (int x = width_ + 1; x <= width; ++x) row[x - 1] = {U' ', at(width_, y).attr};
  }
  // Worked out before height_ changes, as it needs both heights.
  const int cursorRow = RowAfterResize(cursor_.y, height_, height);
  cells_ = std::move(cells);
  width_ = width, height_ = height;
  cursor_.x = std::min(cursor_.x, width_);
  cursor_.y = cursorRow != 0 ? cursorRow : height_;
}

std::string Screen::rowText(int y, int x1, int x2) const {
  if (x2 <= 0 || x2 > width_) x2 = width_;
  std::string text;
  for (int x = std::max(x1, 1); x <= x2; ++x) {
    const Cell& cell = at(x, y);
    // The lead cell has already given the whole character.
    if (cell.ch == kWideTail) continue;
    os::AppendUtf8(text, cell.ch);
    for (char32_t mark : cell.marks)
      if (mark != 0) os::AppendUtf8(text, mark);
  }
  return text;
}

}  // namespace screen
