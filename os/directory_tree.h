#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace os {

// Every directory below a root that lies on the root's own mount, read at
// once. Entry 0 is the root; the others follow depth first, each parent's
// subdirectories in the order the disk lists them. Hidden directories (a
// name starting with a dot), mount points of other file systems and
// directories that vanish while they are read are left out; symbolic links
// are never followed. A directory that cannot be read shows without its
// subdirectories. Names keep the system's spelling.
class DirectoryTree {
 public:
  struct Entry {
    std::string_view name;  // empty for the root
    uint32_t parent = 0;    // index of the parent (the root: itself)
    uint32_t depth = 0;     // 0 for the root
    uint32_t end = 0;       // one past the entry's last descendant
  };

  DirectoryTree() = default;

  // Reads the tree below root (an absolute path) with a few threads; an
  // unreadable root gives an empty tree. `threads` 0 picks a number that
  // suits the machine.
  static DirectoryTree Read(const std::string& root, unsigned threads = 0);

  bool empty() const { return entries_.empty(); }
  size_t size() const { return entries_.size(); }
  const Entry& operator[](size_t i) const { return entries_[i]; }
  const std::string& root() const { return root_; }

  // Whether entry i is the last subdirectory of its parent.
  bool isLastChild(size_t i) const;
  // The full path of entry i: the root joined with the names down to it.
  std::string fullPath(size_t i) const;
  // The entry of an absolute path, when the tree holds it.
  std::optional<size_t> find(std::string_view path) const;

 private:
  struct Names;  // storage the entries' names point into

  std::string root_;
  std::vector<Entry> entries_;
  std::shared_ptr<const Names> names_;
};

}  // namespace os
