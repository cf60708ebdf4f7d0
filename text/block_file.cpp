#include "text/block_file.h"

#include <cerrno>
#include <span>

#include "os/files.h"

namespace text {

std::string WriteBlockToFile(const std::string& path, std::string_view block) {
  static const std::string kUnableToOpen = "Unable to open file";
  if (path.empty()) return kUnableToOpen;
  const std::string target = os::ResolveSymlinks(path);
  os::FileOwnership owner = os::NewFileOwnership();
  // An old file must be one that could be opened for writing; the new one
  // takes over its mode and owner.
  const os::FileHandle old = os::OpenReadWrite(target);
  if (old ? !os::GetOwnership(old, owner) : errno != ENOENT) return kUnableToOpen;
  const std::span bytes(reinterpret_cast<const uint8_t*>(block.data()), block.size());
  switch (os::ReplaceFile(target, bytes, owner)) {
    case os::ReplaceStatus::kOk:
      return {};
    case os::ReplaceStatus::kCreateFailed:
      return kUnableToOpen;
    case os::ReplaceStatus::kWriteFailed:
      break;
  }
  return "Error writing to file";
}

}  // namespace text
