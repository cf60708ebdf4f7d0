#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "toolkit/component_look.h"
#include "toolkit/console.h"
#include "toolkit/geometry.h"
#include "toolkit/key_map.h"
#include "toolkit/window.h"

namespace toolkit {

// What PickList::process ends with.
struct PickReport {
  enum class Kind {
    Select,   // Enter on an entry: `index` is the entry
    Cancel,   // Esc (Command::Cancel or Command::Quit)
    Command,  // a key bound to a command the list does not handle itself
  };
  Kind kind = Kind::Cancel;
  size_t index = 0;
  toolkit::Command command = toolkit::Command::None;
};

// A list of texts in a window, one entry per row of the interior, that
// scrolls to keep its focused entry visible. Each entry is shown from the
// interior's left edge, padded to the entry width; the focused one in
// Role::SelectedItem, the others and the rest of each row in Role::ListItem.
class PickList {
 public:
  PickList(const Rect& interior, int itemWidth, ComponentLook look, std::vector<std::string> items);

  KeyMap& keyMap() { return keys_; }
  // The index passed to the help hook on a help request.
  void setHelpIndex(uint16_t index) { helpIndex_ = index; }

  const Rect& interior() const { return interior_; }
  size_t itemCount() const { return items_.size(); }
  const std::string& item(size_t i) const { return items_[i]; }

  size_t focused() const { return focused_; }
  // Focuses entry i, clamped to the list, scrolling as needed.
  void setFocused(size_t i);
  // The entry on the first row.
  size_t firstShown() const { return first_; }

  bool isOnScreen() const { return console_ != nullptr; }
  void draw(Console& console = TheConsole());
  // Removes the list from the screen; what it covered shows again.
  void erase();

  // Draws the list if needed, then handles keys until a report.
  PickReport process(Console& console = TheConsole());

 private:
  size_t rows() const { return size_t(interior_.height()); }
  void drawRows();

  Rect interior_;
  int itemWidth_;
  ComponentLook look_;
  std::vector<std::string> items_;
  KeyMap keys_;
  uint16_t helpIndex_ = kNoHelpIndex;
  size_t focused_ = 0, first_ = 0;
  std::optional<Window> window_;
  Console* console_ = nullptr;  // while on the screen
};

}  // namespace toolkit
