#pragma once

#include <functional>
#include <string_view>

#include "runner/run_pane.h"
#include "screen/colour_set.h"
#include "screen/geometry.h"
#include "screen/placement.h"
#include "screen/screen.h"
#include "terminal/keys.h"
#include "toolkit/window.h"

namespace dialogs {

enum class BoxStyle { Plain = 0, Framed = 1 };

// Opens a box over the interior x1..x2, y1..y2 as given for 80 x 25: it
// saves what it covers and the text window and cursor in force, draws
// (framed style) the frame, the centred title and the drop shadow, clears
// the interior in the set's text attribute and makes it the text window.
// The box follows the screen by `anchors` (see screen::PlaceOnScreen): a
// centred one keeps its size and what it shows; one that grows is cleared
// when its size changes, for what is shown over it to be drawn anew. Boxes
// nest; CloseBox closes the most recent one and puts back exactly what it
// covered.
void OpenBox(int x1, int y1, int x2, int y2, const screen::ColourSet& colours,
             std::string_view title, BoxStyle style, screen::Anchors anchors = screen::kCentred);
// The look of a framed box in a colour set: the frame with the double top
// line, the set's frame, title and shadow, and the title.
toolkit::WindowLook FramedBoxLook(const screen::ColourSet& colours, std::string_view title);
// A plain box over the whole screen, for a program's full-screen output.
void OpenWholeScreenBox();
void CloseBox();
// The most recently opened box, for what is placed inside it.
const toolkit::Window& TopBox();
// What the most recently opened box shows besides what lies over it, drawn
// now and whenever the box is cleared because it changed its size.
void SetTopBoxContents(std::function<void(const screen::Rect& interior)> paint);
// The run pane of the most recently opened box (see runner::RunPane), made
// at the first run in the box and kept until it closes, for a run window
// given for 80 x 25: the window grows with the box, and one whose run
// pauses in it grows by twice the box's extra rows, until three rows of
// the box are left below it for the pause. Nullptr when no box is open.
runner::RunPane* RunPaneOfTopBox(const screen::Rect& window, bool pausesInIt);
// Writes text on the bottom frame line of the most recently opened box,
// centred over its interior as a title is on the top one.
void WriteOnBottomFrame(std::string_view text, uint8_t attr);
// Shows a text on a frame line of the most recently opened box (if one is
// open), in the frame's own colours, while it lives: on the bottom line centred over the
// interior, as a title is on the top one, or at the right end of the top
// line. Each show() replaces the text before; the frame line comes back
// after.
class FrameLineText {
 public:
  enum class Place { BottomCentre, TopRightEnd };
  explicit FrameLineText(Place place, std::string_view text = {});
  ~FrameLineText();
  FrameLineText(const FrameLineText&) = delete;
  FrameLineText& operator=(const FrameLineText&) = delete;
  void show(std::string_view text);

 private:
  toolkit::Window::FramePlace place_;
  toolkit::Window* box_;
};
// The interior of the most recently opened box; the whole screen when no
// box is open.
screen::Rect TopBoxInterior();

// The columns of a box centred on the screen's width (80, as every box is
// given) for a text of length L and the extra width K:
// x1 = W div 2 - (L + K) div 2, x2 = W - x1.
struct Columns {
  int x1, x2;
};
Columns CenteredColumns(int textLength, int extra);
// The longest text that fits a centred box of extra width K with its frame.
int LongestCenteredText(int extra);

// The rows of a message box: its first row as given for 80 x 25, and how
// it follows the screen's rows (a report below a run window goes with that
// window's last row).
struct BoxRows {
  BoxRows(int top, screen::Anchors anchors = screen::kCentred) : top(top), anchors(anchors) {}
  int top;
  screen::Anchors anchors;
};

// A message in capitals in a centred grey box with "Press Enter.", a bell,
// and a wait for Enter. A text too long for the box's widest (on 80
// columns) is shortened.
void MessageBox(std::string_view message, std::string_view title);
// A message about a file: the message in capitals and, when there is a
// file, ": " and its name as spelt.
void FileMessageBox(std::string_view message, std::string_view title, std::string_view file);
// A key a message box acts on without closing, named on its keys line
// after the keys that close it ("F3: Show Output").
struct BoxKey {
  terminal::Key key;
  std::string_view name;
  std::function<void()> action;
};
// The same box with its interior from row `rows.top` down (MessageBox's
// starts on row 10), for one that must leave what is above it in sight,
// and with the text as given: a text that names a file keeps the name's
// spelling.
void MessageBoxAt(std::string_view text, std::string_view title, BoxRows rows,
                  const BoxKey* extra = nullptr);
// The same box with `keys`, saying what Enter and Esc do, in place of
// "Press Enter.": it waits for one of the two and returns true for Enter;
// F1 there calls `help`.
bool MessageBoxGoOnOrStop(std::string_view text, std::string_view title, BoxRows rows,
                          std::string_view keys, const std::function<void()>& help,
                          const BoxKey* extra = nullptr);
// The first row of a message box's interior, and how many rows it has.
inline constexpr int kMessageBoxTop = 10, kMessageBoxRows = 6;
// The same box without "Press Enter." and without waiting; HideNotice closes it.
void ShowNotice(std::string_view message, std::string_view title);
// The notice with the text as given, for one that names files in their own
// spelling, wide enough also for a line of `minColumns`.
void ShowNoticeAsGiven(std::string_view text, std::string_view title, int minColumns = 0);
void HideNotice();
// Writes a line below the text of the notice shown last (how far its work
// is), in place of the one before.
void WriteNoticeStatus(std::string_view text);

// The error hook of menus, viewers and entry screens in both programs: the
// toolkit's message in a message box titled " ERROR ".
void ReportMenuError(std::string_view message);
// The same for a failure about a file, named as spelt after the message.
void ReportFileError(std::string_view message, std::string_view file);

}  // namespace dialogs
