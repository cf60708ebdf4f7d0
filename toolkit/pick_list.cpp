/*
 * Presents texts for choosing, with the window, scrolling and keys left to a RowList. The
 * constructor gives that RowList the entry count and two callbacks that read items_: one paints a
 * row, the other supplies an entry's text for type-ahead. process then passes on the RowList's
 * reports.
 */
#include "toolkit/pick_list.h"

#include <algorithm>

#include "terminal/console.h"
#include "toolkit/row_list.h"

namespace toolkit {

PickList::PickList(Placement placement, int itemWidth, ComponentLook look,
                   std::vector<std::string> items)
    : itemWidth_(itemWidth),
      items_(std::move(items)),
      rows_(std::make_unique<RowList>(std::move(placement), std::move(look))) {
  rows_->setCount(items_.size());
  rows_->setPainter([this](size_t index, int x1, int x2, int y, bool focused) {
    paint(index, x1, x2, y, focused);
  });
  rows_->setNames([this](size_t index) { return std::string_view(items_[index]); });
}

// Defined here because unique_ptr needs the complete RowList type to delete it.
PickList::~PickList() = default;

terminal::KeyMap& PickList::keyMap() {
  return rows_->keyMap();
}

void PickList::setHelpIndex(uint16_t index) {
  rows_->setHelp(terminal::ComponentKind::PickList, index);
}

size_t PickList::focused() const {
  return rows_->focused();
}

void PickList::setFocused(size_t i) {
  rows_->setFocused(i);
}

size_t PickList::firstShown() const {
  return rows_->firstShown();
}

bool PickList::isOnScreen() const {
  return rows_->isOnScreen();
}

void PickList::draw() {
  rows_->draw();
}

void PickList::erase() {
  rows_->erase();
}

PickReport PickList::process() {
  for (;;) {
    const PickReport report = rows_->process();
    // On an empty list Select carries index 0, which is no entry, so it is dropped and key
    // handling goes on.
    if (report.kind != PickReport::Kind::Select || !items_.empty()) return report;
  }
}

void PickList::paint(size_t index, int x1, int x2, int y, bool focused) const {
  terminal::Console& console = terminal::TheConsole();
  const uint8_t attr = console.attr(rows_->look().colours,
                                    focused ? screen::Role::SelectedItem : screen::Role::ListItem);
  // With x1 10 and width 20 the entry ends at column 29, or at x2 if nearer; cells beyond keep the
  // blank from RowList::redraw.
  const int right = std::min(x2, x1 + itemWidth_ - 1);
  console.screen().fill({x1, y, right, y}, U' ', attr);
  console.screen().write(x1, y, items_[index], attr, right);
}

}  // namespace toolkit
