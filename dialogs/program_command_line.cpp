/*
 * Answers a full-screen program's command-line arguments, joining its two help parts around the
 * shared terminal section before os::AnswerCommandLine decides the exit code.
 */
#include "dialogs/program_command_line.h"

#include <string>

#include "os/command_line.h"
#include "terminal/ncurses_backend.h"

namespace dialogs {

std::optional<int> AnswerProgramCommandLine(int argc, const char* const argv[],
                                            const CommandLineHelp& help) {
  // argc may be 0 as well as 1; both mean no arguments.
  if (argc <= 1) return std::nullopt;  // the help is put together only when asked for
  const std::string text = std::string(help.help) +
                           std::string(terminal::kTerminalEnvironmentHelp) +
                           std::string(help.afterTerminal);
  return os::AnswerCommandLine(argc, argv, {help.name, "[--help | --version]", text});
}

}  // namespace dialogs
