#include "toolkit/pick_list.h"

#include <algorithm>

#include "toolkit/console.h"

namespace toolkit {

PickList::PickList(const Rect& interior, int itemWidth, ComponentLook look,
                   std::vector<std::string> items)
    : interior_(interior),
      itemWidth_(itemWidth),
      look_(std::move(look)),
      items_(std::move(items)),
      keys_(StandardKeys()) {}

void PickList::setFocused(size_t i) {
  if (items_.empty()) return;
  focused_ = std::min(i, items_.size() - 1);
  if (focused_ < first_) first_ = focused_;
  if (focused_ >= first_ + rows()) first_ = focused_ + 1 - rows();
  if (isOnScreen()) drawRows();
}

void PickList::draw(Console& console) {
  if (isOnScreen()) return;
  console_ = &console;
  window_.emplace(interior_, WindowLookOf(console, look_));
  window_->open(console.screen());
  drawRows();
}

void PickList::erase() {
  if (!isOnScreen()) return;
  window_->close(console_->screen());
  window_.reset();
  console_ = nullptr;
}

void PickList::drawRows() {
  const Console& console = *console_;
  Screen& screen = console_->screen();
  const uint8_t normal = console.attr(look_.colours, Role::ListItem);
  const uint8_t selected = console.attr(look_.colours, Role::SelectedItem);
  const int right = std::min(interior_.x2, interior_.x1 + itemWidth_ - 1);
  for (size_t row = 0; row < rows(); ++row) {
    const int y = interior_.y1 + int(row);
    screen.fill({interior_.x1, y, interior_.x2, y}, U' ', normal);
    const size_t i = first_ + row;
    if (i >= items_.size()) continue;
    const uint8_t a = i == focused_ ? selected : normal;
    screen.fill({interior_.x1, y, right, y}, U' ', a);
    screen.write(interior_.x1, y, items_[i], a, right);
  }
}

PickReport PickList::process(Console& console) {
  draw(console);
  for (;;) {
    const Command command = keys_.lookup(console.readKey());
    const size_t page = std::max<size_t>(rows(), 1);
    switch (command) {
      case Command::None:
      case Command::Left:
      case Command::Right:
        break;
      case Command::Up:
        if (focused_ > 0) setFocused(focused_ - 1);
        break;
      case Command::Down:
        setFocused(focused_ + 1);
        break;
      case Command::PageUp:
        setFocused(focused_ > page ? focused_ - page : 0);
        break;
      case Command::PageDown:
        setFocused(focused_ + page);
        break;
      case Command::Home:
        setFocused(0);
        break;
      case Command::End:
        setFocused(items_.size());
        break;
      case Command::Select:
        if (!items_.empty()) return {PickReport::Kind::Select, focused_};
        break;
      case Command::Cancel:
      case Command::Quit:
        return {PickReport::Kind::Cancel};
      case Command::Help:
        keys_.requestHelp(ComponentKind::PickList, helpIndex_);
        break;
      default:
        return {PickReport::Kind::Command, focused_, command};
    }
  }
}

}  // namespace toolkit
