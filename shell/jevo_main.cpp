/*
 * Entry point of the program. It first lets the command-line code answer the arguments, and starts
 * the shell if that gives no exit code. The shell gets a callback instead of a finished screen, so
 * a run that merely prints help leaves the terminal alone.
 */
#include <optional>
#include <string_view>

#include "dialogs/colour_uses.h"
#include "dialogs/program_command_line.h"
#include "shell/start_up.h"
#include "terminal/ncurses_backend.h"

namespace {

constexpr std::string_view kHelp =
    R"(A menu-driven text-screen front end to command-line archivers and file
tools, on a terminal of at least 80 x 23 (its screen follows the terminal's
size). Without arguments it starts.

It reads JVCFG.dta in the current directory (the program directory and the
default tool configuration of each kind) and the configurations it names;
the Setup entries save JVCFG.dta there. The log and the scratch listing
List.JV$ are in the program directory. jevo-setup makes a working directory
with sample configurations ($JEVO_HOME, by default ~/jevo); jvcfg edits them.

Environment:
  COMSPEC  the command interpreter that runs the tools, when it names a
           program (otherwise /bin/sh)
  PATH     where lpr or lp is found for printing; the tools get the program
           directory followed by the system's utility path instead
  PWD      handed on to a tool started without the interpreter, as the
           interpreter would
  TMPDIR   where the nameless files are made that the viewer shows a run's
           output, an archive's member or a tool's help from (else /tmp)
)";
constexpr std::string_view kHelpAfterTheTerminal = R"(
Exit status: 0, also when no configuration was found (a line says so);
1 for too little memory, a menu that cannot be built or an unusable
terminal; N after "Runtime error N"; 2 for a wrong argument.

See jevo(1).
)";

}  // namespace

int main(int argc, char** argv) {
  // An empty optional means "go on and start"; a value, 0 included, is the exit status, and the
  // process ends here before a backend exists.
  if (const std::optional<int> code =
          dialogs::AnswerProgramCommandLine(argc, argv, {"jevo", kHelp, kHelpAfterTheTerminal}))
    return *code;
  // The terminal is taken over only when the shell first needs the screen.
  std::optional<terminal::NcursesBackend> terminal;
  // The lambda refers to the local `terminal`, which lives until main returns and so outlasts
  // StartShell. A second call would destroy the first backend and make a new one, leaving
  // references to the first dangling.
  return shell::StartShell(
      [&]() -> terminal::Backend& { return terminal.emplace(dialogs::ColoursInUse()); });
}
