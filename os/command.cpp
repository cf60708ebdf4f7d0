/*
 * Looks programs up on a search path and works out the argument list that runs a command line;
 * nothing is started here. FindOnPath is the lookup behind both public finders, and the
 * interpreter, the plain word split and the direct start all build on FindProgram. PATH and
 * COMSPEC come from the environment passed in, not from this process, but relative names and PWD
 * depend on this process's current directory.
 */
#include "os/command.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "os/files.h"
#include "os/shell_quote.h"

namespace os {
namespace {

constexpr const char* kDefaultInterpreter = "/bin/sh";

std::string SearchPath(const Environment& environment) {
  return environment.get("PATH").value_or(StandardUtilityPath());
}

// Splits at runs of blanks and tabs only; quotes mean nothing here, so 'a b' in quotes becomes two
// words, each keeping one quote mark.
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

// The PWD the interpreter exports when it starts in the current directory
// with `inherited`: nothing new while that names the directory.
std::optional<std::string> InterpretersPwd(const std::optional<std::string>& inherited) {
  struct stat here {
  }, named{};
  if (::stat(".", &here) != 0) return std::nullopt;
  // Device and inode are compared rather than text, so a PWD that reaches the directory through a
  // symbolic link is kept. An empty result means "leave PWD alone", both here and when the
  // directory cannot be told.
  if (inherited && inherited->starts_with('/') && ::stat(inherited->c_str(), &named) == 0 &&
      named.st_dev == here.st_dev && named.st_ino == here.st_ino)
    return std::nullopt;
  std::error_code error;
  const std::filesystem::path current = std::filesystem::current_path(error);
  if (error) return std::nullopt;
  return current.string();
}

// The first name in the search path's directories that `fits`; a name with
// "/" is a path of its own.
template <typename Fits>
std::string FindOnPath(std::string_view searchPath, const std::string& name, Fits fits) {
  if (name.empty()) return {};
  if (name.find('/') != std::string::npos) return fits(name) ? name : std::string();
  // The <= lets an empty last entry count: for "/bin:" the second round starts at 5, the size, and
  // tries "./name", then start becomes 6 and the loop ends. An empty path tries the current
  // directory once.
  for (size_t start = 0; start <= searchPath.size();) {
    size_t colon = searchPath.find(':', start);
    if (colon == std::string_view::npos) colon = searchPath.size();
    const std::string_view dir = searchPath.substr(start, colon - start);
    const std::string candidate = (dir.empty() ? std::string(".") : std::string(dir)) + "/" + name;
    if (fits(candidate)) return candidate;
    start = colon + 1;
  }
  return {};
}

}  // namespace

std::string FindProgram(std::string_view searchPath, const std::string& name) {
  return FindOnPath(searchPath, name,
                    [](const std::string& path) { return IsExecutableFile(path); });
}

std::string FindFile(std::string_view searchPath, const std::string& name) {
  return FindOnPath(searchPath, name, [](const std::string& path) { return FileExists(path); });
}

std::optional<std::string> ScriptInterpreter(const std::string& path) {
  // The system reads no more of the line than this.
  constexpr size_t kLineRead = 256;
  // O_NONBLOCK keeps the open from waiting on a FIFO, which the regular file test then turns away.
  const FileHandle file(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
  struct stat st {};
  if (!file || ::fstat(file.fd(), &st) != 0 || !S_ISREG(st.st_mode)) return std::nullopt;
  std::string line(kLineRead, '\0');
  const ssize_t n = ::pread(file.fd(), line.data(), line.size(), 0);
  // A failed read gives -1, which becomes an empty line and so no interpreter.
  line.resize(size_t(std::max<ssize_t>(n, 0)));
  if (!line.starts_with("#!")) return std::nullopt;
  const size_t start = line.find_first_not_of(" \t", 2);
  // "#!" followed by blanks alone gives an empty string, distinct from the empty optional of a
  // file that is no script.
  if (start == std::string::npos) return std::string();
  // For "#! /bin/sh -e" start is 3 and the next blank is at 10, giving 7 characters. With no blank
  // or newline found, the count is huge and substr stops at the end of the line.
  return line.substr(start, line.find_first_of(" \t\n", start) - start);
}

std::string CommandInterpreter(const Environment& environment) {
  if (const auto comspec = environment.get("COMSPEC")) {
    const std::string program = FindProgram(SearchPath(environment), *comspec);
    if (!program.empty()) return program;
  }
  return kDefaultInterpreter;
}

std::vector<std::string> CommandArguments(const Environment& environment, std::string_view command,
                                          bool useInterpreter) {
  if (useInterpreter) return {CommandInterpreter(environment), "-c", std::string(command)};
  std::vector<std::string> words = Words(command);
  if (!words.empty()) {
    const std::string program = FindProgram(SearchPath(environment), words[0]);
    // A program that is not found keeps its name as typed; a blank command gives an empty list.
    if (!program.empty()) words[0] = program;
  }
  return words;
}

size_t ArgumentRoom(const Environment& environment) {
  constexpr size_t kMargin = 16384;
  const long limit = ::sysconf(_SC_ARG_MAX);
  size_t used = kMargin;
  for (const std::string& entry : environment.entries()) used += ArgumentBytes(entry);
  // Comparing before subtracting keeps the unsigned difference from wrapping; an undetermined
  // limit (-1) also gives no room.
  return limit > 0 && size_t(limit) > used ? size_t(limit) - used : 0;
}

std::optional<DirectStart> DirectArguments(const Environment& environment,
                                           std::string_view command) {
  // The text of the path is compared, so a COMSPEC that resolves to /bin/sh still allows a direct
  // start.
  if (CommandInterpreter(environment) != kDefaultInterpreter) return std::nullopt;
  std::optional<std::vector<std::string>> words = QuotedWords(command);
  // "exec" alone is a command of the interpreter's own.
  if (!words || words->size() < 2 || words->front() != "exec") return std::nullopt;
  words->erase(words->begin());
  // A program the interpreter would not find is left to it, to tell so.
  const std::string program = FindProgram(SearchPath(environment), words->front());
  if (program.empty()) return std::nullopt;
  // With ls found in /bin, the words exec, ls, -l end as /bin/ls, -l.
  words->front() = program;
  // PWD is set on a copy, so the caller's environment stays as it was.
  DirectStart start{std::move(*words), environment};
  if (std::optional<std::string> pwd = InterpretersPwd(environment.get("PWD")))
    start.environment.set("PWD", *pwd);
  return start;
}

}  // namespace os
