#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "screen/geometry.h"
#include "terminal/key_map.h"
#include "toolkit/component_look.h"

namespace toolkit {

// What a pick list (PickList, RowList) ends its run with.
struct PickReport {
  enum class Kind {
    Select,   // Enter on an entry: `index` is the entry
    Cancel,   // Esc (Command::Cancel or Command::Quit)
    Command,  // a key bound to a command the list does not handle itself
  };
  Kind kind = Kind::Cancel;
  size_t index = 0;
  terminal::Command command = terminal::Command::None;
};

class RowList;

// A list of texts in a window, one entry per row of the interior, that
// scrolls to keep its focused entry visible (a RowList that paints texts).
// Each entry is shown from the interior's left edge, padded to the entry
// width; the focused one in Role::SelectedItem, the others and the rest of
// each row in Role::ListItem.
class PickList {
 public:
  PickList(Placement placement, int itemWidth, ComponentLook look, std::vector<std::string> items);
  ~PickList();

  terminal::KeyMap& keyMap();
  // The index passed to the help hook on a help request.
  void setHelpIndex(uint16_t index);

  size_t itemCount() const { return items_.size(); }
  const std::string& item(size_t i) const { return items_[i]; }

  size_t focused() const;
  // Focuses entry i, clamped to the list, scrolling as needed.
  void setFocused(size_t i);
  // The entry on the first row.
  size_t firstShown() const;

  bool isOnScreen() const;
  void draw();
  // Removes the list from the screen; what it covered shows again.
  void erase();

  // Draws the list if needed, then handles keys until a report. Enter on
  // an empty list chooses nothing.
  PickReport process();

 private:
  void paint(size_t index, int x1, int x2, int y, bool focused) const;

  int itemWidth_;
  std::vector<std::string> items_;
  std::unique_ptr<RowList> rows_;
};

}  // namespace toolkit
