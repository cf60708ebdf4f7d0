#include "os/file_map.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <mutex>
#include <utility>

#include "os/memory.h"

namespace os {
namespace {

uint64_t PageSize() {
  static const uint64_t size = uint64_t(::sysconf(_SC_PAGESIZE));
  return size;
}

// A mapped file that another program shortens leaves pages that raise
// SIGBUS when touched. Inside a mapping of ours such a page is replaced by
// one of zeros, so the text reads as ending in NUL bytes instead of ending
// this program with the terminal still in raw mode. The mappings are kept
// in plain atomics for the handler to read.
struct MappedRange {
  std::atomic<uintptr_t> begin{0}, end{0};
};
constexpr size_t kMaxGuardedMaps = 64;
std::array<MappedRange, kMaxGuardedMaps> guarded;
std::mutex guardedMutex;  // for changes to the list; the handler only reads
struct sigaction previousBusAction {};
uintptr_t pageSizeForHandler = 0;

void OnBusError(int sig, siginfo_t* info, void* context) {
  const auto address = reinterpret_cast<uintptr_t>(info->si_addr);
  for (const MappedRange& range : guarded) {
    if (address < range.begin.load() || address >= range.end.load()) continue;
    void* page = reinterpret_cast<void*>(address & ~(pageSizeForHandler - 1));
    if (::mmap(page, pageSizeForHandler, PROT_READ, MAP_PRIVATE | MAP_ANONYMOUS | MAP_FIXED, -1,
               0) != MAP_FAILED)
      return;  // the read is tried again and finds zeros
  }
  // Not one of ours: whatever was there before deals with it.
  if (previousBusAction.sa_flags & SA_SIGINFO) {
    previousBusAction.sa_sigaction(sig, info, context);
  } else if (previousBusAction.sa_handler != SIG_DFL && previousBusAction.sa_handler != SIG_IGN) {
    previousBusAction.sa_handler(sig);
  } else {
    ::signal(SIGBUS, SIG_DFL);  // the fault comes again and ends the program
  }
}

void Guard(const char* data, uint64_t size) {
  std::lock_guard lock(guardedMutex);
  static const bool installed = [] {
    pageSizeForHandler = uintptr_t(PageSize());
    struct sigaction ours {};
    ours.sa_sigaction = OnBusError;
    ours.sa_flags = SA_SIGINFO | SA_RESTART;
    sigemptyset(&ours.sa_mask);
    return ::sigaction(SIGBUS, &ours, &previousBusAction) == 0;
  }();
  if (!installed) return;
  for (MappedRange& range : guarded) {
    if (range.begin.load() != 0) continue;
    range.end = reinterpret_cast<uintptr_t>(data) + size;
    range.begin = reinterpret_cast<uintptr_t>(data);
    return;
  }
}

void Unguard(const char* data) {
  std::lock_guard lock(guardedMutex);
  for (MappedRange& range : guarded) {
    if (range.begin.load() != reinterpret_cast<uintptr_t>(data)) continue;
    range.begin = 0;
    range.end = 0;
  }
}

}  // namespace

// A vector's bytes stay where they are when it is moved, so data_ may
// point into read_ across a move.
FileMap::FileMap(FileMap&& other) noexcept
    : fd_(std::exchange(other.fd_, -1)),
      data_(std::exchange(other.data_, nullptr)),
      read_(std::move(other.read_)),
      cut_(std::exchange(other.cut_, false)),
      keptResident_(std::exchange(other.keptResident_, false)),
      size_(std::exchange(other.size_, 0)),
      stamp_(std::exchange(other.stamp_, {})) {}

FileMap& FileMap::operator=(FileMap&& other) noexcept {
  if (this != &other) {
    close();
    fd_ = std::exchange(other.fd_, -1);
    data_ = std::exchange(other.data_, nullptr);
    read_ = std::move(other.read_);
    cut_ = std::exchange(other.cut_, false);
    keptResident_ = std::exchange(other.keptResident_, false);
    size_ = std::exchange(other.size_, 0);
    stamp_ = std::exchange(other.stamp_, {});
  }
  return *this;
}

FileMap::~FileMap() {
  close();
}

int FileMap::readWhole(int fd, uint64_t readLimit) {
  // One byte past the limit tells whether there was more.
  std::vector<char> bytes(size_t(std::min<uint64_t>(readLimit + 1, 1 << 16)));
  size_t done = 0;
  for (;;) {
    if (done == bytes.size()) {
      if (done > readLimit) break;
      bytes.resize(size_t(std::min<uint64_t>(readLimit + 1, uint64_t(done) * 2)));
    }
    const ssize_t n = ::read(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    // A file that would make the read wait has given what it has.
    if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) break;
    if (n < 0) return errno;
    if (n == 0) break;
    done += size_t(n);
  }
  cut_ = done > readLimit;
  bytes.resize(std::min<size_t>(done, size_t(readLimit)));
  read_ = std::move(bytes);
  return 0;
}

int FileMap::open(const std::string& path, uint64_t readLimit) {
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
  FileMap read;
  if (error == 0 && st.st_size == 0) error = read.readWhole(fd, readLimit);
  if (error != 0) {
    ::close(fd);
    return error;
  }
  close();
  fd_ = fd;
  if (data) {
    data_ = static_cast<const char*>(data);
    size_ = uint64_t(st.st_size);
    Guard(data_, size_);
  } else {
    read_ = std::move(read.read_);
    cut_ = read.cut_;
    data_ = read_.empty() ? nullptr : read_.data();  // an empty read_ marks a mapping
    size_ = read_.size();
  }
  stamp_ = StampOf(st);
  const std::optional<uint64_t> available = CurrentMemoryFigures().systemAvailable;
  keptResident_ = available && size_ <= *available / 2;
  // A file too large to keep is read in scans from start to end: the
  // system may read ahead and drop what lies behind. (Given for the whole
  // mapping at once: advice on a part splits the mapping, which stalls
  // every thread that reads the file meanwhile.)
  if (data && !keptResident_) ::madvise(data, size_t(size_), MADV_SEQUENTIAL);
  return 0;
}

std::string FileMap::WhyNotOpened(const std::string& path, int error) {
  struct stat st;
  const bool found = ::stat(path.c_str(), &st) == 0;
  if (error == EACCES && found && !S_ISREG(st.st_mode) && !S_ISDIR(st.st_mode))
    return "not a regular file";
  switch (error) {
    case ENOENT:
      return "no such file";
    case EACCES:
    case EPERM:
      return "no permission to read it";
    case EISDIR:
      return "a directory";
    default:
      return std::strerror(error);
  }
}

bool FileMap::GoneFrom(const std::string& path) {
  struct stat st;
  return ::stat(path.c_str(), &st) != 0 && (errno == ENOENT || errno == ENOTDIR);
}

FileMap::Stamp FileMap::StampOf(const struct ::stat& st) {
  return {uint64_t(st.st_dev), uint64_t(st.st_ino), uint64_t(st.st_size),
          uint64_t(st.st_mtim.tv_sec) * 1000000000u + uint64_t(st.st_mtim.tv_nsec)};
}

bool FileMap::changedSince(const std::string& path) const {
  if (fd_ < 0) return false;
  struct stat st;
  if (::fstat(fd_, &st) == 0 && StampOf(st) != stamp_) return true;
  return ::stat(path.c_str(), &st) == 0 && StampOf(st) != stamp_;
}

void FileMap::close() {
  if (data_ && read_.empty()) {
    Unguard(data_);
    ::munmap(const_cast<char*>(data_), size_t(size_));
  }
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
  data_ = nullptr;
  read_.clear();
  cut_ = false;
  size_ = 0;
  stamp_ = {};
}

size_t FileMap::peek(uint64_t offset, std::span<char> out) const {
  if (!read_.empty()) {
    const size_t n = offset < size_ ? size_t(std::min<uint64_t>(out.size(), size_ - offset)) : 0;
    std::memcpy(out.data(), read_.data() + offset, n);
    return n;
  }
  size_t done = 0;
  while (fd_ >= 0 && done < out.size()) {
    const ssize_t n = ::pread(fd_, out.data() + done, out.size() - done, off_t(offset + done));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    done += size_t(n);
  }
  return done;
}

void FileMap::doneWith(uint64_t offset, uint64_t length) const {
  if (!data_ || !read_.empty() || keptResident_ || offset >= size_) return;
  const uint64_t page = PageSize();
  const uint64_t start = (offset + page - 1) / page * page;
  uint64_t end = std::min(size_, offset + length);
  end = end == size_ ? (end + page - 1) / page * page : end / page * page;
  if (end <= start) return;
  ::madvise(const_cast<char*>(data_ + start), size_t(end - start), MADV_DONTNEED);
}

}  // namespace os
