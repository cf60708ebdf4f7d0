#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "screen/colour_set.h"
#include "screen/geometry.h"
#include "terminal/console.h"
#include "toolkit/component_look.h"
#include "toolkit/window.h"

namespace toolkit {

// One entry of a menu.
struct MenuItem {
  std::string text;      // shown exactly, blanks included
  int position = 1;      // in a bar: the column within the bar; in a list: the row within it
  int selectLetter = 0;  // 1-based position in text of the letter that chooses it; 0: none
  uint16_t key = 0;      // what the menu reports when the entry is chosen; also its help index
  std::string helpText;
};

// How a pane of a menu looks. Besides the window's roles, a pane uses
// Role::Text, Highlight, SelectLetter, HighlightLetter and Separator.
using MenuLook = ComponentLook;

// Error codes of building a menu; 0 is success.
inline constexpr uint16_t kMenuOk = 0;
inline constexpr uint16_t kMenuInsufficientMemory = 8;
inline constexpr uint16_t kMenuBadPosition = 1001;

// Where the errors of one menu go: the first error's code stays as the
// menu's status, and every error's message goes to the hook, if set.
struct MenuErrors {
  uint16_t status = kMenuOk;
  std::function<void(std::string_view message)> hook;
  void report(uint16_t code, std::string_view message);
};

class MenuList;

// A row (MenuBar) or column (MenuList) of entries, one of them highlighted;
// an entry may have a sub-menu that opens when it is chosen. Panes draw
// themselves; the Menu that holds them decides what keys do.
class MenuPane {
 public:
  enum class Orientation { Horizontal, Vertical };

  virtual ~MenuPane();
  MenuPane(const MenuPane&) = delete;
  MenuPane& operator=(const MenuPane&) = delete;

  Orientation orientation() const { return orientation_; }
  // Shared by a pane and all its sub-menus.
  const std::shared_ptr<MenuErrors>& errors() const { return errors_; }

  // Adds an entry after the others. An entry outside the pane, or on the
  // row of another entry or a separator, is refused with kMenuBadPosition.
  bool addItem(MenuItem item);
  // Gives the entry added last a sub-menu with that interior and look; its
  // entries are added to the list returned. Without an entry to attach to,
  // the list is made but never shown. A sub-menu of a bar hangs under its
  // entry; one of a list goes wherever the list goes.
  MenuList& addSubMenu(const screen::Rect& interior, MenuLook look);

  size_t itemCount() const { return entries_.size(); }
  const MenuItem& item(size_t i) const { return entries_[i].item; }
  MenuList* subMenu(size_t i) const { return entries_[i].subMenu.get(); }

  size_t current() const { return current_; }
  // Highlights entry i (clamped), redrawing both entries when on screen.
  void setCurrent(size_t i);
  // The entry whose select letter is ch; letters compare case-insensitively.
  std::optional<size_t> findSelectLetter(char32_t ch) const;
  // The entry whose highlight covers the screen cell.
  std::optional<size_t> itemAt(int x, int y) const;
  // Whether the cell is on the pane: its entries' area or its frame.
  bool covers(int x, int y) const;

  bool isOpen() const { return console_ != nullptr; }
  // Draws the pane on the console's screen, saving what it covers; close
  // puts that back.
  void open(terminal::Console& console);
  void close();

 protected:
  MenuPane(Orientation orientation, MenuLook look, std::shared_ptr<MenuErrors> errors);

  // Where the pane's entries go on a screen of its size now.
  virtual Placement placement() const = 0;
  // The screen rectangle of the pane's entries: where they are while the
  // pane is open, where they would go on the screen as given otherwise.
  screen::Rect area() const;
  // How a sub-menu of this pane follows the screen.
  virtual screen::Anchors subMenuAnchors() const = 0;
  virtual bool fits(const MenuItem& item) const = 0;
  // The cell where entry i's text starts, and the cells its highlight covers.
  virtual int textColumn(const MenuItem& item) const = 0;
  virtual screen::Rect highlightArea(const MenuItem& item) const = 0;
  virtual void drawDecorations(terminal::Console&) {}

  const MenuLook& look() const { return look_; }
  uint8_t attr(const terminal::Console& console, screen::Role role) const {
    return console.attr(look_.colours, role);
  }
  void reportError(uint16_t code, std::string_view message) { errors_->report(code, message); }
  bool positionTaken(int position) const;

 private:
  struct Entry {
    MenuItem item;
    std::unique_ptr<MenuList> subMenu;
  };
  void drawItem(size_t i);
  void paint();

  // The console the pane is open on, nullptr while closed.
  terminal::Console* console_ = nullptr;

  Orientation orientation_;
  MenuLook look_;
  std::shared_ptr<MenuErrors> errors_;
  std::vector<Entry> entries_;
  std::vector<std::unique_ptr<MenuList>> orphans_;  // sub-menus added before any entry
  size_t current_ = 0;
  std::optional<Window> window_;
};

// A horizontal menu bar on one screen row, without a frame. Column
// kRightEdge as x2 is the screen's last column, whatever the screen's size
// is when the bar is opened.
class MenuBar : public MenuPane {
 public:
  static constexpr int kRightEdge = 0;
  MenuBar(int row, int x1, int x2, MenuLook look,
          std::shared_ptr<MenuErrors> errors = std::make_shared<MenuErrors>());

 private:
  Placement placement() const override;
  screen::Anchors subMenuAnchors() const override { return screen::kFromTopLeft; }
  bool fits(const MenuItem& item) const override;
  int textColumn(const MenuItem& item) const override { return x1_ + item.position - 1; }
  screen::Rect highlightArea(const MenuItem& item) const override;

  int row_, x1_, x2_;
};

// A vertical list of entries in a (usually framed) window, with separator
// rows between them: a sub-menu of a bar or of another list, or a vertical
// menu of its own. Entry texts start one blank in from the interior's left
// edge; the highlight covers the whole interior row.
class MenuList : public MenuPane {
 public:
  // The interior is given for 80 x 25, placed by `anchors`.
  MenuList(const screen::Rect& interior, MenuLook look,
           std::shared_ptr<MenuErrors> errors = std::make_shared<MenuErrors>(),
           screen::Anchors anchors = screen::kCentred);

  // As given for 80 x 25.
  const screen::Rect& interior() const { return interior_; }
  // A separator row ├───┤ joined to the frame's sides, in the set's
  // separator colour or the one given.
  bool addSeparator(int row, std::optional<screen::ColourPair> colour = std::nullopt);

 private:
  struct Separator {
    int row;
    std::optional<screen::ColourPair> colour;
  };

  Placement placement() const override { return {interior_, anchors_}; }
  screen::Anchors subMenuAnchors() const override { return anchors_; }
  bool fits(const MenuItem& item) const override;
  int textColumn(const MenuItem&) const override { return area().x1 + 1; }
  screen::Rect highlightArea(const MenuItem& item) const override;
  void drawDecorations(terminal::Console& console) override;

  screen::Rect interior_;
  screen::Anchors anchors_;
  std::vector<Separator> separators_;
};

}  // namespace toolkit
