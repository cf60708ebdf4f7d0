#include "dialogs/child_environment.h"

#include <optional>
#include <string>

namespace dialogs {
namespace {

std::optional<os::Environment>& PrivateCopy() {
  static std::optional<os::Environment> copy;
  return copy;
}

}  // namespace

void PrepareChildEnvironment() {
  PrivateCopy() = os::Environment::OfThisProcess();
}

void SetChildPath(std::string_view directories) {
  auto& copy = PrivateCopy();
  if (!copy) return;
  std::string path;
  const auto append = [&](std::string_view list) {
    while (!list.empty()) {
      const size_t colon = list.find(':');
      const std::string_view entry = list.substr(0, colon);
      if (!entry.empty()) {
        if (!path.empty()) path += ':';
        path += entry;
      }
      if (colon == std::string_view::npos) break;
      list.remove_prefix(colon + 1);
    }
  };
  append(directories);
  append(os::StandardUtilityPath());
  copy->set("PATH", path);
}

void RestoreEnvironment() {
  PrivateCopy().reset();
}

const os::Environment& ChildEnvironment() {
  if (const auto& copy = PrivateCopy()) return *copy;
  static os::Environment own;
  own = os::Environment::OfThisProcess();
  return own;
}

}  // namespace dialogs
