#include "dialogs/boxes.h"

#include <algorithm>
#include <cassert>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <vector>

#include "dialogs/colours.h"
#include "dialogs/text.h"
#include "os/runtime_error.h"
#include "screen/text_columns.h"
#include "terminal/console.h"
#include "toolkit/component_look.h"
#include "toolkit/window.h"

namespace dialogs {
namespace {

using screen::Role;
using terminal::TheConsole;

// The text window in force before a box opened: the interior of the box
// below it, the whole screen, or a rectangle of its own. The first two are
// taken where they lie when the box closes, the cursor at its place in them.
enum class TextWindowWas { BoxBelow, WholeScreen, Other };

struct OpenedBox {
  OpenedBox(const screen::Rect& designed, screen::Anchors anchors, toolkit::WindowLook look)
      : window({designed, anchors}, std::move(look)) {}
  toolkit::Window window;
  std::unique_ptr<runner::RunPane> runPane;
  uint8_t textAttr = 0;
  std::function<void(const screen::Rect&)> contents;
  TextWindowWas textWindowWas = TextWindowWas::Other;
  screen::Rect savedTextWindow;
  screen::Cursor savedCursor;
  uint8_t savedTextAttr = 0;
};

// Holding the boxes by pointer keeps each at a fixed address while the vector grows.
std::vector<std::unique_ptr<OpenedBox>>& Stack() {
  static std::vector<std::unique_ptr<OpenedBox>> stack;
  return stack;
}

constexpr int kMessageExtra = 8;
// The least of a file's name a message about it shows.
constexpr int kLeastNameRoom = 16;

// A box that changed its size: cleared, with what it shows of its own.
void PaintInterior(const OpenedBox& box) {
  const screen::Rect& interior = box.window.interior();
  TheConsole().screen().fill(interior, U' ', box.textAttr);
  if (box.contents) box.contents(interior);
}

// Does not return, so OpenBox has no failure result and its callers have nothing to test.
[[noreturn]] void FailToOpenWindow() {
  os::RunCleanup();
  std::fputs("Fail to open  Window\n", stdout);
  std::fflush(stdout);
  std::exit(0);
}

void WriteCentred(const screen::Rect& interior, int row, std::string_view text, uint8_t attr) {
  const int length = screen::TextColumns(text);
  const int x = interior.x1 + std::max(0, (interior.width() - length) / 2);
  TheConsole().screen().write(x, interior.y1 + row - 1, text, attr, interior.x2);
}

// The rows of a notice's interior (a message box has kMessageBoxRows).
constexpr int kNoticeRows = 5;

// Opens the centred grey box of a message or notice showing the text as
// given, wide enough also for a line of `minColumns`; returns its interior.
screen::Rect OpenMessageBox(std::string_view text, std::string_view title, BoxRows where, int rows,
                            int minColumns = 0) {
  const std::string shown =
      ShortenForDisplay(text, size_t(std::max(0, LongestCenteredText(kMessageExtra))));
  const Columns cols =
      CenteredColumns(std::max(screen::TextColumns(shown), minColumns), kMessageExtra);
  OpenBox(cols.x1, where.top, cols.x2, where.top + rows - 1, GreyColours(), title, BoxStyle::Framed,
          where.anchors);
  const screen::Rect interior = TopBoxInterior();
  WriteCentred(interior, 2, shown, kMessageText);
  return interior;
}

// What a message box's last line says: its own keys, then the extra one.
std::string KeysLine(std::string_view keys, const BoxKey* extra) {
  std::string line(keys);
  if (extra) (line += "    ") += extra->name;
  return line;
}

// Waits in an open message box, as a line read from the console does:
// typed keys echo at the cursor and are thrown away, until a key that
// `ends` takes; F1 calls `help` when there is one, the extra key its
// action. Returns the key that ended it and closes the box.
terminal::Key AwaitKeyInMessageBox(const std::function<bool(terminal::Key)>& ends,
                                   const std::function<void()>& help = nullptr,
                                   const BoxKey* extra = nullptr) {
  terminal::Console& console = TheConsole();
  console.bell();
  for (;;) {
    const terminal::Key key = console.readKey();
    if (ends(key)) {
      CloseBox();
      return key;
    }
    if (extra && key == extra->key) {
      extra->action();
    } else if (key == terminal::kbF1 && help) {
      help();
    } else if (key == terminal::kbBack) {
      console.writeText("\b \b");
    } else if (key.typesCharacter()) {
      std::string text;
      os::AppendUtf8(text, key.ch);
      console.writeText(text);
    }
  }
}

}  // namespace

Columns CenteredColumns(int textLength, int extra) {
  const int x1 = screen::kDesignWidth / 2 - (textLength + extra) / 2;
  return {x1, screen::kDesignWidth - x1};
}

int LongestCenteredText(int extra) {
  // The frame must stay within column 1: x1 >= 2.
  int length = screen::kDesignWidth;
  while (length > 0 && CenteredColumns(length, extra).x1 < 2) --length;
  return length;
}

toolkit::WindowLook FramedBoxLook(const screen::ColourSet& colours, std::string_view title) {
  return toolkit::WindowLookOf(
      {colours, toolkit::kSingleSideDoubleTopFrame, true, std::string(title)});
}

void OpenBox(int x1, int y1, int x2, int y2, const screen::ColourSet& colours,
             std::string_view title, BoxStyle style, screen::Anchors anchors) {
  terminal::Console& console = TheConsole();
  const screen::Rect designed{x1, y1, x2, y2};
  const bool framed = style == BoxStyle::Framed;
  const screen::Rect outer = framed ? toolkit::FrameAround(designed) : designed;
  if (designed.empty() || !screen::kDesignScreen.contains(outer.x1, outer.y1) ||
      !screen::kDesignScreen.contains(outer.x2, outer.y2))
    FailToOpenWindow();

  auto box = std::make_unique<OpenedBox>(
      designed, anchors, framed ? FramedBoxLook(colours, title) : toolkit::WindowLook{});
  const screen::Rect textWindow = console.textWindow();
  box->textWindowWas = !Stack().empty() && textWindow == TopBoxInterior() ? TextWindowWas::BoxBelow
                       : textWindow == console.screen().bounds() ? TextWindowWas::WholeScreen
                                                                 : TextWindowWas::Other;
  box->savedTextWindow = textWindow;
  box->savedCursor = console.screen().cursor();
  box->savedTextAttr = console.textAttr();
  const uint8_t textAttr = console.attr(colours, Role::Text);
  box->textAttr = textAttr;
  toolkit::Window& window = box->window;
  if (!screen::KeepsSize(anchors))
    window.setRepaint([opened = box.get()] { PaintInterior(*opened); });
  window.open(console);
  console.setTextAttr(textAttr);
  console.setTextWindow(window.interior());
  console.clearTextWindow();
  Stack().push_back(std::move(box));
}

void OpenWholeScreenBox() {
  const screen::Rect& whole = screen::kDesignScreen;
  OpenBox(whole.x1, whole.y1, whole.x2, whole.y2, PlainColours(), "", BoxStyle::Plain,
          screen::kGrowing);
}

void CloseBox() {
  auto& stack = Stack();
  if (stack.empty()) return;
  terminal::Console& console = TheConsole();
  // What a run drew last shows before the box goes from over it.
  console.showHeldFrame();
  OpenedBox& box = *stack.back();
  box.runPane.reset();
  box.window.close();
  screen::Rect textWindow = box.savedTextWindow;
  if (box.textWindowWas == TextWindowWas::BoxBelow) {
    textWindow = stack[stack.size() - 2]->window.interior();
  } else if (box.textWindowWas == TextWindowWas::WholeScreen) {
    textWindow = console.screen().bounds();
  }
  console.setTextWindow(textWindow);
  console.setTextAttr(box.savedTextAttr);
  // The cursor where it was in the text window, wherever that lies now.
  const screen::Cursor& cursor = box.savedCursor;
  console.screen().setCursor(
      std::clamp(textWindow.x1 + cursor.x - box.savedTextWindow.x1, textWindow.x1, textWindow.x2),
      std::clamp(textWindow.y1 + cursor.y - box.savedTextWindow.y1, textWindow.y1, textWindow.y2));
  console.screen().showCursor(cursor.visible);
  stack.pop_back();
}

const toolkit::Window& TopBox() {
  assert(!Stack().empty() && "no box is open");
  return Stack().back()->window;
}

// Rows of the box a pausing run leaves below its window: a line end, the
// line that says how the run ended, and the prompt.
constexpr int kRowsForThePause = 3;
// The columns and rows a run window's cells can be counted in.
constexpr int kLastRunWindowCell = 255;

screen::Rect RunWindowIn(const screen::Rect& window, const screen::Rect& boxDesigned,
                         const screen::Rect& box, bool pausesInIt) {
  screen::Rect placed = screen::Follow(window, screen::kGrowing, boxDesigned, box);
  const int extra = box.height() - boxDesigned.height();
  if (pausesInIt && extra > 0)
    placed.y2 = std::max(placed.y2, std::min(window.y2 + (box.y1 - boxDesigned.y1) + 2 * extra,
                                             box.y2 - kRowsForThePause));
  placed.x2 = std::min(placed.x2, kLastRunWindowCell);
  placed.y2 = std::min(placed.y2, kLastRunWindowCell);
  return placed;
}

runner::RunPane* RunPaneOfTopBox(const screen::Rect& window, bool pausesInIt) {
  if (Stack().empty()) return nullptr;
  OpenedBox& box = *Stack().back();
  if (!box.runPane)
    box.runPane = std::make_unique<runner::RunPane>(
        TheConsole(), box.window,
        [window, designed = box.window.placement().designed(),
         pausesInIt](const screen::Rect& interior) {
          return RunWindowIn(window, designed, interior, pausesInIt);
        });
  return box.runPane.get();
}

void SetTopBoxContents(std::function<void(const screen::Rect& interior)> paint) {
  OpenedBox& box = *Stack().back();
  box.contents = std::move(paint);
  box.contents(box.window.interior());
}

// The window of the most recent box, nullptr when no box is open.
toolkit::Window* TopWindow() {
  return Stack().empty() ? nullptr : &Stack().back()->window;
}

void WriteOnBottomFrame(std::string_view text, uint8_t attr) {
  if (toolkit::Window* box = TopWindow())
    box->setFrameText(toolkit::Window::FramePlace::BottomCentre, std::string(text), attr);
}

FrameLineText::FrameLineText(Place place, std::string_view text)
    : place_(place == Place::BottomCentre ? toolkit::Window::FramePlace::BottomCentre
                                          : toolkit::Window::FramePlace::TopRightEnd),
      box_(TopWindow()) {
  if (!text.empty()) show(text);
}

FrameLineText::~FrameLineText() {
  if (box_) box_->setFrameText(place_, "", 0);
}

void FrameLineText::show(std::string_view text) {
  if (box_) box_->setFrameText(place_, std::string(text), box_->look().frameAttr);
}

screen::Rect TopBoxInterior() {
  return Stack().empty() ? TheConsole().screen().bounds() : Stack().back()->window.interior();
}

void MessageBox(std::string_view message, std::string_view title) {
  // Capitals are made here, so callers of MessageBoxAt keep their spelling.
  MessageBoxAt(UpperCase(message), title, kMessageBoxTop);
}

void FileMessageBox(std::string_view message, std::string_view title, std::string_view file) {
  if (file.empty()) return MessageBox(message, title);
  // A long name gives way, in its middle, before the message does.
  const std::string head = UpperCase(message) + ": ";
  const int room = LongestCenteredText(kMessageExtra) - screen::TextColumns(head);
  MessageBoxAt(head + ShortenForDisplay(file, size_t(std::max(room, kLeastNameRoom))), title,
               kMessageBoxTop);
}

void MessageBoxAt(std::string_view text, std::string_view title, BoxRows rows,
                  const BoxKey* extra) {
  const std::string keys = KeysLine("Press Enter.", extra);
  const screen::Rect interior =
      OpenMessageBox(text, title, rows, kMessageBoxRows, screen::TextColumns(keys));
  WriteCentred(interior, 4, keys, kPressEnterText);
  AwaitKeyInMessageBox([](terminal::Key key) { return key == terminal::kbEnter; }, nullptr, extra);
}

bool MessageBoxGoOnOrStop(std::string_view text, std::string_view title, BoxRows rows,
                          std::string_view keys, const std::function<void()>& help,
                          const BoxKey* extra) {
  const std::string line = KeysLine(keys, extra);
  const screen::Rect interior =
      OpenMessageBox(text, title, rows, kMessageBoxRows, screen::TextColumns(line));
  WriteCentred(interior, 4, line, kPressEnterText);
  const terminal::Key key = AwaitKeyInMessageBox(
      [](terminal::Key k) { return k == terminal::kbEnter || k == terminal::kbEsc; }, help, extra);
  return key == terminal::kbEnter;
}

void ShowNotice(std::string_view message, std::string_view title) {
  ShowNoticeAsGiven(UpperCase(message), title);
}

void ShowNoticeAsGiven(std::string_view text, std::string_view title, int minColumns) {
  OpenMessageBox(text, title, kMessageBoxTop, kNoticeRows, minColumns);
}

void HideNotice() {
  // Closes whichever box is on top, so boxes opened over the notice must be closed first.
  CloseBox();
}

void WriteNoticeStatus(std::string_view text) {
  const screen::Rect interior = TopBoxInterior();
  const int row = interior.y1 + 3;
  TheConsole().screen().fill({interior.x1, row, interior.x2, row}, U' ', kMessageText);
  WriteCentred(interior, 4, ShortenForDisplay(text, size_t(interior.width())), kPressEnterText);
}

void ReportFileError(std::string_view message, std::string_view file) {
  FileMessageBox(message, " ERROR ", file);
}

void ReportMenuError(std::string_view message) {
  MessageBox(message, " ERROR ");
}

}  // namespace dialogs
