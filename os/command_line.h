#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace os {

// What a program that takes no arguments says about itself on its command
// line.
struct ProgramUsage {
  std::string_view name;     // as the user types it: "jevo"
  std::string_view summary;  // the usage line's words after the name, "[--help | --version]"
  std::string_view help;     // the rest of --help: what it reads, environment, exit status
};

// A text as it may go to standard output or error: each control character,
// which would act on the terminal, shows as "?".
std::string ConsoleText(std::string_view text);

// The version of this build, as the project gives it ("1.2").
std::string_view Version();

// The command-line conventions of the host for such a program: --help (or
// -h) prints the usage and the help on standard output, --version the name
// and version; anything else prints the usage on standard error. Returns
// the exit code to end with at once (0, or 2 for a wrong argument), or
// nothing when there are no arguments and the program goes on.
std::optional<int> AnswerCommandLine(int argc, const char* const argv[], const ProgramUsage& usage);

}  // namespace os
