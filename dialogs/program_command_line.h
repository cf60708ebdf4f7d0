#pragma once

#include <optional>
#include <string_view>

namespace dialogs {

// What one of the two full-screen programs says on its command line: its
// name and its --help, in two parts around the environment the terminal is
// read with (terminal::kTerminalEnvironmentHelp), which both programs name
// alike.
struct CommandLineHelp {
  std::string_view name;           // "jevo"
  std::string_view help;           // what it does and reads, up to its own environment
  std::string_view afterTerminal;  // exit status and the rest
};

// os::AnswerCommandLine for such a program, which takes no arguments: the
// exit code to end with at once, or nothing when the program goes on.
std::optional<int> AnswerProgramCommandLine(int argc, const char* const argv[],
                                            const CommandLineHelp& help);

}  // namespace dialogs
