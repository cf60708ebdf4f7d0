#include "toolkit/menu_pane.h"

#include <algorithm>
#include <new>

#include "os/glyphs.h"
#include "screen/text_columns.h"
#include "terminal/console.h"

namespace toolkit {
namespace {

constexpr std::string_view kInsufficientMemory = "Insufficient memory";
constexpr std::string_view kBadPosition = "Menu entry outside its menu or on a used row";

// Folds the letters a to z only; other characters must match exactly.
char32_t FoldCase(char32_t ch) {
  return ch >= U'a' && ch <= U'z' ? ch - U'a' + U'A' : ch;
}

// The character at 1-based position n of text, 0 when there is none.
char32_t CharacterAt(std::string_view text, int n) {
  size_t pos = 0;
  for (int i = 1; pos < text.size(); ++i) {
    const char32_t ch = os::DecodeUtf8(text, pos);
    if (i == n) return ch;
  }
  return 0;
}

}  // namespace

void MenuErrors::report(uint16_t code, std::string_view message) {
  // The status keeps the first error, while the hook gets the message of each one.
  if (status == kMenuOk) status = code;
  if (hook) hook(message);
}

MenuPane::MenuPane(Orientation orientation, MenuLook look, std::shared_ptr<MenuErrors> errors)
    : orientation_(orientation), look_(std::move(look)), errors_(std::move(errors)) {}

// Entries own their sub-menus as MenuList, which derives from this class and so is incomplete
// inside its definition. Destroying them needs the full type, known here.
MenuPane::~MenuPane() = default;

// A refused entry is not stored, so a following addSubMenu() attaches to the entry before it.
bool MenuPane::addItem(MenuItem item) {
  if (!fits(item) || positionTaken(item.position)) {
    reportError(kMenuBadPosition, kBadPosition);
    return false;
  }
  try {
    entries_.push_back({std::move(item), nullptr});
  } catch (const std::bad_alloc&) {
    // Running out of memory here ends in a report and false, like a bad position, and not in an
    // exception.
    reportError(kMenuInsufficientMemory, kInsufficientMemory);
    return false;
  }
  return true;
}

MenuList& MenuPane::addSubMenu(const screen::Rect& interior, MenuLook look) {
  auto list = std::make_unique<MenuList>(interior, std::move(look), errors_, subMenuAnchors());
  MenuList& result = *list;
  if (entries_.empty()) {
    // Nothing to attach it to: kept alive for the caller, never shown.
    reportError(kMenuBadPosition, kBadPosition);
    orphans_.push_back(std::move(list));
  } else {
    entries_.back().subMenu = std::move(list);
  }
  return result;
}

bool MenuPane::positionTaken(int position) const {
  return std::any_of(entries_.begin(), entries_.end(),
                     [&](const Entry& e) { return e.item.position == position; });
}

void MenuPane::setCurrent(size_t i) {
  if (entries_.empty()) return;
  // An index past the end means the last entry: 7 among 5 entries becomes 4.
  i = std::min(i, entries_.size() - 1);
  if (i == current_) return;
  const size_t old = current_;
  // Changed before the redraw, because drawItem() picks its colours by comparing with current_.
  // Only the two entries concerned are drawn again.
  current_ = i;
  if (isOpen()) {
    drawItem(old);
    drawItem(current_);
  }
}

std::optional<size_t> MenuPane::findSelectLetter(char32_t ch) const {
  for (size_t i = 0; i < entries_.size(); ++i) {
    const MenuItem& item = entries_[i].item;
    const char32_t letter = CharacterAt(item.text, item.selectLetter);
    // The first match wins when entries share a letter. The test for 0 keeps entries without a
    // letter from matching.
    if (letter != 0 && FoldCase(letter) == FoldCase(ch)) return i;
  }
  return std::nullopt;
}

// Hits follow the highlight: the whole row in a list, only the columns of the text in a bar.
std::optional<size_t> MenuPane::itemAt(int x, int y) const {
  for (size_t i = 0; i < entries_.size(); ++i)
    if (highlightArea(entries_[i].item).contains(x, y)) return i;
  return std::nullopt;
}

bool MenuPane::covers(int x, int y) const {
  // The frame counts as part of the pane, so a click on it lands in this pane though no entry is
  // there.
  return (look_.frame ? FrameAround(area()) : area()).contains(x, y);
}

screen::Rect MenuPane::area() const {
  if (window_ && window_->isOpen()) return window_->interior();
  return placement().interiorOn(terminal::TheConsole().screen(), look_.frame.has_value());
}

void MenuPane::open(terminal::Console& console) {
  if (isOpen()) return;
  console_ = &console;
  window_.emplace(placement(), WindowLookOf(console, look_));
  window_->setRepaint([this] { paint(); });
  window_->open(console);
  paint();
}

void MenuPane::paint() {
  console_->screen().fill(area(), U' ', attr(*console_, screen::Role::Text));
  drawDecorations(*console_);
  for (size_t i = 0; i < entries_.size(); ++i) drawItem(i);
}

void MenuPane::close() {
  if (!isOpen()) return;
  window_->close();
  window_.reset();
  console_ = nullptr;
}

void MenuPane::drawItem(size_t i) {
  terminal::Console& console = *console_;
  screen::Screen& screen = console.screen();
  const MenuItem& item = entries_[i].item;
  const bool highlighted = i == current_;
  const uint8_t textAttr =
      attr(console, highlighted ? screen::Role::Highlight : screen::Role::Text);
  const screen::Rect bar = highlightArea(item);
  screen.fill(bar, U' ', textAttr);
  const int x = textColumn(item);
  screen.write(x, bar.y1, item.text, textAttr, area().x2);
  if (const char32_t letter = CharacterAt(item.text, item.selectLetter); letter != 0) {
    const int lx = x + item.selectLetter - 1;
    if (lx <= area().x2)
      screen.put(
          lx, bar.y1, letter,
          attr(console, highlighted ? screen::Role::HighlightLetter : screen::Role::SelectLetter));
  }
}

MenuBar::MenuBar(int row, int x1, int x2, MenuLook look, std::shared_ptr<MenuErrors> errors)
    : MenuPane(Orientation::Horizontal, std::move(look), std::move(errors)),
      row_(row),
      x1_(x1),
      x2_(x2) {}

Placement MenuBar::placement() const {
  return Placement([this](const screen::Screen& screen) {
    return screen::Rect{x1_, row_, x2_ != kRightEdge ? x2_ : screen.width(), row_};
  });
}

bool MenuBar::fits(const MenuItem& item) const {
  const int length = screen::TextColumns(item.text);
  return item.position >= 1 && (x2_ == kRightEdge || textColumn(item) + length - 1 <= x2_);
}

screen::Rect MenuBar::highlightArea(const MenuItem& item) const {
  const int x = textColumn(item);
  return {x, row_, x + screen::TextColumns(item.text) - 1, row_};
}

MenuList::MenuList(const screen::Rect& interior, MenuLook look, std::shared_ptr<MenuErrors> errors,
                   screen::Anchors anchors)
    : MenuPane(Orientation::Vertical, std::move(look), std::move(errors)),
      interior_(interior),
      anchors_(anchors) {}

// Positions are rows of the interior, from 1 to its height. This check and the one in
// addSeparator() together keep entries and separators off each other's rows, whichever is added
// first.
bool MenuList::fits(const MenuItem& item) const {
  const bool onSeparator = std::any_of(separators_.begin(), separators_.end(),
                                       [&](const Separator& s) { return s.row == item.position; });
  return item.position >= 1 && item.position <= interior_.height() && !onSeparator;
}

screen::Rect MenuList::highlightArea(const MenuItem& item) const {
  const screen::Rect in = area();
  const int y = in.y1 + item.position - 1;
  return {in.x1, y, in.x2, y};
}

bool MenuList::addSeparator(int row, std::optional<screen::ColourPair> colour) {
  if (row < 1 || row > interior_.height() || positionTaken(row)) {
    reportError(kMenuBadPosition, kBadPosition);
    return false;
  }
  separators_.push_back({row, colour});
  return true;
}

void MenuList::drawDecorations(terminal::Console& console) {
  screen::Screen& screen = console.screen();
  const screen::Rect in = area();
  for (const Separator& s : separators_) {
    const uint8_t a = s.colour ? console.pick(*s.colour) : attr(console, screen::Role::Separator);
    const int y = in.y1 + s.row - 1;
    const int left = look().frame ? in.x1 - 1 : in.x1;
    const int right = look().frame ? in.x2 + 1 : in.x2;
    for (int x = left; x <= right; ++x) screen.put(x, y, os::FromPcCharacter(0xC4), a);
    if (look().frame) {
      screen.put(left, y, os::FromPcCharacter(0xC3), a);
      screen.put(right, y, os::FromPcCharacter(0xB4), a);
    }
  }
}

}  // namespace toolkit
