#pragma once

#include <array>
#include <cstdint>
#include <string_view>
#include <vector>

#include "screen/geometry.h"

namespace screen {

// One character cell: a Unicode character and the text-mode attribute byte
// (background in the high nibble, foreground in the low nibble, CGA colours).
// The right half of a double-width character holds kWideTail. Combining
// marks that follow a character are drawn with it, in its cell; the third
// and later of them are dropped.
struct Cell {
  char32_t ch = U' ';
  uint8_t attr = 0x07;
  std::array<char32_t, 2> marks{};  // 0 where there is none
  bool operator==(const Cell&) const = default;

  void addMark(char32_t mark) {
    for (char32_t& slot : marks)
      if (slot == 0) {
        slot = mark;
        return;
      }
  }
};

inline constexpr char32_t kWideTail = 0;

// Joins a combining mark to the character that ends in column `at` of a row
// of cells, cellAt(column) giving the cell: to the lead cell when that one
// is the right half of a wide character, unless the lead stands left of
// column `left` (where the text began). The screen and the run window's own
// cells join marks this one way.
template <class CellAt>
void JoinMark(CellAt&& cellAt, int at, int left, char32_t mark) {
  if (cellAt(at).ch == kWideTail && at > left) --at;
  cellAt(at).addMark(mark);
}

struct Cursor {
  int x = 1, y = 1;
  bool visible = true;
  bool operator==(const Cursor&) const = default;
};

// Where row y of a screen fromHeight rows high goes when the screen becomes
// toHeight rows high: the rows from the top stay in their places and the
// last row, the bottom help line, stays the last; 0 when the row has no
// place any more.
int RowAfterResize(int y, int fromHeight, int toHeight);

// Cells saved from an area of a screen, with the screen's size then, so
// that they go back to their places after the screen changed its size.
struct SavedCells {
  Rect area;
  int screenWidth = 0, screenHeight = 0;
  std::vector<Cell> cells;
};

// The cell buffer every component draws into. It does no I/O; a backend
// turns it into terminal output.
class Screen {
 public:
  Screen(int width, int height);

  int width() const { return width_; }
  int height() const { return height_; }
  Rect bounds() const { return {1, 1, width_, height_}; }

  const Cell& at(int x, int y) const { return cells_[index(x, y)]; }
  Cell& at(int x, int y) { return cells_[index(x, y)]; }
  bool inside(int x, int y) const { return x >= 1 && x <= width_ && y >= 1 && y <= height_; }

  // Writes one character; positions outside the screen are ignored.
  void put(int x, int y, char32_t ch, uint8_t attr);
  // Writes a text from (x, y) on one row as ShownText shows it, clipped at
  // `right` (default: the screen's edge): a wide character takes two cells
  // (a blank when only one is left), a combining mark joins the character
  // before it. Returns the column after the last cell written.
  int write(int x, int y, std::string_view text, uint8_t attr, int right = 0);
  // Joins a combining mark to the character that ends in column x - 1 of
  // row y, the lead cell of a wide one, but not left of column `left` (a
  // text drawn from there): a mark at a text's start has nothing to join.
  void joinMark(int x, int y, char32_t mark, int left);
  void fill(const Rect& r, char32_t ch, uint8_t attr);
  // Changes only the attributes of the cells in r (used for shadows).
  void recolour(const Rect& r, uint8_t attr);
  // Scrolls the rows of r up by one, blanking the bottom row in attr.
  void scrollUp(const Rect& r, uint8_t attr);

  SavedCells save(const Rect& r) const;
  // Puts saved cells back; after a change of size each goes where
  // RowAfterResize takes its row, and what has no place is dropped.
  void restore(const SavedCells& saved);

  // Changes the size, keeping every cell in its place by RowAfterResize:
  // new rows and columns show the backdrop, except that the top and the
  // bottom line go on in the colour of their last cell.
  void resize(int width, int height);
  // The cell that fills what a resize adds (the program's backdrop).
  void setBackdrop(const Cell& cell) { backdrop_ = cell; }

  const Cursor& cursor() const { return cursor_; }
  void setCursor(int x, int y) { cursor_.x = x, cursor_.y = y; }
  void showCursor(bool visible) { cursor_.visible = visible; }

  // The text of row y from column x1 to x2, for tests and diagnostics.
  std::string rowText(int y, int x1 = 1, int x2 = 0) const;

  const std::vector<Cell>& cells() const { return cells_; }

 private:
  size_t index(int x, int y) const { return size_t(y - 1) * size_t(width_) + size_t(x - 1); }

  int width_, height_;
  std::vector<Cell> cells_;
  Cursor cursor_;
  Cell backdrop_;
};

}  // namespace screen
