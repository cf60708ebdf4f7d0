#include "toolkit/menu.h"

#include <algorithm>

#include "terminal/console.h"

namespace toolkit {

Menu::Menu(std::unique_ptr<MenuPane> top)
    : top_(std::move(top)),
      errors_(top_->errors()),
      keys_(terminal::StandardKeys()),
      open_{top_.get()} {}

void Menu::setErrorHook(std::function<void(std::string_view message)> hook) {
  // The error object is shared with the panes, so the hook also hears of errors in sub-menus made
  // through addSubMenu().
  errors_->hook = std::move(hook);
}

void Menu::draw(terminal::Console& console) {
  if (isOnScreen()) return;
  console_ = &console;
  for (MenuPane* pane : open_) pane->open(console);
  notifyCurrentItem(true);
}

void Menu::erase() {
  if (!isOnScreen()) return;
  for (auto it = open_.rbegin(); it != open_.rend(); ++it) (*it)->close();
  console_ = nullptr;
}

const MenuItem* Menu::currentItem() const {
  const MenuPane& pane = focused();
  return pane.itemCount() == 0 ? nullptr : &pane.item(pane.current());
}

void Menu::notifyCurrentItem(bool always) {
  const MenuItem* item = currentItem();
  // Entries are compared by address, so two entries with the same text still count as a change.
  if (!always && item == notified_) return;
  notified_ = item;
  if (currentItemHook_) currentItemHook_(item);
}

MenuReport Menu::process(terminal::Console& console) {
  draw(console);
  MenuReport report;
  for (;;) {
    const terminal::Key key = console.readKey();
    terminal::Command command = keys_.lookup(key);
    bool done = false;
    if (key.isMouse()) {
      done = click(key.mouse, report);
    } else if (command != terminal::Command::None) {
      done = handle(command, report);
    } else if (key.typesCharacter()) {
      if (const auto i = focused().findSelectLetter(key.ch)) {
        focused().setCurrent(*i);
        done = choose(report);
      }
    }
    notifyCurrentItem(false);
    if (done) return report;
  }
}

bool Menu::handle(terminal::Command command, MenuReport& report) {
  MenuPane& pane = focused();
  MenuPane* parent = parentOfFocused();
  const bool vertical = pane.orientation() == MenuPane::Orientation::Vertical;
  const bool underBar = parent && parent->orientation() == MenuPane::Orientation::Horizontal;
  switch (command) {
    case terminal::Command::Up:
    case terminal::Command::Down:
      if (vertical) {
        move(pane, command == terminal::Command::Up ? -1 : 1);
      } else if (command == terminal::Command::Down) {
        openSubMenu();
      }
      return false;
    case terminal::Command::Left:
    case terminal::Command::Right: {
      const int step = command == terminal::Command::Left ? -1 : 1;
      if (!vertical) {
        move(pane, step);
      } else if (underBar) {
        // A pulled-down sub-menu follows the bar to the neighbouring entry.
        closeSubMenu();
        move(*parent, step);
        openSubMenu();
      } else if (command == terminal::Command::Right) {
        openSubMenu();
      } else if (parent) {
        closeSubMenu();
      }
      return false;
    }
    case terminal::Command::Home:
    case terminal::Command::PageUp:
      pane.setCurrent(0);
      return false;
    case terminal::Command::End:
    case terminal::Command::PageDown:
      if (pane.itemCount() > 0) pane.setCurrent(pane.itemCount() - 1);
      return false;
    case terminal::Command::Select:
      return choose(report);
    case terminal::Command::Cancel:
      if (parent) {
        closeSubMenu();
        return false;
      }
      report = {MenuReport::Kind::Quit};
      return true;
    case terminal::Command::Quit:
      report = {MenuReport::Kind::Quit};
      return true;
    case terminal::Command::Help: {
      const MenuItem* item = currentItem();
      keys_.requestHelp(terminal::ComponentKind::Menu, item ? item->key : terminal::kNoHelpIndex);
      return false;
    }
    default:
      report = {MenuReport::Kind::Command, 0, command};
      return true;
  }
}

// Opening a sub-menu is not a result: false keeps process() reading keys, now for the new pane.
bool Menu::choose(MenuReport& report) {
  MenuPane& pane = focused();
  if (pane.itemCount() == 0) return false;
  if (pane.subMenu(pane.current())) {
    openSubMenu();
    return false;
  }
  report = {MenuReport::Kind::Select, pane.item(pane.current()).key};
  return true;
}

bool Menu::click(const terminal::MouseEvent& mouse, MenuReport& report) {
  // The wheel moves the highlight of an open sub-menu (or of a vertical
  // top menu), wherever the pointer is, as Up and Down do.
  if (mouse.isWheel()) {
    if (focused().orientation() == MenuPane::Orientation::Vertical)
      move(focused(), mouse.action == terminal::MouseEvent::Action::WheelUp ? -1 : 1);
    return false;
  }
  if (!mouse.isClick() || mouse.secondClick) return false;
  // The innermost open pane under the pointer: sub-menus overlap their
  // parents.
  size_t level = open_.size();
  while (level > 0 && !open_[level - 1]->covers(mouse.x, mouse.y)) --level;
  while (open_.size() > std::max<size_t>(level, 1)) closeSubMenu();
  if (level == 0) return false;
  MenuPane& pane = focused();
  const std::optional<size_t> entry = pane.itemAt(mouse.x, mouse.y);
  if (!entry) return false;
  pane.setCurrent(*entry);
  return choose(report);
}

void Menu::move(MenuPane& pane, int step) {
  const size_t n = pane.itemCount();
  if (n == 0) return;
  const size_t i = pane.current();
  // Wraps at both ends. The index is unsigned, so n - 1 is added instead of taking 1 away: with 4
  // entries, going up from 0 gives 3 % 4 = 3.
  pane.setCurrent(step < 0 ? (i + n - 1) % n : (i + 1) % n);
}

void Menu::openSubMenu() {
  MenuPane& pane = focused();
  if (pane.itemCount() == 0) return;
  MenuList* sub = pane.subMenu(pane.current());
  if (!sub) return;
  // Needs console_, so this may run only while the menu is on the screen; process() draws first.
  sub->open(*console_);
  open_.push_back(sub);
}

void Menu::closeSubMenu() {
  // The top pane is never popped, so focused() has a pane to return.
  if (open_.size() < 2) return;
  open_.back()->close();
  open_.pop_back();
}

}  // namespace toolkit
