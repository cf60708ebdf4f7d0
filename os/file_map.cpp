#include "os/file_map.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <utility>

namespace os {
namespace {

uint64_t PageSize() {
  static const uint64_t size = uint64_t(::sysconf(_SC_PAGESIZE));
  return size;
}

}  // namespace

FileMap::FileMap(FileMap&& other) noexcept
    : fd_(std::exchange(other.fd_, -1)),
      data_(std::exchange(other.data_, nullptr)),
      size_(std::exchange(other.size_, 0)) {}

FileMap& FileMap::operator=(FileMap&& other) noexcept {
  if (this != &other) {
    close();
    fd_ = std::exchange(other.fd_, -1);
    data_ = std::exchange(other.data_, nullptr);
    size_ = std::exchange(other.size_, 0);
  }
  return *this;
}

FileMap::~FileMap() {
  close();
}

int FileMap::open(const std::string& path) {
  // O_NONBLOCK: a FIFO must not make the open wait for a writer.
  const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) return errno;
  struct stat st;
  int error = ::fstat(fd, &st) != 0  ? errno
              : S_ISDIR(st.st_mode)  ? EISDIR
              : !S_ISREG(st.st_mode) ? EACCES
                                     : 0;
  void* data = nullptr;
  if (error == 0 && st.st_size > 0) {
    data = ::mmap(nullptr, size_t(st.st_size), PROT_READ, MAP_PRIVATE, fd, 0);
    if (data == MAP_FAILED) error = errno;
  }
  if (error != 0) {
    ::close(fd);
    return error;
  }
  close();
  fd_ = fd;
  data_ = static_cast<const char*>(data);
  size_ = uint64_t(st.st_size);
  return 0;
}

void FileMap::close() {
  if (data_) ::munmap(const_cast<char*>(data_), size_t(size_));
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
  data_ = nullptr;
  size_ = 0;
}

size_t FileMap::peek(uint64_t offset, std::span<char> out) const {
  size_t done = 0;
  while (fd_ >= 0 && done < out.size()) {
    const ssize_t n = ::pread(fd_, out.data() + done, out.size() - done, off_t(offset + done));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    done += size_t(n);
  }
  return done;
}

void FileMap::adviseSequential(uint64_t offset, uint64_t length) const {
  if (!data_ || offset >= size_) return;
  const uint64_t start = offset / PageSize() * PageSize();
  const uint64_t end = std::min(size_, offset + length);
  ::madvise(const_cast<char*>(data_ + start), size_t(end - start), MADV_SEQUENTIAL);
}

void FileMap::release(uint64_t offset, uint64_t length) const {
  if (!data_ || offset >= size_) return;
  const uint64_t page = PageSize();
  const uint64_t start = (offset + page - 1) / page * page;
  uint64_t end = std::min(size_, offset + length);
  end = end == size_ ? (end + page - 1) / page * page : end / page * page;
  if (end <= start) return;
  ::madvise(const_cast<char*>(data_ + start), size_t(end - start), MADV_DONTNEED);
}

}  // namespace os
