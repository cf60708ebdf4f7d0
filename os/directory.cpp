/*
 * Reads a directory's names with one stat each into a list that callers can sort regardless of
 * case and match against DOS-style masks. ReadDirectory fills in the kind and the executable flag,
 * and EntryMatchesMask depends on that flag, because a mask ending in .EXE selects by permission
 * bits and not by name alone. The functions share no state.
 */
#include "os/directory.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstring>

#include "os/mask.h"

namespace os {
namespace {

EntryKind KindOf(const struct stat& st) {
  if (S_ISREG(st.st_mode)) return EntryKind::File;
  if (S_ISDIR(st.st_mode)) return EntryKind::Directory;
  return EntryKind::Other;
}

// The mask without a final ".EXE" (any case), or nothing when it has none.
bool StripExeExtension(std::string_view mask, std::string_view& stem) {
  constexpr std::string_view kExe = ".exe";
  if (mask.size() < kExe.size()) return false;
  const std::string_view tail = mask.substr(mask.size() - kExe.size());
  for (size_t i = 0; i < kExe.size(); ++i)
    if (char(std::tolower(static_cast<unsigned char>(tail[i]))) != kExe[i]) return false;
  stem = mask.substr(0, mask.size() - kExe.size());
  return true;
}

}  // namespace

bool ReadDirectory(const std::string& directory, std::vector<DirectoryEntry>& entries) {
  entries.clear();
  DIR* dir = ::opendir(directory.empty() ? "." : directory.c_str());
  if (!dir) return false;
  const int dirFd = ::dirfd(dir);
  // readdir returns null both at the end and on an error, and only errno tells the two apart. It
  // is cleared before the first call and after each entry, since the fstatat in between may have
  // set it.
  errno = 0;
  while (const struct dirent* d = ::readdir(dir)) {
    const std::string_view name = d->d_name;
    if (name == "." || name == "..") continue;
    DirectoryEntry entry;
    entry.name = std::string(name);
    entry.hidden = name.front() == '.';
    struct stat st {};
    if (::fstatat(dirFd, d->d_name, &st, 0) == 0) {
      entry.kind = KindOf(st);
      entry.executable =
          entry.kind == EntryKind::File && (st.st_mode & (S_IXUSR | S_IXGRP | S_IXOTH));
    } else {
      entry.kind = EntryKind::Other;
    }
    entries.push_back(std::move(entry));
    errno = 0;
  }
  const int readError = errno;
  ::closedir(dir);
  // closedir may change errno, so the outcome of the read is put back for the caller. After a
  // failed read, entries still holds what came before the failure.
  errno = readError;
  return readError == 0;
}

bool IsDirectory(const std::string& path) {
  struct stat st {};
  return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

void SortByName(std::vector<DirectoryEntry>& entries) {
  std::vector<std::pair<std::u32string, DirectoryEntry>> keyed;
  keyed.reserve(entries.size());
  // Each name is folded once here, not at every comparison. The move is only a cast at this point,
  // so FoldCase still sees the full name.
  for (auto& e : entries) keyed.emplace_back(FoldCase(e.name), std::move(e));
  std::sort(keyed.begin(), keyed.end(), [](const auto& a, const auto& b) {
    if (a.first != b.first) return a.first < b.first;
    return a.second.name < b.second.name;
  });
  entries.clear();
  for (auto& k : keyed) entries.push_back(std::move(k.second));
}

bool EntryMatchesMask(const DirectoryEntry& entry, std::string_view mask) {
  std::string_view stem;
  // With "*.EXE" the stem is "*", so an executable named "ls" matches by the stem, while
  // "setup.exe" without an execute bit does not match at all.
  if (StripExeExtension(mask, stem))
    return entry.executable && (MatchesMask(entry.name, stem) || MatchesMask(entry.name, mask));
  return MatchesMask(entry.name, mask);
}

}  // namespace os
