#include "dialogs/file_helpers.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <string>
#include <vector>

#include "dialogs/boxes.h"
#include "dialogs/prompts.h"
#include "os/files.h"

namespace dialogs {
namespace {

constexpr std::string_view kFileErrorTitle = " FILE ERROR ";
constexpr size_t kCopyBlock = 10000;

bool WriteAll(int fd, const char* data, size_t size) {
  while (size > 0) {
    const ssize_t n = ::write(fd, data, size);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;  // a short write is followed by the reason, disk full
    data += n;
    size -= size_t(n);
  }
  return true;
}

bool CopyContents(int from, int to) {
  std::vector<char> buffer(kCopyBlock);
  for (;;) {
    const ssize_t n = ::read(from, buffer.data(), buffer.size());
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return false;
    if (n == 0) return true;
    if (!WriteAll(to, buffer.data(), size_t(n))) return false;
  }
}

// A new file beside the one it is to replace, removed again unless it is
// put in place.
class NewFileBeside {
 public:
  NewFileBeside(const std::string& target, mode_t mode) : target_(target) {
    const size_t slash = target.rfind('/');
    const std::string dir = slash == std::string::npos ? "" : target.substr(0, slash + 1);
    const std::string base = slash == std::string::npos ? target : target.substr(slash + 1);
    for (int attempt = 0; attempt < 100 && !file_; ++attempt) {
      name_ =
          dir + "." + base + ".copy-" + std::to_string(::getpid()) + "-" + std::to_string(attempt);
      file_ = os::FileHandle(
          ::open(name_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOCTTY | O_CLOEXEC, mode));
      if (!file_ && errno != EEXIST) break;
    }
  }
  ~NewFileBeside() {
    if (!placed_ && file_) ::unlink(name_.c_str());
  }

  explicit operator bool() const { return bool(file_); }
  int fd() const { return file_.fd(); }

  // Flushes the file to disk and renames it over the target.
  bool putInPlace() {
    if (::fsync(file_.fd()) != 0) return false;
    placed_ = file_.close() && ::rename(name_.c_str(), target_.c_str()) == 0;
    if (!placed_) ::unlink(name_.c_str());
    return placed_;
  }

 private:
  std::string target_, name_;
  os::FileHandle file_;
  bool placed_ = false;
};

// The copy itself; false on any failure, with nothing left of the new file.
bool CopyFile(const std::string& source, const std::string& destination) {
  // O_NONBLOCK: a FIFO must not make the open wait; only regular files copy.
  const os::FileHandle from(::open(source.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
  struct stat sourceInfo {};
  if (!from || ::fstat(from.fd(), &sourceInfo) != 0 || !S_ISREG(sourceInfo.st_mode)) return false;

  const std::string target = os::ResolveSymlinks(destination);
  struct stat targetInfo {};
  const bool replacing = ::stat(target.c_str(), &targetInfo) == 0;
  mode_t mode = sourceInfo.st_mode & 0777;  // less the umask, for a new file
  if (replacing) {
    // The same file: writing it would destroy what is being copied.
    if (targetInfo.st_dev == sourceInfo.st_dev && targetInfo.st_ino == sourceInfo.st_ino)
      return false;
    // A file that could not be opened for writing (read-only, not a regular
    // file) is not replaced; the copy takes over its mode.
    if (!os::OpenReadWrite(target)) return false;
    mode = targetInfo.st_mode & 07777;
  }

  NewFileBeside copy(target, mode);
  if (!copy || (replacing && ::fchmod(copy.fd(), mode) != 0)) return false;
  if (!CopyContents(from.fd(), copy.fd())) return false;
  const timespec times[2] = {{0, UTIME_OMIT}, sourceInfo.st_mtim};
  return ::futimens(copy.fd(), times) == 0 && copy.putInPlace();
}

}  // namespace

bool CopyOneFile(std::string_view source, std::string_view dest) {
  const std::string destination(dest);
  if (os::FileExists(destination) && AskYesNo("File Exists, Overwrite?") != 'Y') return false;
  if (CopyFile(std::string(source), destination)) return true;
  MessageBox("Error Copying file...", kFileErrorTitle);
  return false;
}

void DeleteOneFile(std::string_view name) {
  if (::unlink(std::string(name).c_str()) != 0)
    MessageBox("Error Can't Open File...", kFileErrorTitle);
}

}  // namespace dialogs
