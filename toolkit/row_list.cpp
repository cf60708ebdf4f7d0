#include "toolkit/row_list.h"

#include <algorithm>

#include "toolkit/console.h"

namespace toolkit {

RowList::RowList(const Rect& interior, ComponentLook look)
    : interior_(interior), look_(std::move(look)), keys_(StandardKeys()) {}

void RowList::setCount(size_t count) {
  count_ = count;
  focused_ = count_ == 0 ? 0 : std::min(focused_, count_ - 1);
  focusChanged();
}

void RowList::setFocused(size_t i) {
  focused_ = count_ == 0 ? 0 : std::min(i, count_ - 1);
  focusChanged();
}

void RowList::focusChanged() {
  scrollToFocus();
  if (isOnScreen()) redraw();
  if (focusHook_) focusHook_(focused_);
}

void RowList::centerFocus() {
  first_ = focused_ > rows() / 2 ? focused_ - rows() / 2 : 0;
  scrollToFocus();
  if (isOnScreen()) redraw();
}

void RowList::scrollToFocus() {
  const size_t page = std::max<size_t>(rows(), 1);
  if (focused_ < first_) first_ = focused_;
  if (focused_ >= first_ + page) first_ = focused_ + 1 - page;
  // No blank rows below the last entry while earlier ones are hidden.
  if (count_ >= page && first_ + page > count_) first_ = count_ - page;
  if (count_ < page) first_ = 0;
}

void RowList::setTitle(std::string title) {
  look_.title = std::move(title);
  if (!isOnScreen()) return;
  erase();
  draw();
}

void RowList::moveTo(const Rect& interior) {
  const bool shown = isOnScreen();
  erase();
  interior_ = interior;
  scrollToFocus();
  if (shown) draw();
}

void RowList::draw() {
  if (isOnScreen()) return;
  window_.emplace(interior_, WindowLookOf(look_));
  window_->open(TheConsole().screen());
  redraw();
}

void RowList::redraw() {
  Console& console = TheConsole();
  const uint8_t blank = console.attr(look_.colours, Role::ListItem);
  for (size_t row = 0; row < rows(); ++row) {
    const int y = interior_.y1 + int(row);
    console.screen().fill({interior_.x1, y, interior_.x2, y}, U' ', blank);
    const size_t i = first_ + row;
    if (i < count_ && painter_) painter_(i, interior_.x1, interior_.x2, y, i == focused_);
  }
}

void RowList::erase() {
  if (!isOnScreen()) return;
  window_->close(TheConsole().screen());
  window_.reset();
}

bool RowList::move(Command command) {
  const size_t page = std::max<size_t>(rows(), 1);
  switch (command) {
    case Command::Up:
      if (focused_ > 0) setFocused(focused_ - 1);
      return true;
    case Command::Down:
      setFocused(focused_ + 1);
      return true;
    case Command::PageUp:
      setFocused(focused_ > page ? focused_ - page : 0);
      return true;
    case Command::PageDown:
      setFocused(focused_ + page);
      return true;
    case Command::Home:
      setFocused(0);
      return true;
    case Command::End:
      setFocused(count_);
      return true;
    default:
      return false;
  }
}

bool RowList::steer(Key key) {
  const Command command = keys_.lookup(key);
  if (command == Command::None && names_ && key.typesCharacter()) {
    Console& console = TheConsole();
    const KeyStamp& stamp = console.lastKey();
    if (key.ch != U' ' || typeAhead_.goesOn(stamp)) {
      if (const std::optional<size_t> found =
              typeAhead_.type(key.ch, stamp, focused_, count_, names_))
        setFocused(*found);
      else
        console.bell();
      return true;
    }
  }
  return move(command);
}

PickReport RowList::process() {
  draw();
  for (;;) {
    const Key key = TheConsole().readKey();
    if (steer(key)) continue;
    const Command command = keys_.lookup(key);
    switch (command) {
      case Command::None:
      case Command::Left:
      case Command::Right:
        break;
      case Command::Select:
        return {PickReport::Kind::Select, focused_};
      case Command::Cancel:
      case Command::Quit:
        return {PickReport::Kind::Cancel, focused_};
      case Command::Help:
        keys_.requestHelp(helpKind_, helpIndex_);
        break;
      default:
        return {PickReport::Kind::Command, focused_, command};
    }
  }
}

}  // namespace toolkit
