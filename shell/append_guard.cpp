#include "shell/append_guard.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "os/files.h"

namespace shell {
namespace {

// Kept whatever the archive: what a tar's end blocks and record padding,
// or an appender of another kind, may write over.
constexpr uint64_t kLeastEnd = 64 * 1024;
// A zip's end record is 22 bytes and its comment at most 65535.
constexpr uint64_t kZipEndSearch = 22 + 65535 + 20;

uint64_t Little(const unsigned char* at, int bytes) {
  uint64_t value = 0;
  for (int i = bytes; i-- > 0;) value = value << 8 | at[i];
  return value;
}

bool ReadAt(int fd, unsigned char* into, uint64_t count, uint64_t offset) {
  return os::ReadFully(fd, {into, size_t(count)}, off_t(offset)) == long(count);
}

}  // namespace

std::optional<uint64_t> ZipBytesAfterMembers(const std::vector<unsigned char>& tail,
                                             uint64_t fileSize) {
  const uint64_t tailStart = fileSize - tail.size();
  for (size_t at = tail.size() >= 22 ? tail.size() - 22 + 1 : 0; at-- > 0;) {
    // The record's comment runs to the file's end: a mark inside a comment
    // is none.
    if (std::memcmp(tail.data() + at, "PK\x05\x06", 4) != 0 ||
        at + 22 + Little(tail.data() + at + 20, 2) != tail.size())
      continue;
    uint64_t directory = Little(tail.data() + at + 16, 4);
    // zip64: the locator stands just before the end record and names the
    // zip64 end record, whose directory offset is eight bytes.
    if (directory == 0xFFFFFFFF && at >= 20 &&
        std::memcmp(tail.data() + at - 20, "PK\x06\x07", 4) == 0) {
      const uint64_t record = Little(tail.data() + at - 20 + 8, 8);
      if (record < tailStart || record + 56 > fileSize) return std::nullopt;
      const unsigned char* r = tail.data() + (record - tailStart);
      if (std::memcmp(r, "PK\x06\x06", 4) != 0) return std::nullopt;
      directory = Little(r + 48, 8);
    }
    if (directory >= fileSize) return std::nullopt;
    return fileSize - directory;
  }
  return std::nullopt;
}

std::optional<AppendGuard> AppendGuard::Take(const std::string& path) {
  AppendGuard guard;
  guard.path_ = path;
  struct stat st {};
  if (::stat(guard.path_.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return std::nullopt;
  const os::FileHandle file(
      ::open(guard.path_.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
  if (!file || ::fstat(file.fd(), &st) != 0) return std::nullopt;
  guard.device_ = st.st_dev;
  guard.inode_ = st.st_ino;
  guard.size_ = uint64_t(st.st_size);
  // The zip's end records first, to learn how far back its directory starts.
  std::vector<unsigned char> tail(size_t(std::min(guard.size_, kZipEndSearch)));
  if (!ReadAt(file.fd(), tail.data(), tail.size(), guard.size_ - tail.size())) return std::nullopt;
  const uint64_t keep = std::min(
      guard.size_, std::max(kLeastEnd, ZipBytesAfterMembers(tail, guard.size_).value_or(0)));
  guard.end_.resize(size_t(keep));
  if (!ReadAt(file.fd(), guard.end_.data(), keep, guard.size_ - keep)) return std::nullopt;
  return guard;
}

AppendGuard::PutBack AppendGuard::putBack() const {
  const os::FileHandle file(::open(path_.c_str(), O_RDWR | O_NOFOLLOW | O_CLOEXEC));
  struct stat st {};
  if (!file || ::fstat(file.fd(), &st) != 0 || st.st_dev != device_ || st.st_ino != inode_)
    return PutBack::kReplaced;
  const uint64_t start = size_ - end_.size();
  if (uint64_t(st.st_size) == size_) {
    std::vector<unsigned char> now(end_.size());
    if (ReadAt(file.fd(), now.data(), now.size(), start) && now == end_) return PutBack::kAsItWas;
  }
  // Shortened first: what the run added frees the room the end needs.
  if (::ftruncate(file.fd(), off_t(size_)) != 0 || !os::WriteFully(file.fd(), end_, off_t(start)) ||
      ::fsync(file.fd()) != 0)
    return PutBack::kFailed;
  return PutBack::kPutBack;
}

}  // namespace shell
