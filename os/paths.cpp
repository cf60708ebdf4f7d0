/*
 * Joins, splits and normalizes paths as text, without looking at the file system.
 */
#include "os/paths.h"

#include <filesystem>

namespace os {

std::string AbsolutePath(std::string_view path, std::string_view base) {
  std::filesystem::path p(path);
  if (p.is_relative()) p = std::filesystem::path(base) / p;
  // Normalizing can leave a final separator: "sub/.." against "/a" becomes "/a/", which the loop
  // trims to "/a".
  std::string normal = p.lexically_normal().string();
  while (normal.size() > 1 && normal.back() == '/') normal.pop_back();
  return normal;
}

std::string JoinPath(std::string_view dir, std::string_view name) {
  return WithTrailingSeparator(dir) + std::string(name);
}

std::string WithTrailingSeparator(std::string_view dir) {
  std::string out(dir);
  // A separator added here would turn an empty directory into the root.
  if (out.empty()) return out;
  while (out.size() > 1 && out.back() == '/') out.pop_back();
  if (out.back() != '/') out += '/';
  return out;
}

PathParts SplitPath(std::string_view path) {
  const size_t slash = path.rfind('/');
  if (slash == std::string_view::npos) return {"", std::string(path)};
  // The separator stays with the directory, so "/x" gives "/" and "x".
  return {std::string(path.substr(0, slash + 1)), std::string(path.substr(slash + 1))};
}

}  // namespace os
