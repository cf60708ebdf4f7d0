#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "toolkit/dir_list.h"

namespace shell {

// The directory list both marked-file screens (Select Files, File
// Utilities, and the members of an archive) are built on: their help
// lines, the list of the current directory (or of the folder the screen
// gives) read with the screen's mask, Space, Ins and Enter (and a right
// click) to toggle a file's mark, F3 to mark every file, F4 to clear the
// marks, Ctrl-D to change the directory (the list then shows the new one
// with the same mask), F1 for the screen's help and Esc to end. Each screen adds its own keys with
// their actions, and what it does while the directory tree is open.
class MarkedFileScreen {
 public:
  struct Setup {
    toolkit::Placement placement;
    toolkit::ComponentLook look;
    std::string_view topLine, bottomLine;
    uint16_t helpTopic = terminal::kNoHelpIndex;
    uint8_t attributeFilter = 0;             // while the screen opens
    uint8_t attributeFilterAfterChange = 0;  // from the first change of directory on
    // What the list shows, and where it opens (empty: the current
    // directory); Ctrl-D changes the directory only in the file system.
    toolkit::FolderSource source = toolkit::FileSystemFolders();
    std::string folder = {};
    // What Enter on a file does; without it, Enter toggles the file's mark.
    std::function<void(size_t entry)> enter = {};
  };
  // Runs just before the directory tree opens, and once the list shows the
  // new directory and the help lines are written again.
  struct AroundTree {
    std::function<void()> before, after;
  };

  MarkedFileScreen(std::string_view mask, Setup setup);

  // A key of the screen's own and what it does.
  void bind(terminal::Key key, std::function<void()> action);
  // A part of the screen beside the list: a click or wheel step there runs
  // the action, which hands the pointer to that part (the event is read
  // again by the part; see toolkit::RowList::bindArea).
  void bindArea(std::function<screen::Rect()> area, std::function<void()> action);
  void setAroundTree(AroundTree around) { aroundTree_ = std::move(around); }
  // A new text for the top line, which the caller keeps alive; writeLines()
  // shows it.
  void setTopLine(std::string_view line) { setup_.topLine = line; }

  toolkit::DirList& list() { return list_; }
  const toolkit::DirList& list() const { return list_; }
  // The full paths of the marked files, in list order.
  std::vector<std::string> markedPaths() const;

  void writeLines() const;
  // Reads the current directory and draws the list; false, with errno set,
  // when the directory cannot be read.
  bool open();
  // Handles keys until Esc, then removes the list and clears the top line.
  void run();

 private:
  // What one report of the list does; false when the screen ends.
  bool handle(const toolkit::PickReport& report);
  void changeDirectory();

  std::string mask_;
  Setup setup_;
  toolkit::DirList list_;
  // The actions of keys and areas, by user command number.
  std::vector<std::function<void()>> actions_;
  terminal::Command addAction(std::function<void()> action);
  AroundTree aroundTree_;
};

}  // namespace shell
