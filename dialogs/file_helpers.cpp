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

bool CopyContents(int from, int to) {
  std::vector<uint8_t> buffer(kCopyBlock);
  for (;;) {
    const ssize_t n = ::read(from, buffer.data(), buffer.size());
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return false;
    if (n == 0) return true;
    if (!os::WriteFully(to, std::span(buffer.data(), size_t(n)))) return false;
  }
}

// The copy itself; false on any failure, with nothing left of the new file.
bool CopyFile(const std::string& source, const std::string& destination) {
  // O_NONBLOCK: a FIFO must not make the open wait; only regular files copy.
  const os::FileHandle from(::open(source.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
  struct stat sourceInfo {};
  if (!from || ::fstat(from.fd(), &sourceInfo) != 0 || !S_ISREG(sourceInfo.st_mode)) return false;

  const std::string target = os::ResolveSymlinks(destination);
  struct stat targetInfo {};
  os::FileOwnership owner = os::NewFileOwnership(sourceInfo.st_mode & 0777);
  if (::stat(target.c_str(), &targetInfo) == 0) {
    // The same file: writing it would destroy what is being copied.
    if (targetInfo.st_dev == sourceInfo.st_dev && targetInfo.st_ino == sourceInfo.st_ino)
      return false;
    // A file that could not be opened for writing (read-only, not a regular
    // file) is not replaced; the copy takes over its mode.
    if (!os::OpenReadWrite(target)) return false;
    owner.mode = targetInfo.st_mode & 07777;
  }

  os::NewFileBeside copy(target);
  if (!copy || !CopyContents(from.fd(), copy.fd())) return false;
  const timespec times[2] = {{0, UTIME_OMIT}, sourceInfo.st_mtim};
  return ::futimens(copy.fd(), times) == 0 && copy.putInPlace(owner);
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
