/*
 * Carries the run window and the box's rows beneath it through a change of layout. lift copies
 * both out of the screen and notes where the cursor stood; land asks place_ for the window's new
 * rectangle, lays the cells out for it and writes everything back. land uses the rows and cursor
 * position that lift stored, so lift has to come first.
 */
#include "runner/run_pane.h"

#include <algorithm>

namespace runner {
namespace {

RunWindowState StateFor(const screen::Rect& window) {
  RunWindowState state;
  SetWindowArea(state, window);
  state.CurCol = state.WinLeft;
  state.CurRow = state.WinTop;
  return state;
}

}  // namespace

// state_ is built from place_ and cells_ from state_, so the order in which the class declares
// them matters. The layer is added last, once the members it works on exist.
RunPane::RunPane(terminal::Console& console, const terminal::Layer& box, WindowPlace place)
    : console_(console),
      box_(box),
      place_(std::move(place)),
      state_(StateFor(place_(box.area()))),
      cells_(console.screen(), state_) {
  console_.addLayer(*this);
}

RunPane::~RunPane() {
  console_.removeLayer(*this);
}

screen::Rect RunPane::window() const {
  return WindowArea(state_);
}

// relayout needs the old window and cursor, hence the copy before the state is overwritten.
void RunPane::setWindow(const screen::Rect& window) {
  const RunWindowState was = state_;
  SetWindowArea(state_, window);
  cells_.relayout(was, state_);
}

void RunPane::lift(screen::Screen& screen) {
  const screen::Rect box = box_.area(), win = window();
  cells_.takeFrom(screen);
  const screen::Cursor& cursor = screen.cursor();
  cursorIn_ = win.contains(cursor.x, cursor.y)                        ? CursorIn::Window
              : cursor.y > win.y2 && box.contains(cursor.x, cursor.y) ? CursorIn::Below
                                                                      : CursorIn::Elsewhere;
  // The cursor a run left in the window is the line the window keeps in
  // sight; one that went below (the pause) keeps its place there.
  if (cursorIn_ == CursorIn::Window)
    state_.CurCol = uint8_t(cursor.x - 1), state_.CurRow = uint8_t(cursor.y - 1);
  // Relative to the box's left edge and the first row below the window: with win.y2 at 20, a
  // cursor on row 22 is stored as 1.
  if (cursorIn_ == CursorIn::Below) belowCursor_ = {cursor.x - box.x1, cursor.y - win.y2 - 1};
  const int rows = box.y2 - win.y2;
  // below_ only grows, so cells outside a smaller box stay for a later, larger one.
  if (below_.size() < size_t(std::max(rows, 0))) below_.resize(size_t(rows));
  for (int row = 0; row < rows; ++row) {
    Line& line = below_[size_t(row)];
    if (line.size() < size_t(box.width())) line.resize(size_t(box.width()), screen::Cell{});
    for (int col = 0; col < box.width(); ++col)
      line[size_t(col)] = screen.at(box.x1 + col, win.y2 + 1 + row);
  }
}

void RunPane::land(screen::Screen& screen) {
  const screen::Rect box = box_.area();
  setWindow(place_(box));
  cells_.copyTo(screen);
  const screen::Rect win = window();
  for (size_t row = 0; row < below_.size() && win.y2 + 1 + int(row) <= box.y2; ++row) {
    const Line& line = below_[row];
    for (int col = 0; col < box.width() && col < int(line.size()); ++col)
      screen.at(box.x1 + col, win.y2 + 1 + int(row)) = line[size_t(col)];
  }
  switch (cursorIn_) {
    case CursorIn::Window:
      // setWindow has already moved the state's cursor along with its line; adding 1 makes it
      // 1-based.
      cursor_ = screen::Cursor{state_.CurCol + 1, state_.CurRow + 1, screen.cursor().visible};
      break;
    case CursorIn::Below:
      cursor_ = screen::Cursor{box.x1 + belowCursor_.x, win.y2 + 1 + belowCursor_.y,
                               screen.cursor().visible};
      break;
    case CursorIn::Elsewhere:
      cursor_.reset();
      break;
  }
}

}  // namespace runner
