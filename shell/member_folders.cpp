/*
 * Turns the flat listing of an archive into a tree of folders that a directory list can browse.
 * The constructor splits each member's shown name, fills the maps of folders and members, and then
 * derives missing folder times. Afterwards source() answers the list from those maps, and
 * membersAt() leads from a path back to listing indexes.
 */
#include "shell/member_folders.h"

#include <cerrno>

#include "os/paths.h"

namespace shell {
namespace {

// The parts of a shown name between its "/", without empty and "." ones.
std::vector<std::string_view> Parts(std::string_view name) {
  // For "a//b/./c" the loop yields "a", "b" and "c"; the empty part and the "." are dropped. The
  // parts are views into `name`, which must outlive them.
  std::vector<std::string_view> parts;
  for (size_t at = 0; at <= name.size();) {
    const size_t end = std::min(name.find('/', at), name.size());
    const std::string_view part = name.substr(at, end - at);
    if (!part.empty() && part != ".") parts.push_back(part);
    at = end + 1;
  }
  return parts;
}

}  // namespace

MemberFolders::MemberFolders(std::string top, const ArchiveListing& listing)
    : top_(std::move(top)) {
  // Makes the top folder even for an empty listing, so that it reads as an empty folder instead of
  // failing with ENOENT.
  folders_[top_];
  for (size_t i = 0; i < listing.members.size(); ++i) {
    const ArchiveMember& member = listing.members[i];
    const std::vector<std::string_view> parts = Parts(member.shown);
    if (parts.empty()) continue;
    std::string folder = top_;
    // For "a/b/c" this makes "a" in the top folder and "b" in "a", leaving `folder` at "a/b" for
    // the file "c". Time 0 stands for "not known yet".
    for (size_t p = 0; p + 1 < parts.size(); ++p) {
      addFolder(folder, std::string(parts[p]), 0);
      folder = os::JoinPath(folder, parts[p]);
    }
    const std::string name(parts.back());
    if (member.folder) {
      addFolder(folder, name, member.modified);
      continue;
    }
    os::ListedEntry entry{
        .name = name, .detailsKnown = true, .size = member.size, .modified = member.modified};
    folders_[folder].push_back(std::move(entry));
    // A name stored twice gets two entries in the folder but one path here, with both indexes in
    // listing order.
    members_[os::JoinPath(folder, name)].push_back(i);
  }
  // Has to wait until the loop has placed every member, as a later one may be newer or bring a
  // folder's own time.
  newestIn(top_);
}

int64_t MemberFolders::newestIn(const std::string& folder) {
  int64_t newest = 0;
  for (os::ListedEntry& entry : folders_[folder]) {
    if (entry.isDirectory()) {
      const int64_t inside = newestIn(os::JoinPath(folder, entry.name));
      // A folder the archive holds no member for has the time of the
      // newest member in it.
      if (entry.modified == 0) entry.modified = inside;
    }
    newest = std::max(newest, entry.modified);
  }
  return newest;
}

void MemberFolders::addFolder(const std::string& parent, const std::string& name,
                              int64_t modified) {
  const std::string path = os::JoinPath(parent, name);
  std::vector<os::ListedEntry>& siblings = folders_[parent];
  // Stores an index, not a pointer, because the vector of siblings may reallocate. Entries are
  // only appended while the tree is built, so the index stays right.
  const auto [entry, made] = entryInParent_.try_emplace(path, siblings.size());
  if (made) {
    siblings.push_back({.name = name, .attributes = os::kDirectory, .detailsKnown = true});
    folders_[path];
  }
  // A folder's own member gives it its time.
  if (modified != 0) folders_[parent][entry->second].modified = modified;
}

// The functions capture `this`, so the source must not outlive this object. Details need no
// filling in because the entries are made with `detailsKnown` set.
toolkit::FolderSource MemberFolders::source() const {
  return {.list =
              [this](const std::string& folder, std::vector<os::ListedEntry>& entries) {
                const auto found = folders_.find(folder);
                if (found == folders_.end()) {
                  errno = ENOENT;
                  return false;
                }
                entries = found->second;
                return true;
              },
          .fillDetails = [](const std::string&, os::ListedEntry&) {},
          .isTop = [this](const std::string& folder) { return folder == top_; },
          .drives = false};
}

// An unknown path gives a static empty vector, so the reference is valid on a miss too.
const std::vector<size_t>& MemberFolders::membersAt(const std::string& path) const {
  static const std::vector<size_t> kNone;
  const auto found = members_.find(path);
  return found == members_.end() ? kNone : found->second;
}

}  // namespace shell
