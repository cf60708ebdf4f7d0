#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "screen/geometry.h"
#include "terminal/key_map.h"
#include "toolkit/component_look.h"
#include "toolkit/pick_list.h"
#include "toolkit/type_ahead.h"
#include "toolkit/window.h"

namespace toolkit {

// A scrolling list whose rows its owner paints on demand, so that a list of
// a million entries costs no more to show than one of twenty: the list
// keeps only the count, the focused entry and the first entry shown. Keys
// go through its key map; the movement commands move the focus, Enter is
// reported as Select, Esc as Cancel, F1 calls the help hook, and every other
// bound command is reported to the owner. A list given the names of its
// entries also moves by type-ahead: a character that no binding takes goes
// to the next entry whose name starts with what was typed (TypeAhead; a
// blank only goes on a text, it starts none). The mouse (see point()): a
// click on an entry moves the focus there, a click on the focused entry is
// Enter, the wheel moves the focus.
class RowList {
 public:
  // What a mouse event did to the list.
  enum class Pointing {
    Missed,     // not on an entry, or not the list's to take
    Moved,      // the focus moved: a click on another entry, a wheel step
    Chosen,     // what Enter does: a click on the focused entry, or the second
                // click of a double click whose first click the list took
    Alternate,  // a right click or a click with Ctrl, once the focus is on its entry
  };
  // Entries a wheel step moves the focus by.
  static constexpr size_t kWheelStep = 3;

  // Paints entry `index` into one row of the interior (x1..x2 on row y);
  // `focused` tells whether it is the highlighted entry.
  using RowPainter = std::function<void(size_t index, int x1, int x2, int y, bool focused)>;

  // Placed as `placement` says (see Placement): a list that grows shows
  // more rows.
  RowList(Placement placement, ComponentLook look);

  terminal::KeyMap& keyMap() { return keys_; }
  void setHelp(terminal::ComponentKind kind, uint16_t index) {
    helpKind_ = kind, helpIndex_ = index;
  }
  void setPainter(RowPainter painter) { painter_ = std::move(painter); }
  // The names type-ahead looks at; without them typed characters do nothing.
  void setNames(TypeAhead::NameOf names) { names_ = std::move(names); }
  // Called after the focus or the count was set, and after the list was
  // laid out anew for another size of the screen, with the focused entry.
  void setFocusHook(std::function<void(size_t)> hook) { focusHook_ = std::move(hook); }
  const ComponentLook& look() const { return look_; }

  // Where the interior lies now (as given, before the list was drawn).
  const screen::Rect& interior() const { return interior_; }
  size_t rows() const { return size_t(std::max(interior_.height(), 0)); }

  size_t count() const { return count_; }
  // Sets the number of entries; the focus stays where it was, within them.
  void setCount(size_t count);
  size_t focused() const { return focused_; }
  // Focuses entry i, clamped to the list, scrolling as needed.
  void setFocused(size_t i);
  // New entries all at once: their number, the focused one and the first
  // one shown (moved only as far as the focus needs).
  void setEntries(size_t count, size_t focused, size_t first);
  size_t firstShown() const { return first_; }
  // Scrolls so that the focused entry stands in the middle row, as far as
  // the entries allow.
  void centerFocus();

  // A new title on the frame, drawn at once when the list is on the screen.
  void setTitle(std::string title);
  // Moves or resizes the window; the focused entry stays visible.
  void moveTo(Placement placement);

  bool isOnScreen() const { return window_.has_value(); }
  void draw();
  // Paints every row again (after entries changed).
  void redraw();
  // Removes the list from the screen; what it covered shows again.
  void erase();

  // Moves the focus for a movement command (Up and Down by `steps`
  // entries); false for any other command.
  bool move(terminal::Command command, size_t steps = 1);
  // Handles a key the list acts on by itself: a movement key, or a typed
  // character for type-ahead (a character that finds no name sounds the
  // bell). False for any other key. `key` must be the one the console read
  // last, since type-ahead goes by when it came.
  bool steer(terminal::Key key);
  // A mouse event on the interior. `focusShown` says whether the owner
  // shows the focused entry: while it does not, a click on that entry only
  // moves there, as a click on any other does.
  Pointing point(const terminal::MouseEvent& mouse, bool focusShown = true);
  // The command a right click or Ctrl-click on an entry reports once the
  // focus is there, as if the key bound to it had been pressed; none: the
  // click only moves the focus.
  void setAlternateClick(terminal::Command command) { alternateClick_ = command; }
  // A click or wheel step in `area` (off the list) ends process() with
  // `command`, and the event is put back for the next read, so that the
  // part of the owner's screen there takes it. The owner must give the
  // pointer to that part, or the event comes back here.
  // `area` gives where that part lies now.
  void bindArea(std::function<screen::Rect()> area, terminal::Command command);

  // Work to do while no key comes, such as showing entries that arrive:
  // process() calls it about every kIdleTickMs between keys for as long as
  // it returns true.
  static constexpr int kIdleTickMs = 50;
  void setIdleWork(std::function<bool()> work) { idleWork_ = std::move(work); }

  // Draws the list if needed, then handles keys and the mouse until a
  // report: Enter and the click that chooses are Select.
  PickReport process();

 private:
  void scrollToFocus();
  // What process() makes of a mouse event: a report, or none to go on.
  std::optional<PickReport> pointed(terminal::Key key);
  // Scrolls to the focus, paints a list on the screen and calls the hook.
  void focusChanged();
  // The list laid out anew in its window's interior.
  void relaid();

  Placement placement_;
  screen::Rect interior_;
  ComponentLook look_;
  terminal::KeyMap keys_;
  RowPainter painter_;
  TypeAhead::NameOf names_;
  std::function<void(size_t)> focusHook_;
  std::function<bool()> idleWork_;
  TypeAhead typeAhead_;
  terminal::Command alternateClick_ = terminal::Command::None;
  std::vector<std::pair<std::function<screen::Rect()>, terminal::Command>> areas_;
  // The entry the last click focused, while nothing else moved the focus:
  // the second click of a double click chooses it.
  std::optional<size_t> clickedEntry_;
  terminal::ComponentKind helpKind_ = terminal::ComponentKind::PickList;
  uint16_t helpIndex_ = terminal::kNoHelpIndex;
  size_t count_ = 0, focused_ = 0, first_ = 0;
  std::optional<Window> window_;
};

}  // namespace toolkit
