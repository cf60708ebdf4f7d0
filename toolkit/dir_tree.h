#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "os/directory_tree.h"
#include "toolkit/row_list.h"

namespace toolkit {

// A scrolling view of every directory of a drive, drawn as a tree: the root
// first (shown as its path), then each directory indented by its depth
// with the lines ├ └ │ ─ before its name and ┬ where subdirectories follow.
// The tree is read when the view is next drawn after setRoot, in the
// background: the view shows it at once (the way to the drive's current
// directory and what lies below it read first, a small tree whole) and fills it in as it is read,
// its title saying " Reading... " meanwhile; a directory that cannot be
// read shows " (cannot be read)" after its name; the highlight stays on its
// entry as others appear, and keys act at once on what is shown. The entry
// of the drive's current directory is shown marked and the highlight starts
// on it, in the middle of the window where the tree allows. Left and Right
// scroll the names sideways, so that a name too long for the window can be
// read (a name that lost its start shows an ellipsis first); typed
// characters find a directory by its name. Enter is reported as Select
// (also on an empty tree), Esc as Cancel, the owner's keys as Command.
class DirTreeView {
 public:
  DirTreeView(Placement placement, ComponentLook look);

  terminal::KeyMap& keyMap() { return list_.keyMap(); }
  void setHelpIndex(uint16_t index) {
    list_.setHelp(terminal::ComponentKind::DirectoryList, index);
  }

  // The tree to show: everything below root on root's own mount, with the
  // highlight on `current` when the tree holds it (else on the root).
  void setRoot(std::string root, std::string current);
  // Shows an empty tree (a drive that cannot be read).
  void clear();

  // Empty when there is no tree or its root could not be read.
  bool empty() const { return tree_.empty(); }
  const os::DirectoryTree& tree() const { return tree_; }
  size_t focused() const { return list_.focused(); }
  // The full path of the highlighted entry; empty for an empty tree.
  std::string focusedPath() const;
  // Called whenever the highlight may have moved or the tree changed.
  void setFocusHook(std::function<void()> hook);

  bool isOnScreen() const { return list_.isOnScreen(); }
  // Reads the tree if it is due, then draws.
  void draw();
  void erase() { list_.erase(); }

  PickReport process();

 private:
  void loadIfDue();
  // Takes the tree as far as it is read, and when to take it next.
  void takeTree();
  // Shows the tree as far as it is read; false once it is read whole.
  bool showReading();
  // The name an entry shows: the root's is its path.
  std::string_view nameOf(size_t index) const;
  void paintRow(size_t index, int x1, int x2, int y, bool focused);
  // Scrolls the names sideways by `columns` (to the left when negative).
  void shiftNames(int columns);

  RowList list_;
  std::optional<std::string> pendingRoot_;
  std::string current_;
  std::unique_ptr<os::DirectoryTreeReading> reading_;
  os::DirectoryTree tree_;
  std::optional<size_t> currentEntry_;
  std::optional<uint32_t> currentId_;
  int nameShift_ = 0;  // columns of each name scrolled out of sight
  std::chrono::steady_clock::time_point nextTaking_{};
};

}  // namespace toolkit
