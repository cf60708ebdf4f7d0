#pragma once

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "os/dir_listing.h"
#include "shell/archive_contents.h"
#include "toolkit/dir_list.h"

namespace shell {

// The members of an archive as a tree of folders for a DirList: the
// archive's path is the top folder, each member stands in the folder its
// name gives, under its shown name, and the folders that names pass
// through are there though the archive holds no member for them.
class MemberFolders {
 public:
  MemberFolders(std::string top, const ArchiveListing& listing);

  toolkit::FolderSource source() const;
  const std::string& top() const { return top_; }
  // The members (indexes into the listing) that a file entry's full path
  // stands for: one name may be stored more than once.
  const std::vector<size_t>& membersAt(const std::string& path) const;

 private:
  // Gives each folder without a time of its own that of its newest member;
  // returns the newest time in the folder.
  int64_t newestIn(const std::string& folder);
  // The folder's own entry in its parent, made once.
  void addFolder(const std::string& parent, const std::string& name, int64_t modified);

  std::string top_;
  std::unordered_map<std::string, std::vector<os::ListedEntry>> folders_;
  std::unordered_map<std::string, std::vector<size_t>> members_;
  // Where each folder stands among its parent's entries.
  std::unordered_map<std::string, size_t> entryInParent_;
};

}  // namespace shell
