#include "text/block_file.h"

#include <cerrno>
#include <cstring>
#include <span>

#include "os/files.h"

namespace text {

namespace {

// The browser's message, and why in the system's words.
std::string Failure(std::string_view message) {
  return std::string(message) + ", " + std::strerror(errno);
}

}  // namespace

std::string WriteBlockToFile(const std::string& path, std::string_view block) {
  static constexpr std::string_view kUnableToOpen = "Unable to open file";
  if (path.empty()) return std::string(kUnableToOpen);
  const std::string target = os::ResolveSymlinks(path);
  os::FileOwnership owner = os::NewFileOwnership();
  // An old file must be one that could be opened for writing; the new one
  // takes over its mode and owner.
  const os::FileHandle old = os::OpenReadWrite(target);
  if (old ? !os::GetOwnership(old, owner) : errno != ENOENT) return Failure(kUnableToOpen);
  const std::span bytes(reinterpret_cast<const uint8_t*>(block.data()), block.size());
  switch (os::ReplaceFile(target, bytes, owner)) {
    case os::ReplaceStatus::kOk:
      return {};
    case os::ReplaceStatus::kCreateFailed:
      return Failure(kUnableToOpen);
    case os::ReplaceStatus::kWriteFailed:
      break;
  }
  return Failure("Error writing to file");
}

}  // namespace text
