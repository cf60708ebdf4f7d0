#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace os {

// An environment as a list of "NAME=value" entries, in order, that can be
// handed to a child program.
class Environment {
 public:
  Environment() = default;
  explicit Environment(std::vector<std::string> entries) : entries_(std::move(entries)) {}
  // A copy of this process's own environment.
  static Environment OfThisProcess();

  const std::vector<std::string>& entries() const { return entries_; }
  // The value of a variable, if it is set. Names compare exactly: the
  // host's names are case-sensitive.
  std::optional<std::string> get(std::string_view name) const;
  void remove(std::string_view name);
  // Removes any entry of that name and appends the new one at the end.
  void set(std::string_view name, std::string_view value);

  // A null-terminated array for execve; valid while this object is unchanged.
  std::vector<char*> envp() const;

 private:
  std::vector<std::string> entries_;
};

// The host's standard utility search path (confstr _CS_PATH).
std::string StandardUtilityPath();

}  // namespace os
