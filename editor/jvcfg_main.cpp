#include <optional>

#include "editor/jvcfg.h"
#include "os/command_line.h"
#include "terminal/console.h"
#include "terminal/ncurses_backend.h"

namespace {

constexpr os::ProgramUsage kUsage{
    "jvcfg", "[--help | --version]",
    R"(The configuration editor of jevo: makes and edits the tool configurations
and the defaults file, on a terminal of at least 80 x 25. Without arguments
it starts.

It reads JVCFG.dta in the current directory, or makes a new one there with
the current directory as the program directory when none can be read. The
tool configurations (*.ZFG *.UFG *.VFG *.XFG *.RFG *.LFG *.TFG) are saved in
the program directory. Start it in jevo's working directory.

Environment:
  TERM     the terminal
  LC_ALL, LC_CTYPE, LANG
           a UTF-8 locale shows lines and names in Unicode, another one in ASCII

Exit status: 0; 1 for an unusable terminal; N after "Runtime error N";
2 for a wrong argument.

See jvcfg(1).
)"};

}  // namespace

int main(int argc, char** argv) {
  if (const std::optional<int> code = os::AnswerCommandLine(argc, argv, kUsage)) return *code;
  terminal::NcursesBackend terminal;
  terminal::ConsoleScope scope(terminal);
  return editor::RunJvcfg();
}
