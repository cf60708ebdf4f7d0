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

struct Outcome {
  ReplaceStatus status;
  int error;
};

Outcome Ok() {
  return {ReplaceStatus::kOk, 0};
}
Outcome Failed(ReplaceStatus status) {
  return {status, errno};
}

// Contents, owner and mode of the new file, then flushed: only a complete
// file may ever take the target's name.
bool FillNewFile(int fd, std::span<const uint8_t> bytes, const FileOwnership& owner) {
  if (!WriteFully(fd, bytes, 0)) return false;
  if (owner.uid != uid_t(-1) || owner.gid != gid_t(-1)) {
    // Only root may give a file away; anyone else keeps the file as theirs.
    (void)::fchown(fd, owner.uid, owner.gid);
  }
  // After fchown, which clears set-id bits.
  if (::fchmod(fd, owner.mode & 07777) != 0) return false;
  return ::fsync(fd) == 0;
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

// Gives a nameless file (O_TMPFILE) a temporary name beside the target.
bool LinkAnonymous(int fd, const std::string& dir, const std::string& base, std::string& name) {
  char procPath[64];
  std::snprintf(procPath, sizeof procPath, "/proc/self/fd/%d", fd);
  for (int attempt = 0; attempt < 100; ++attempt) {
    name = TempName(dir, base);
    if (::linkat(AT_FDCWD, procPath, AT_FDCWD, name.c_str(), AT_SYMLINK_FOLLOW) == 0) return true;
    if (errno == EEXIST) continue;
    // Without /proc, a privileged process can still link the descriptor.
    if (::linkat(fd, "", AT_FDCWD, name.c_str(), AT_EMPTY_PATH) == 0) return true;
    if (errno != EEXIST) return false;
  }
  return false;
}

void SyncDirectory(const std::string& dir) {
  int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  (void)::fsync(fd);  // best effort: the rename is done either way
  ::close(fd);
}

// Puts the named temporary file in place; removes it if that fails.
Outcome Commit(FileHandle& file, const std::string& temp, const std::string& target,
               const std::string& dir) {
  if (!file.close() || ::rename(temp.c_str(), target.c_str()) != 0) {
    Outcome o = Failed(ReplaceStatus::kWriteFailed);
    ::unlink(temp.c_str());
    return o;
  }
  SyncDirectory(dir);
  return Ok();
}

Outcome Replace(const std::string& target, std::span<const uint8_t> bytes,
                const FileOwnership& owner) {
  size_t slash = target.rfind('/');
  std::string dir = slash == std::string::npos ? "." : slash == 0 ? "/" : target.substr(0, slash);
  std::string base = slash == std::string::npos ? target : target.substr(slash + 1);

  // First choice: a file without a name until it is complete.
  FileHandle anonymous(::open(dir.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0600));
  if (anonymous) {
    if (!FillNewFile(anonymous.fd(), bytes, owner)) return Failed(ReplaceStatus::kWriteFailed);
    std::string temp;
    if (LinkAnonymous(anonymous.fd(), dir, base, temp)) return Commit(anonymous, temp, target, dir);
    // Cannot be linked here: write it again as a named temporary file.
  }

  for (int attempt = 0; attempt < 100; ++attempt) {
    std::string temp = TempName(dir, base);
    FileHandle file(::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600));
    if (!file) {
      if (errno == EEXIST) continue;
      return Failed(ReplaceStatus::kCreateFailed);
    }
    if (!FillNewFile(file.fd(), bytes, owner)) {
      Outcome o = Failed(ReplaceStatus::kWriteFailed);
      ::unlink(temp.c_str());
      return o;
    }
    return Commit(file, temp, target, dir);
  }
  errno = EEXIST;
  return Failed(ReplaceStatus::kCreateFailed);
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
    ssize_t n = ::pwrite(fd, bytes.data() + done, bytes.size() - done, offset + off_t(done));
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    if (n == 0) {
      errno = ENOSPC;  // a write that makes no progress is a full disk
      return false;
    }
    done += size_t(n);
  }
  return true;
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

FileOwnership NewFileOwnership() {
  mode_t mask = ::umask(0);  // the only way to read it
  ::umask(mask);
  return {mode_t(0666 & ~mask), uid_t(-1), gid_t(-1)};
}

bool GetOwnership(const FileHandle& file, FileOwnership& out) {
  struct stat st;
  if (::fstat(file.fd(), &st) != 0) return false;
  out = {st.st_mode, st.st_uid, st.st_gid};
  return true;
}

ReplaceStatus ReplaceFile(const std::string& target, std::span<const uint8_t> bytes,
                          const FileOwnership& owner) {
  Outcome o = Replace(target, bytes, owner);
  errno = o.error;
  return o.status;
}

std::string CurrentDirectory() {
  char* cwd = ::getcwd(nullptr, 0);
  if (!cwd) return {};
  std::string result(cwd);
  std::free(cwd);
  return result;
}

}  // namespace os
