#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "os/dir_listing.h"
#include "toolkit/row_list.h"

namespace toolkit {

// The list's own command for marking (bound to Space and Ins); it lies
// below the programs' own command numbers.
inline constexpr terminal::Command kToggleMarkCommand = terminal::Command(0x80);

// Where a DirList's folders and their entries come from: the file system
// (FileSystemFolders), or another tree of folders its owner keeps, such as
// the members of an archive. Folders are absolute paths, "/" between names.
struct FolderSource {
  // Reads a folder's entries, without "." and "..", in any order; false,
  // with errno set, when it cannot be read.
  std::function<bool(const std::string& folder, std::vector<os::ListedEntry>& entries)> list;
  // Completes an entry's details (size, time, read-only) for a row shown.
  std::function<void(const std::string& folder, os::ListedEntry& entry)> fillDetails;
  // Whether a folder is the top of its tree, which has no "../" entry.
  std::function<bool(const std::string& folder)> isTop;
  // Whether the drives follow the files, to move to.
  bool drives = false;
};
// The file system: every folder but a drive's top has "../", and the
// drives follow.
FolderSource FileSystemFolders();

// A list of the entries of one directory in which files can be marked. It
// shows "../" (except at the top of a drive), the subdirectories, the files
// that match its mask and its attribute filter, and then one entry per drive
// ("[-C-]"); a list over another FolderSource shows what that gives. A marked file is shown between
// "<" and ">"; directories and drives are never marked. Enter on a directory, "../" or a drive
// moves the list there (a drive: to that drive's current directory); Enter on a file is reported to
// the owner. The mouse works as on a RowList; a right click or Ctrl-click on an entry marks or
// unmarks it as Space does. The frame's title shows the directory and mask. Size, time and
// read-only attribute are read only for the rows shown.
class DirList {
 public:
  enum class Kind { File, Directory, Parent, Drive };
  struct Entry {
    Kind kind = Kind::File;
    os::ListedEntry file;  // name and attributes; a drive's name is its mount point
    char drive = 0;        // a drive entry's letter
    bool marked = false;
  };

  DirList(Placement placement, ComponentLook look, FolderSource source = FileSystemFolders());

  // Space marks; the owner binds its own keys here.
  terminal::KeyMap& keyMap() { return list_.keyMap(); }
  // See RowList::bindArea.
  void bindArea(std::function<screen::Rect()> area, terminal::Command command) {
    list_.bindArea(std::move(area), command);
  }
  void setHelpIndex(uint16_t index) {
    list_.setHelp(terminal::ComponentKind::DirectoryList, index);
  }
  // Says why Enter on a directory did not move the list there (a path too
  // long for the system, no permission); without it the bell rings.
  void setErrorHook(std::function<void(std::string_view message)> hook) {
    error_ = std::move(hook);
  }

  // Lists a directory (absolute path) with a file mask and an attribute
  // filter (os::kAnyFile for every entry). Marks are lost. False, with errno
  // set, when the directory cannot be read; the list keeps its old contents.
  bool read(const std::string& directory, const std::string& mask, uint8_t attributeFilter);
  // Reads the same directory again.
  bool reread();

  const std::string& directory() const { return directory_; }
  const std::string& mask() const { return mask_; }
  uint8_t attributeFilter() const { return filter_; }

  size_t count() const { return entries_.size(); }
  const Entry& entry(size_t i) const { return entries_[i]; }
  size_t focused() const { return list_.focused(); }
  void setFocused(size_t i) { list_.setFocused(i); }
  // The full path of an entry: the directory joined with its name.
  std::string fullPath(size_t i) const;

  bool isMarked(size_t i) const { return entries_[i].marked; }
  // Marks or unmarks one entry; only files take a mark.
  void setMarked(size_t i, bool marked);
  void toggleMark(size_t i) { setMarked(i, !isMarked(i)); }
  void markAll();
  void unmarkAll();
  // The marked entries, in list order.
  std::vector<size_t> markedEntries() const;

  const screen::Rect& interior() const { return list_.interior(); }
  void moveTo(Placement placement);

  bool isOnScreen() const { return list_.isOnScreen(); }
  void draw() { list_.draw(); }
  void redraw();
  void erase() { list_.erase(); }

  // Draws the list if needed and handles keys: movement, marking, moving to
  // other directories. Ends with Select for Enter on a file (index: the
  // entry), Cancel for Esc, Command for a key the owner bound.
  PickReport process();

 private:
  void updateTitle();
  void paintRow(size_t index, int x1, int x2, int y, bool focused);
  // Enter on a directory, "../" or drive entry.
  void enter(size_t index);

  RowList list_;
  FolderSource source_;
  std::string directory_, mask_;
  uint8_t filter_ = os::kAnyFile;
  std::vector<Entry> entries_;
  std::function<void(std::string_view)> error_;
};

}  // namespace toolkit
