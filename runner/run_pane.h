#pragma once

#include <functional>
#include <optional>
#include <vector>

#include "runner/run_window.h"
#include "screen/geometry.h"
#include "terminal/console.h"
#include "terminal/layer.h"

namespace runner {

// What the box a tool runs in shows, kept while the box is open so that it
// is laid out anew at every size, also while the tool runs: the run
// window's cells (WindowCells, with the lines that scrolled away) and the
// rows of the box below the window, where the pause after a run writes
// when the output filled the window; the rest of the box is blank. It lies
// over the box's interior as one of the console's layers, the one above the
// box, which clears its interior when it changes its size.
class RunPane : public terminal::Layer {
 public:
  // Where the run window lies in the box's interior, for the interior as
  // it lies now.
  using WindowPlace = std::function<screen::Rect(const screen::Rect& boxInterior)>;

  // The window starts with what the screen shows there.
  RunPane(terminal::Console& console, const terminal::Layer& box, WindowPlace place);
  ~RunPane() override;
  RunPane(const RunPane&) = delete;
  RunPane& operator=(const RunPane&) = delete;

  // The run window now (1-based screen columns and rows), and the state and
  // cells a run draws with; the state's window is this one.
  screen::Rect window() const;
  RunWindowState& state() { return state_; }
  WindowCells& cells() { return cells_; }

  screen::Rect area() const override { return box_.area(); }
  // Takes in what the screen shows; the box below puts back what it covered.
  void lift(screen::Screen& screen) override;
  void land(screen::Screen& screen) override;
  std::optional<screen::Cursor> cursorAfterLanding() const override { return cursor_; }

 private:
  using Line = std::vector<screen::Cell>;
  // Where the screen's cursor was when the pane was lifted.
  enum class CursorIn { Window, Below, Elsewhere };

  void setWindow(const screen::Rect& window);

  terminal::Console& console_;
  const terminal::Layer& box_;
  WindowPlace place_;
  RunWindowState state_;
  WindowCells cells_;
  // The rows below the window, from the first down, as wide as they were
  // at the widest; those below the box's last row wait there.
  std::vector<Line> below_;
  CursorIn cursorIn_ = CursorIn::Elsewhere;
  screen::Cursor belowCursor_;  // in rows and columns from below_'s corner
  std::optional<screen::Cursor> cursor_;
};

}  // namespace runner
