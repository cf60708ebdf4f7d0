/*
 * Holds one optional environment for started programs: while it exists they get it, with the PATH
 * set here; otherwise they get a fresh snapshot of this process's environment.
 */
#include "dialogs/child_environment.h"

#include <optional>
#include <string>

#include "os/command.h"
#include "os/files.h"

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

std::string ToolsPath(std::string_view directories) {
  std::string path;
  const auto append = [&](std::string_view list) {
    while (!list.empty()) {
      const size_t colon = list.find(':');
      const std::string_view entry = list.substr(0, colon);
      if (!entry.empty()) {
        if (!path.empty()) path += ':';
        path += entry;
      }
      // The last entry has no colon: npos + 1 would wrap to 0, remove_prefix would drop nothing
      // and the loop would never end.
      if (colon == std::string_view::npos) break;
      list.remove_prefix(colon + 1);
    }
  };
  append(directories);
  append(os::StandardUtilityPath());
  return path;
}

void SetChildPath(std::string_view directories) {
  // Does nothing before PrepareChildEnvironment or after RestoreEnvironment, as there is no copy
  // to change.
  if (auto& copy = PrivateCopy()) copy->set("PATH", ToolsPath(directories));
}

bool ToolProgramExists(std::string_view programDir, std::string_view programPath,
                       std::string_view programName) {
  // Joined without adding a separator, so programPath must end in its own.
  if (!programPath.empty())
    return os::IsExecutableFile(std::string(programPath) + std::string(programName));
  return !os::FindProgram(ToolsPath(programDir), std::string(programName)).empty();
}

void RestoreEnvironment() {
  PrivateCopy().reset();
}

const os::Environment& ChildEnvironment() {
  if (const auto& copy = PrivateCopy()) return *copy;
  // Refilled on each such call, so a reference kept from an earlier one changes too.
  static os::Environment own;
  own = os::Environment::OfThisProcess();
  return own;
}

std::string ChildSearchPath() {
  return ChildEnvironment().get("PATH").value_or(os::StandardUtilityPath());
}

}  // namespace dialogs
