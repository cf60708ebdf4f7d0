#include "dialogs/boxes.h"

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
#include "toolkit/window.h"

namespace dialogs {
namespace {

using screen::Role;
using terminal::TheConsole;

struct OpenedBox {
  toolkit::Window window;
  screen::Rect savedTextWindow;
  screen::Cursor savedCursor;
  uint8_t savedTextAttr;
};

std::vector<std::unique_ptr<OpenedBox>>& Stack() {
  static std::vector<std::unique_ptr<OpenedBox>> stack;
  return stack;
}

constexpr int kMessageExtra = 8;
// The least of a file's name a message about it shows.
constexpr int kLeastNameRoom = 16;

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
screen::Rect OpenMessageBox(std::string_view text, std::string_view title, int top, int rows,
                            int minColumns = 0) {
  const std::string shown =
      ShortenForDisplay(text, size_t(std::max(0, LongestCenteredText(kMessageExtra))));
  const Columns cols =
      CenteredColumns(std::max(screen::TextColumns(shown), minColumns), kMessageExtra);
  OpenBox(cols.x1, top, cols.x2, top + rows - 1, GreyColours(), title, BoxStyle::Framed);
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
  const int w = TheConsole().width();
  const int x1 = w / 2 - (textLength + extra) / 2;
  return {x1, w - x1};
}

int LongestCenteredText(int extra) {
  // The frame must stay within column 1: x1 >= 2.
  const int w = TheConsole().width();
  int length = w;
  while (length > 0 && CenteredColumns(length, extra).x1 < 2) --length;
  return length;
}

void OpenBox(int x1, int y1, int x2, int y2, const screen::ColourSet& colours,
             std::string_view title, BoxStyle style) {
  terminal::Console& console = TheConsole();
  const screen::Rect interior{x1, y1, x2, y2};
  const screen::Rect screen = console.screen().bounds();
  const bool framed = style == BoxStyle::Framed;
  const screen::Rect outer = framed ? toolkit::FrameAround(interior) : interior;
  if (interior.empty() || outer.x1 < screen.x1 || outer.y1 < screen.y1 || outer.x2 > screen.x2 ||
      outer.y2 > screen.y2)
    FailToOpenWindow();

  toolkit::WindowLook look;
  if (framed) {
    look.frame = toolkit::kSingleSideDoubleTopFrame;
    look.frameAttr = console.attr(colours, Role::Frame);
    look.titleAttr = console.attr(colours, Role::Title);
    look.shadowAttr = console.attr(colours, Role::Shadow);
    look.title = std::string(title);
  }
  auto box = std::make_unique<OpenedBox>(OpenedBox{toolkit::Window(interior, std::move(look)),
                                                   console.textWindow(), console.screen().cursor(),
                                                   console.textAttr()});
  box->window.open(console.screen());
  console.setTextAttr(console.attr(colours, Role::Text));
  console.setTextWindow(interior);
  console.clearTextWindow();
  Stack().push_back(std::move(box));
}

void OpenWholeScreenBox() {
  const screen::Rect whole = terminal::TheConsole().screen().bounds();
  OpenBox(whole.x1, whole.y1, whole.x2, whole.y2, PlainColours(), "", BoxStyle::Plain);
}

void CloseBox() {
  auto& stack = Stack();
  if (stack.empty()) return;
  terminal::Console& console = TheConsole();
  // What a run drew last shows before the box goes from over it.
  console.showHeldFrame();
  OpenedBox& box = *stack.back();
  box.window.close(console.screen());
  console.setTextWindow(box.savedTextWindow);
  console.setTextAttr(box.savedTextAttr);
  console.screen().setCursor(box.savedCursor.x, box.savedCursor.y);
  console.screen().showCursor(box.savedCursor.visible);
  stack.pop_back();
}

void WriteOnBottomFrame(std::string_view text, uint8_t attr) {
  const screen::Rect interior = TopBoxInterior();
  const int x = interior.x1 + std::max(0, (interior.width() - screen::TextColumns(text)) / 2);
  TheConsole().screen().write(x, interior.y2 + 1, text, attr, interior.x2);
}

FrameLineText::FrameLineText(Place place, std::string_view text) : place_(place) {
  const screen::Rect interior = TopBoxInterior();
  const int row = place == Place::BottomCentre ? interior.y2 + 1 : interior.y1 - 1;
  line_ = {interior.x1, row, interior.x2, row};
  saved_ = TheConsole().screen().save(line_);
  if (!text.empty()) show(text);
}

FrameLineText::~FrameLineText() {
  TheConsole().screen().restore(saved_);
}

void FrameLineText::show(std::string_view text) {
  screen::Screen& screen = TheConsole().screen();
  screen.restore(saved_);
  if (!screen.inside(line_.x1, line_.y1)) return;
  const uint8_t attr = screen.at(line_.x1, line_.y1).attr;
  if (place_ == Place::BottomCentre) return WriteOnBottomFrame(text, attr);
  const int x = std::max(line_.x1, line_.x2 - screen::TextColumns(text));
  screen.write(x, line_.y1, text, attr, line_.x2);
}

screen::Rect TopBoxInterior() {
  return Stack().empty() ? TheConsole().screen().bounds() : Stack().back()->window.interior();
}

int OpenBoxCount() {
  return int(Stack().size());
}

void MessageBox(std::string_view message, std::string_view title) {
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

void MessageBoxAt(std::string_view text, std::string_view title, int top, const BoxKey* extra) {
  const std::string keys = KeysLine("Press Enter.", extra);
  const screen::Rect interior =
      OpenMessageBox(text, title, top, kMessageBoxRows, screen::TextColumns(keys));
  WriteCentred(interior, 4, keys, kPressEnterText);
  AwaitKeyInMessageBox([](terminal::Key key) { return key == terminal::kbEnter; }, nullptr, extra);
}

bool MessageBoxGoOnOrStop(std::string_view text, std::string_view title, int top,
                          std::string_view keys, const std::function<void()>& help,
                          const BoxKey* extra) {
  const std::string line = KeysLine(keys, extra);
  const screen::Rect interior =
      OpenMessageBox(text, title, top, kMessageBoxRows, screen::TextColumns(line));
  WriteCentred(interior, 4, line, kPressEnterText);
  const terminal::Key key = AwaitKeyInMessageBox(
      [](terminal::Key k) { return k == terminal::kbEnter || k == terminal::kbEsc; }, help, extra);
  return key == terminal::kbEnter;
}

void ShowNotice(std::string_view message, std::string_view title) {
  ShowNoticeAsGiven(UpperCase(message), title);
}

void ShowNoticeAsGiven(std::string_view text, std::string_view title) {
  OpenMessageBox(text, title, kMessageBoxTop, kNoticeRows);
}

void HideNotice() {
  CloseBox();
}

void ReportFileError(std::string_view message, std::string_view file) {
  FileMessageBox(message, " ERROR ", file);
}

void ReportMenuError(std::string_view message) {
  MessageBox(message, " ERROR ");
}

}  // namespace dialogs
