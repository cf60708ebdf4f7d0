#include "shell/dos_command.h"

#include <string>

#include "dialogs/boxes.h"
#include "dialogs/colours.h"
#include "dialogs/command_helpers.h"
#include "dialogs/prompts.h"
#include "help/help.h"
#include "terminal/console.h"
#include "toolkit/line_editor.h"

namespace shell {
namespace {

constexpr int kCommandLength = 60;
constexpr int kHelpTopic = 6006;

// Edits the command in its framed box; empty unless the edit ended with Enter.
std::string AskCommand() {
  dialogs::OpenBox(2, 6, 78, 8, dialogs::PlainColours(), "Type Command and Press Enter",
                   dialogs::BoxStyle::Framed);
  toolkit::FieldSpec spec;
  spec.placeInside(dialogs::TopBox(), 2, 1);  // row 7, column 2 of the screen
  spec.prompt = " Dos Cmd: ";
  spec.width = kCommandLength;
  spec.maxLength = kCommandLength;
  spec.colours = dialogs::FieldColoursOf(dialogs::BlueColours());
  spec.helpIndex = kHelpTopic;
  toolkit::LineEditor editor(spec, "");
  editor.setHelpHook([](int topic) {
    help::HelpRequestHandler(terminal::ComponentKind::Prompt, uint16_t(topic));
  });
  const bool entered = editor.run(terminal::TheConsole()).end == toolkit::EditEnd::Enter;
  dialogs::CloseBox();
  return entered ? editor.text() : std::string();
}

}  // namespace

void DosCommand() {
  const std::string command = AskCommand();
  if (command.empty()) return;
  // The command gets a cleared screen; closing the box brings the shell's
  // screen back as it was.
  dialogs::OpenWholeScreenBox();
  // A typed command line may run many programs: it is reported as a whole.
  dialogs::RunDosCommandAndWait(command, {.name = "command"});
  dialogs::CloseBox();
}

}  // namespace shell
