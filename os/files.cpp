#include "os/files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <tuple>

namespace os {
namespace {

bool StatName(std::string_view name, struct stat& st) {
  if (name.empty() || name.find('\0') != std::string_view::npos) return false;
  return ::stat(std::string(name).c_str(), &st) == 0;
}

// Checks what the DOS attributes would have refused: anything but a regular
// file, and a file without the owner write bit (root ignores that bit, DOS
// did not).
int RefusalFor(const struct stat& st) {
  if (S_ISDIR(st.st_mode)) return EISDIR;
  if (!S_ISREG(st.st_mode)) return EACCES;
  if ((st.st_mode & S_IWUSR) == 0) return EACCES;
  return 0;
}

std::string TempName(const std::string& dir, const std::string& base) {
  static std::atomic<unsigned> counter{0};
  char suffix[40];
  std::snprintf(suffix, sizeof suffix, ".%ld.%u.%lx", long(::getpid()), counter++,
                (unsigned long)std::time(nullptr));
  // Hidden (leading dot) so no file list shows it, and short enough for
  // any name the target itself may have.
  return dir + "/." + base.substr(0, 180) + suffix;
}

// The name of an open file's descriptor in /proc, which stands for the file
// itself, a nameless one too.
std::string ProcLink(int fd) {
  return "/proc/self/fd/" + std::to_string(fd);
}

// A nameless file is given a name through its link in /proc, so it is
// made only where that can be done.
bool CanLinkNamelessFiles() {
  return ::access("/proc/self/fd", X_OK) == 0;
}

// Gives a nameless file (O_TMPFILE) a temporary name beside the target.
bool LinkNameless(int fd, const std::string& dir, const std::string& base, std::string& name) {
  const std::string link = ProcLink(fd);
  for (int attempt = 0; attempt < 100; ++attempt) {
    name = TempName(dir, base);
    if (::linkat(AT_FDCWD, link.c_str(), AT_FDCWD, name.c_str(), AT_SYMLINK_FOLLOW) == 0)
      return true;
    if (errno != EEXIST) break;
  }
  name.clear();
  return false;
}

void SyncDirectory(const std::string& dir) {
  int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  (void)::fsync(fd);  // best effort: the rename is done either way
  ::close(fd);
}

}  // namespace

bool FileExists(std::string_view name) {
  struct stat st;
  return StatName(name, st) && !S_ISDIR(st.st_mode);
}

bool IsExecutableFile(std::string_view name) {
  struct stat st;
  return StatName(name, st) && S_ISREG(st.st_mode) &&
         ::access(std::string(name).c_str(), X_OK) == 0;
}

FileHandle& FileHandle::operator=(FileHandle&& other) noexcept {
  if (this != &other) {
    if (fd_ >= 0) ::close(fd_);
    fd_ = other.fd_;
    other.fd_ = -1;
  }
  return *this;
}

FileHandle::~FileHandle() {
  if (fd_ >= 0) ::close(fd_);
}

bool FileHandle::close() {
  if (fd_ < 0) return true;
  int fd = fd_;
  fd_ = -1;
  // The descriptor is gone after any close on Linux, EINTR included.
  return ::close(fd) == 0 || errno == EINTR;
}

FileHandle OpenReadWrite(const std::string& path) {
  struct stat st;
  if (!StatName(path, st)) return {};
  if (int refusal = RefusalFor(st)) {
    errno = refusal;
    return {};
  }
  // O_NONBLOCK: should the name have become a FIFO since the check above,
  // the open must not wait for a writer.
  FileHandle file(::open(path.c_str(), O_RDWR | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
  if (!file) return {};
  int refusal = ::fstat(file.fd(), &st) != 0 ? errno : RefusalFor(st);
  if (refusal) {
    file.close();
    errno = refusal;
    return {};
  }
  int flags = ::fcntl(file.fd(), F_GETFL);
  if (flags >= 0) (void)::fcntl(file.fd(), F_SETFL, flags & ~O_NONBLOCK);
  return file;
}

long ReadFully(int fd, std::span<uint8_t> buffer, off_t offset) {
  size_t done = 0;
  while (done < buffer.size()) {
    ssize_t n = ::pread(fd, buffer.data() + done, buffer.size() - done, offset + off_t(done));
    if (n < 0) {
      if (errno == EINTR) continue;
      return -1;
    }
    if (n == 0) break;
    done += size_t(n);
  }
  return long(done);
}

bool WriteFully(int fd, std::span<const uint8_t> bytes, off_t offset) {
  size_t done = 0;
  while (done < bytes.size()) {
    const uint8_t* from = bytes.data() + done;
    const size_t count = bytes.size() - done;
    const ssize_t n = offset == kAtPosition ? ::write(fd, from, count)
                                            : ::pwrite(fd, from, count, offset + off_t(done));
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    if (n == 0) {
      errno = ENOSPC;
      return false;
    }
    done += size_t(n);
  }
  return true;
}

bool WriteFully(int fd, std::string_view text, off_t offset) {
  return WriteFully(fd, std::span(reinterpret_cast<const uint8_t*>(text.data()), text.size()),
                    offset);
}

bool ReadToEnd(int fd, off_t offset, std::vector<uint8_t>& out) {
  uint8_t chunk[8192];
  for (;;) {
    long n = ReadFully(fd, chunk, offset);
    if (n < 0) return false;
    out.insert(out.end(), chunk, chunk + n);
    if (size_t(n) < sizeof chunk) return true;
    offset += n;
  }
}

std::string ResolveSymlinks(const std::string& path) {
  std::string current = path;
  // The kernel's own limit on links in a row; a loop beyond it names
  // nothing useful, and the save then fails on the link itself.
  for (int hop = 0; hop < 40; ++hop) {
    struct stat st;
    if (::lstat(current.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return current;
    std::vector<char> buffer(PATH_MAX + 1);
    ssize_t n = ::readlink(current.c_str(), buffer.data(), buffer.size());
    if (n <= 0 || size_t(n) >= buffer.size()) return current;
    std::string link(buffer.data(), size_t(n));
    if (link[0] != '/') {
      size_t slash = current.rfind('/');
      if (slash != std::string::npos) link = current.substr(0, slash + 1) + link;
    }
    current = link;
  }
  return current;
}

FileOwnership NewFileOwnership(mode_t mode) {
  const mode_t mask = ::umask(0);  // the only way to read it
  ::umask(mask);
  return {mode_t(mode & ~mask), uid_t(-1), gid_t(-1)};
}

bool GetOwnership(const FileHandle& file, FileOwnership& out) {
  struct stat st;
  if (::fstat(file.fd(), &st) != 0) return false;
  out = {st.st_mode, st.st_uid, st.st_gid};
  return true;
}

NewFileBeside::NewFileBeside(const std::string& target) : target_(target) {
  const size_t slash = target.rfind('/');
  directory_ = slash == std::string::npos ? "." : slash == 0 ? "/" : target.substr(0, slash);
  base_ = slash == std::string::npos ? target : target.substr(slash + 1);
  if (CanLinkNamelessFiles()) {
    file_ = FileHandle(::open(directory_.c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0600));
    if (file_ || (errno != EOPNOTSUPP && errno != EISDIR && errno != EINVAL)) return;
  }
  // The file system has no nameless files.
  for (int attempt = 0; attempt < 100; ++attempt) {
    const std::string name = TempName(directory_, base_);
    const SignalsBlocked quiet;  // it is watched from the moment it exists
    file_ =
        FileHandle(::open(name.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOCTTY | O_CLOEXEC, 0600));
    if (file_) {
      name_ = name;
      removedOnSignal_ = std::make_unique<RemovedOnFatalSignal>(name_);
      return;
    }
    if (errno != EEXIST) return;
  }
}

NewFileBeside::~NewFileBeside() {
  const int savedErrno = errno;
  removeName();
  errno = savedErrno;
}

void NewFileBeside::removeName() {
  const SignalsBlocked quiet;
  if (!name_.empty()) ::unlink(name_.c_str());
  name_.clear();
  removedOnSignal_.reset();
}

std::string NewFileBeside::path() const {
  return name_.empty() ? ProcLink(file_.fd()) : name_;
}

bool NewFileBeside::putInPlace(const FileOwnership& owner) {
  if (owner.uid != uid_t(-1) || owner.gid != gid_t(-1)) {
    // Only root may give a file away; anyone else keeps the file as theirs.
    std::ignore = ::fchown(file_.fd(), owner.uid, owner.gid);
  }
  // After fchown, which clears set-id bits.
  if (::fchmod(file_.fd(), owner.mode & 07777) != 0 || ::fsync(file_.fd()) != 0) return false;
  {
    // A nameless file is named only for the moment until the rename.
    const SignalsBlocked quiet;
    if (name_.empty() && !LinkNameless(file_.fd(), directory_, base_, name_)) return false;
    if (!file_.close() || ::rename(name_.c_str(), target_.c_str()) != 0) {
      const int error = errno;
      removeName();
      errno = error;
      return false;
    }
    name_.clear();
    removedOnSignal_.reset();
  }
  SyncDirectory(directory_);
  return true;
}

ReplaceStatus ReplaceFile(const std::string& target, std::span<const uint8_t> bytes,
                          const FileOwnership& owner) {
  NewFileBeside file(target);
  if (!file) return ReplaceStatus::kCreateFailed;
  if (!WriteFully(file.fd(), bytes, 0) || !file.putInPlace(owner))
    return ReplaceStatus::kWriteFailed;
  return ReplaceStatus::kOk;
}

std::string CurrentDirectory() {
  char* cwd = ::getcwd(nullptr, 0);
  if (!cwd) return {};
  std::string result(cwd);
  std::free(cwd);
  return result;
}

}  // namespace os
