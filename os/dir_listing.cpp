/*
 * Lists a directory in two stages: ListDirectory gathers names and kinds, with a stat only for
 * links and unknown types, and FillDetails later adds size, time and the read-only bit to a single
 * entry.
 */
#include "os/dir_listing.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>

#include <cerrno>

#include "os/paths.h"

namespace os {

bool ListDirectory(const std::string& directory, std::vector<ListedEntry>& entries) {
  entries.clear();
  DIR* dir = ::opendir(directory.empty() ? "." : directory.c_str());
  if (!dir) return false;
  const int dirFd = ::dirfd(dir);
  errno = 0;
  while (const struct dirent* d = ::readdir(dir)) {
    const std::string_view name = d->d_name;
    if (name == "." || name == "..") continue;
    bool isDirectory = d->d_type == DT_DIR, isRegular = d->d_type == DT_REG;
    if (d->d_type == DT_UNKNOWN || d->d_type == DT_LNK) {
      struct stat st {};
      // A dangling link fails here, stays neither kind and so counts as system.
      if (::fstatat(dirFd, d->d_name, &st, 0) == 0) {
        isDirectory = S_ISDIR(st.st_mode);
        isRegular = S_ISREG(st.st_mode);
      }
    }
    entries.push_back({std::string(name), NameAndKindAttributes(name, isDirectory, isRegular)});
    // readdir returns null both at the end and on an error, and only errno tells them apart, so
    // what this round left in it must go.
    errno = 0;
  }
  // Kept because closedir may change errno.
  const int readError = errno;
  ::closedir(dir);
  errno = readError;
  return readError == 0;
}

void FillDetails(const std::string& directory, ListedEntry& entry) {
  if (entry.detailsKnown) return;
  // Set before the stat, so an entry that fails it is not tried again.
  entry.detailsKnown = true;
  struct stat st {};
  if (::stat(JoinPath(directory, entry.name).c_str(), &st) != 0) return;
  entry.attributes = AttributesOf(entry.name, st.st_mode);
  entry.size = uint64_t(st.st_size);
  entry.modified = int64_t(st.st_mtime);
}

}  // namespace os
