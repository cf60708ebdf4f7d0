#pragma once

#include <functional>
#include <string_view>

#include "screen/colour_set.h"
#include "screen/geometry.h"
#include "screen/screen.h"
#include "terminal/keys.h"

namespace dialogs {

enum class BoxStyle { Plain = 0, Framed = 1 };

// Opens a box over the interior x1..x2, y1..y2: it saves what it covers and
// the text window and cursor in force, draws (framed style) the frame, the
// centred title and the drop shadow, clears the interior in the set's text
// attribute and makes it the text window. Boxes nest; CloseBox closes the
// most recent one and puts back exactly what it covered.
void OpenBox(int x1, int y1, int x2, int y2, const screen::ColourSet& colours,
             std::string_view title, BoxStyle style);
// A plain box over the whole screen, for a program's full-screen output.
void OpenWholeScreenBox();
void CloseBox();
// Writes text on the bottom frame line of the most recently opened box,
// centred over its interior as a title is on the top one.
void WriteOnBottomFrame(std::string_view text, uint8_t attr);
// Shows a text on a frame line of the most recently opened box, in the
// frame's own colours, while it lives: on the bottom line centred over the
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
  Place place_;
  screen::Rect line_{};
  screen::SavedCells saved_;
};
// The interior of the most recently opened box.
screen::Rect TopBoxInterior();
int OpenBoxCount();

// The columns of a box centred on the screen's width for a text of length L
// and the extra width K: x1 = W div 2 - (L + K) div 2, x2 = W - x1.
struct Columns {
  int x1, x2;
};
Columns CenteredColumns(int textLength, int extra);
// The longest text that fits a centred box of extra width K with its frame.
int LongestCenteredText(int extra);

// A message in capitals in a centred grey box with "Press Enter.", a bell,
// and a wait for Enter. A text too long for the screen is shortened.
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
// The same box with its interior from row `top` down (MessageBox's starts
// on row 10), for one that must leave what is above it in sight, and with
// the text as given: a text that names a file keeps the name's spelling.
void MessageBoxAt(std::string_view text, std::string_view title, int top,
                  const BoxKey* extra = nullptr);
// The same box with `keys`, saying what Enter and Esc do, in place of
// "Press Enter.": it waits for one of the two and returns true for Enter;
// F1 there calls `help`.
bool MessageBoxGoOnOrStop(std::string_view text, std::string_view title, int top,
                          std::string_view keys, const std::function<void()>& help,
                          const BoxKey* extra = nullptr);
// The first row of a message box's interior, and how many rows it has.
inline constexpr int kMessageBoxTop = 10, kMessageBoxRows = 6;
// The same box without "Press Enter." and without waiting; HideNotice closes it.
void ShowNotice(std::string_view message, std::string_view title);
// The notice with the text as given, for one that names files in their own
// spelling.
void ShowNoticeAsGiven(std::string_view text, std::string_view title);
void HideNotice();

// The error hook of menus, viewers and entry screens in both programs: the
// toolkit's message in a message box titled " ERROR ".
void ReportMenuError(std::string_view message);
// The same for a failure about a file, named as spelt after the message.
void ReportFileError(std::string_view message, std::string_view file);

}  // namespace dialogs
