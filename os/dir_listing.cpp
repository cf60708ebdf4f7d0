#include "os/dir_listing.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <memory>
#include <string_view>

#include "os/paths.h"

namespace os {

namespace {

// The raw records of one directory read, kept until they are counted.
constexpr size_t kReadBuffer = 256 * 1024;

// Reads every record of the directory into `chunks`; false, errno set, on
// a failed read.
bool ReadRecords(int fd, std::vector<std::vector<char>>& chunks, size_t& count) {
  const auto buffer = std::make_unique_for_overwrite<char[]>(kReadBuffer);
  for (;;) {
    const ssize_t n = ::getdents64(fd, buffer.get(), kReadBuffer);
    if (n == 0) return true;
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    for (ssize_t pos = 0; pos < n;) {
      pos += reinterpret_cast<const struct dirent64*>(buffer.get() + pos)->d_reclen;
      ++count;
    }
    chunks.emplace_back(buffer.get(), buffer.get() + n);
  }
}

}  // namespace

bool ListDirectory(const std::string& directory, std::vector<ListedEntry>& entries) {
  entries.clear();
  const int fd =
      ::open(directory.empty() ? "." : directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return false;
  // All of it first, so the entries are made in place, counted: a directory
  // of many thousand files never moves them while it grows.
  std::vector<std::vector<char>> chunks;
  size_t count = 0;
  const bool read = ReadRecords(fd, chunks, count);
  const int readError = errno;
  if (read) {
    entries.reserve(count);
    for (const std::vector<char>& chunk : chunks) {
      for (size_t pos = 0; pos < chunk.size();) {
        const auto* d = reinterpret_cast<const struct dirent64*>(chunk.data() + pos);
        pos += d->d_reclen;
        const std::string_view name = d->d_name;
        if (name == "." || name == "..") continue;
        bool isDirectory = d->d_type == DT_DIR, isRegular = d->d_type == DT_REG;
        if (d->d_type == DT_UNKNOWN || d->d_type == DT_LNK) {
          struct stat st {};
          if (::fstatat(fd, d->d_name, &st, 0) == 0) {
            isDirectory = S_ISDIR(st.st_mode);
            isRegular = S_ISREG(st.st_mode);
          }
        }
        entries.push_back({std::string(name), NameAndKindAttributes(name, isDirectory, isRegular)});
      }
    }
  }
  ::close(fd);
  errno = readError;
  return read;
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
