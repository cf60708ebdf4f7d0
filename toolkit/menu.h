#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string_view>
#include <vector>

#include "terminal/console.h"
#include "terminal/key_map.h"
#include "toolkit/menu_pane.h"

namespace toolkit {

// What Menu::process ends with.
struct MenuReport {
  enum class Kind {
    Select,   // an entry without a sub-menu was chosen: `key` is its key
    Quit,     // Command::Quit, or Command::Cancel at the top level
    Command,  // a key bound to a command the menu does not handle itself
  };
  Kind kind = Kind::Quit;
  uint16_t key = 0;
  terminal::Command command = terminal::Command::None;
};

// A menu at work: a top pane (a bar, or a vertical list) with the sub-menus
// of its entries. Keys: the arrows move within the focused pane; in a
// sub-menu of a bar, Left and Right move on to the neighbouring bar entry's
// sub-menu; Enter, Down on a bar, Right on a list entry with a sub-menu, or
// an entry's select letter choose it; Cancel closes the open sub-menu.
// A click on an entry of an open pane chooses it as its select letter does,
// closing the sub-menus opened below that pane; a click beside the entries
// of a pane closes those sub-menus only, and a click outside every pane
// closes them all. The wheel moves the highlight of the innermost open
// vertical pane one entry a step, as Up and Down do. Which sub-menus are
// open stays from one process() to the next.
class Menu {
 public:
  // Gets the current entry whenever the highlighted entry changes, and
  // each time the menu is drawn; nullptr when there is none.
  using CurrentItemHook = std::function<void(const MenuItem* item)>;

  explicit Menu(std::unique_ptr<MenuPane> top);

  MenuPane& top() { return *top_; }
  void setErrorHook(std::function<void(std::string_view message)> hook);
  // 0, or the code of the first error in building the menu.
  uint16_t errorStatus() const { return errors_->status; }

  terminal::KeyMap& keyMap() { return keys_; }
  void setCurrentItemHook(CurrentItemHook hook) { currentItemHook_ = std::move(hook); }

  bool isOnScreen() const { return console_ != nullptr; }
  // Draws the top pane and the sub-menus that were open.
  void draw(terminal::Console& console = terminal::TheConsole());
  // Removes the menu from the screen; what it covered shows again.
  void erase();

  // Draws the menu if needed, then handles keys until a report.
  MenuReport process(terminal::Console& console = terminal::TheConsole());

  // The highlighted entry of the innermost open pane.
  const MenuItem* currentItem() const;

 private:
  MenuPane& focused() const { return *open_.back(); }
  MenuPane* parentOfFocused() const { return open_.size() > 1 ? open_[open_.size() - 2] : nullptr; }
  bool handle(terminal::Command command, MenuReport& report);
  bool choose(MenuReport& report);
  bool click(const terminal::MouseEvent& mouse, MenuReport& report);
  void move(MenuPane& pane, int step);
  void openSubMenu();
  void closeSubMenu();
  void notifyCurrentItem(bool always);

  std::unique_ptr<MenuPane> top_;
  std::shared_ptr<MenuErrors> errors_;
  terminal::KeyMap keys_;
  CurrentItemHook currentItemHook_;
  std::vector<MenuPane*> open_;           // the top pane, then each open sub-menu
  terminal::Console* console_ = nullptr;  // while on the screen
  const MenuItem* notified_ = nullptr;
};

}  // namespace toolkit
