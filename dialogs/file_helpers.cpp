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

CopyEnd CopyContents(int from, int to, uint64_t size, const CopyProgress& progress) {
  std::vector<uint8_t> buffer(kCopyBlock);
  uint64_t copied = 0;
  for (;;) {
    if (progress && !progress(copied, size)) return CopyEnd::Stopped;
    const ssize_t n = ::read(from, buffer.data(), buffer.size());
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return CopyEnd::NotCopied;
    if (n == 0) return CopyEnd::Copied;
    if (!os::WriteFully(to, std::span(buffer.data(), size_t(n)))) return CopyEnd::NotCopied;
    copied += uint64_t(n);
  }
}

// The copy itself; on any failure or stop, nothing is left of the new file.
CopyEnd CopyFile(const std::string& source, const std::string& destination,
                 const CopyProgress& progress) {
  // O_NONBLOCK: a FIFO must not make the open wait; only regular files copy.
  const os::FileHandle from(::open(source.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
  struct stat sourceInfo {};
  if (!from || ::fstat(from.fd(), &sourceInfo) != 0 || !S_ISREG(sourceInfo.st_mode))
    return CopyEnd::NotCopied;

  const std::string target = os::ResolveSymlinks(destination);
  struct stat targetInfo {};
  os::FileOwnership owner = os::NewFileOwnership(sourceInfo.st_mode & 0777);
  if (::stat(target.c_str(), &targetInfo) == 0) {
    // The same file: writing it would destroy what is being copied.
    if (targetInfo.st_dev == sourceInfo.st_dev && targetInfo.st_ino == sourceInfo.st_ino)
      return CopyEnd::NotCopied;
    // A file that could not be opened for writing (read-only, not a regular
    // file) is not replaced; the copy takes over its mode.
    if (!os::OpenReadWrite(target)) return CopyEnd::NotCopied;
    owner.mode = targetInfo.st_mode & 07777;
  }

  os::NewFileBeside copy(target);
  if (!copy) return CopyEnd::NotCopied;
  const CopyEnd contents =
      CopyContents(from.fd(), copy.fd(), uint64_t(sourceInfo.st_size), progress);
  if (contents != CopyEnd::Copied) return contents;
  const timespec times[2] = {{0, UTIME_OMIT}, sourceInfo.st_mtim};
  const bool placed = ::futimens(copy.fd(), times) == 0 && copy.putInPlace(owner);
  return placed ? CopyEnd::Copied : CopyEnd::NotCopied;
}

}  // namespace

bool CopyOneFile(std::string_view source, std::string_view dest) {
  return CopyOneFile(source, dest, nullptr) == CopyEnd::Copied;
}

CopyEnd CopyOneFile(std::string_view source, std::string_view dest, const CopyProgress& progress) {
  const std::string destination(dest);
  if (os::FileExists(destination) && AskYesNo("File Exists, Overwrite?") != 'Y')
    return CopyEnd::NotCopied;
  const CopyEnd end = CopyFile(std::string(source), destination, progress);
  if (end == CopyEnd::NotCopied) MessageBox("Error Copying file...", kFileErrorTitle);
  return end;
}

void DeleteOneFile(std::string_view name) {
  if (::unlink(std::string(name).c_str()) != 0)
    MessageBox("Error Can't Open File...", kFileErrorTitle);
}

}  // namespace dialogs
