/*
 * Answers the command line first: when that yields an exit code, the program ends with it before
 * any terminal is opened. Otherwise it opens an ncurses terminal with the colours in use, makes it
 * the console in force and returns the editor's exit code.
 */
#include <optional>
#include <string_view>

#include "dialogs/colour_uses.h"
#include "dialogs/program_command_line.h"
#include "editor/jvcfg.h"
#include "terminal/console.h"
#include "terminal/ncurses_backend.h"

namespace {

constexpr std::string_view kHelp =
    R"(The configuration editor of jevo: makes and edits the tool configurations
and the defaults file, on a terminal of at least 80 x 23 (its screen follows
the terminal's size). Without arguments it starts.

It reads JVCFG.dta in the current directory, or makes a new one there with
the current directory as the program directory when none can be read. The
tool configurations (*.ZFG *.UFG *.VFG *.XFG *.RFG *.LFG *.TFG) are saved in
the program directory. Start it in jevo's working directory.

Environment:
  TMPDIR   where the nameless file is made that a tool's help is shown from
           (otherwise /tmp)
)";
constexpr std::string_view kHelpAfterTheTerminal = R"(
Exit status: 0; 1 for an unusable terminal; N after "Runtime error N";
2 for a wrong argument.

See jvcfg(1).
)";

}  // namespace

int main(int argc, char** argv) {
  if (const std::optional<int> code =
          dialogs::AnswerProgramCommandLine(argc, argv, {"jvcfg", kHelp, kHelpAfterTheTerminal}))
    return *code;
  // The order of these two matters: the scope is destroyed before the terminal it was given, so it
  // does not outlast its backend.
  terminal::NcursesBackend terminal(dialogs::ColoursInUse());
  terminal::ConsoleScope scope(terminal);
  return editor::RunJvcfg();
}
