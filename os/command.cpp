/*
 * Turns a command line into a program and its arguments, either by handing it whole to an
 * interpreter or by splitting it at blanks. Both ways look names up through FindProgram, on the
 * PATH of the environment passed in or, when that has none, on the standard utility path.
 */
#include "os/command.h"

#include "os/files.h"

namespace os {
namespace {

std::string SearchPath(const Environment& environment) {
  return environment.get("PATH").value_or(StandardUtilityPath());
}

// Quotes have no special meaning: a "b c" gives three words, with the quotes left in.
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

std::string FindProgram(std::string_view searchPath, const std::string& name) {
  if (name.empty()) return {};
  if (name.find('/') != std::string::npos) return IsExecutableFile(name) ? name : std::string();
  // The <= gives an empty entry after a final colon its turn: "/bin:" tries /bin, then start 5
  // equals the size and the current directory is tried.
  for (size_t start = 0; start <= searchPath.size();) {
    size_t colon = searchPath.find(':', start);
    if (colon == std::string_view::npos) colon = searchPath.size();
    const std::string_view dir = searchPath.substr(start, colon - start);
    const std::string candidate = (dir.empty() ? std::string(".") : std::string(dir)) + "/" + name;
    if (IsExecutableFile(candidate)) return candidate;
    start = colon + 1;
  }
  return {};
}

std::string CommandInterpreter(const Environment& environment) {
  if (const auto comspec = environment.get("COMSPEC")) {
    const std::string program = FindProgram(SearchPath(environment), *comspec);
    if (!program.empty()) return program;
  }
  return "/bin/sh";
}

std::vector<std::string> CommandArguments(const Environment& environment, std::string_view command,
                                          bool useInterpreter) {
  if (useInterpreter) return {CommandInterpreter(environment), "-c", std::string(command)};
  std::vector<std::string> words = Words(command);
  if (!words.empty()) {
    const std::string program = FindProgram(SearchPath(environment), words[0]);
    // A name that is not found stays as typed; a blank command never gets here and gives an empty
    // list.
    if (!program.empty()) words[0] = program;
  }
  return words;
}

}  // namespace os
