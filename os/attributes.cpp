/*
 * Works out DOS attribute bits from a file's name and mode; the part that needs no mode stands
 * apart so that a directory read can use it alone.
 */
#include "os/attributes.h"

#include <sys/stat.h>

namespace os {

uint8_t NameAndKindAttributes(std::string_view name, bool isDirectory, bool isRegular) {
  uint8_t attributes = 0;
  if (name.starts_with('.') && name != "." && name != "..") attributes |= kHidden;
  if (isDirectory) attributes |= kDirectory;
  if (!isDirectory && !isRegular) attributes |= kSystem;
  return attributes;
}

uint8_t AttributesOf(std::string_view name, mode_t mode) {
  uint8_t attributes = NameAndKindAttributes(name, S_ISDIR(mode), S_ISREG(mode));
  if ((mode & S_IWUSR) == 0) attributes |= kReadOnly;
  return attributes;
}

std::optional<uint8_t> GetAttributes(const std::string& path) {
  struct stat st {};
  if (path.empty() || ::stat(path.c_str(), &st) != 0) return std::nullopt;
  // The hidden test needs the last component alone: "/home/.cache/" becomes ".cache". A bare "/"
  // ends up as an empty name, which is not hidden.
  std::string_view name = path;
  while (name.size() > 1 && name.ends_with('/')) name.remove_suffix(1);
  if (const size_t slash = name.rfind('/'); slash != std::string_view::npos)
    name.remove_prefix(slash + 1);
  return AttributesOf(name, st.st_mode);
}

bool PassesAttributeFilter(uint8_t attributes, uint8_t filter) {
  constexpr uint8_t kSearchedOnlyOnRequest = kHidden | kSystem | kDirectory;
  // A bit left over rejects the entry: attributes 0x03 leave 0x02 under filter 0x10, but 0 under
  // filter 0x02.
  return (attributes & kSearchedOnlyOnRequest & ~filter) == 0;
}

}  // namespace os
