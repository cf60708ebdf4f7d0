#include "os/command.h"

#include <sys/stat.h>
#include <unistd.h>

namespace os {
namespace {

bool IsExecutableFile(const std::string& path) {
  struct stat st {};
  return stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) && access(path.c_str(), X_OK) == 0;
}

// The executable file a program name stands for; empty when there is none.
std::string FindProgram(const Environment& environment, const std::string& name) {
  if (name.empty()) return {};
  if (name.find('/') != std::string::npos) return IsExecutableFile(name) ? name : std::string();
  const std::string path = environment.get("PATH").value_or(StandardUtilityPath());
  for (size_t start = 0; start <= path.size();) {
    size_t colon = path.find(':', start);
    if (colon == std::string::npos) colon = path.size();
    const std::string dir = path.substr(start, colon - start);
    const std::string candidate = (dir.empty() ? std::string(".") : dir) + "/" + name;
    if (IsExecutableFile(candidate)) return candidate;
    start = colon + 1;
  }
  return {};
}

std::vector<std::string> Words(std::string_view text) {
  std::vector<std::string> words;
  size_t pos = 0;
  while (pos < text.size()) {
    const size_t start = text.find_first_not_of(" \t", pos);
    if (start == std::string_view::npos) break;
    size_t end = text.find_first_of(" \t", start);
    if (end == std::string_view::npos) end = text.size();
    words.emplace_back(text.substr(start, end - start));
    pos = end;
  }
  return words;
}

}  // namespace

std::string CommandInterpreter(const Environment& environment) {
  if (const auto comspec = environment.get("COMSPEC")) {
    const std::string program = FindProgram(environment, *comspec);
    if (!program.empty()) return program;
  }
  return "/bin/sh";
}

std::vector<std::string> CommandArguments(const Environment& environment, std::string_view command,
                                          bool useInterpreter) {
  if (useInterpreter) return {CommandInterpreter(environment), "-c", std::string(command)};
  std::vector<std::string> words = Words(command);
  if (!words.empty()) {
    const std::string program = FindProgram(environment, words[0]);
    if (!program.empty()) words[0] = program;
  }
  return words;
}

}  // namespace os
