#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace os {

class DirectoryTreeReading;

// Every directory below a root that lies on the root's own mount, read at
// once or (DirectoryTreeReading) as far as read so far. Entry 0 is the root; the others follow
// depth first, each parent's subdirectories in the order the disk lists them. Hidden directories (a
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
    uint32_t id = 0;        // the directory's own number, the same in every tree of one reading
  };

  DirectoryTree() = default;

  // Reads the tree below root (an absolute path) with threads of its own;
  // an unreadable root gives an empty tree. `threads` 0 picks as many as
  // help a disk whose folders are not in memory yet.
  static DirectoryTree Read(const std::string& root, unsigned threads = 0);

  bool empty() const { return entries_.empty(); }
  size_t size() const { return entries_.size(); }
  const Entry& operator[](size_t i) const { return entries_[i]; }
  const std::string& root() const { return root_; }

  // Whether entry i is a directory that could not be read (no permission),
  // shown without what it holds.
  bool unreadable(size_t i) const { return unreadable_[i]; }
  // Whether entry i is the last subdirectory of its parent.
  bool isLastChild(size_t i) const;
  // The full path of entry i: the root joined with the names down to it.
  std::string fullPath(size_t i) const;
  // The entry of an absolute path, when the tree holds it.
  std::optional<size_t> find(std::string_view path) const;
  // The entry of a directory by its id, when the tree holds it.
  std::optional<size_t> indexOfId(uint32_t id) const;

 private:
  friend class DirectoryTreeReading;
  struct Names;  // storage the entries' names point into

  std::string root_;
  std::vector<Entry> entries_;
  std::vector<bool> unreadable_;
  std::shared_ptr<const Names> names_;
  std::vector<uint32_t> indexOfId_;  // by id: the entry's index + 1, 0 for none
};

// A tree read by threads of its own while its owner goes on: it returns at
// once. The directories on the way from the root to `first`, and up to a
// thousand below `first`, are read first, then the rest; tree() gives at
// any time the tree as far as it is read: every directory found so far in
// its final place, those not yet read without their subdirectories. Each
// directory is opened relative to its parent, so a tree of any depth is
// read whole. Dropping the reading stops the threads, which look at that
// between two reads of a directory's records whatever its size, and waits
// for them.
class DirectoryTreeReading {
 public:
  DirectoryTreeReading(const std::string& root, std::string_view first, unsigned threads = 0);
  ~DirectoryTreeReading();
  DirectoryTreeReading(const DirectoryTreeReading&) = delete;
  DirectoryTreeReading& operator=(const DirectoryTreeReading&) = delete;

  bool done() const;
  // Waits until the whole tree is read; or at most `ms`, returning done().
  void wait();
  bool waitFor(int ms);
  // Waits at most `ms` until the way to `first` and what lies near it is
  // read; true once it is.
  bool waitForFirst(int ms);
  // Whether more has been read since the last tree().
  bool changed() const;
  DirectoryTree tree();

 private:
  struct State;
  std::unique_ptr<State> state_;
};

}  // namespace os
