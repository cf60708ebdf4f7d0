/*
 * Fills the shell state's ExtractNames from one prompt that stays open between entries, with its
 * help on the top and bottom lines.
 */
#include "shell/extract_names.h"

#include <string>

#include "dialogs/screen_lines.h"
#include "os/paths.h"
#include "shell/name_prompt.h"
#include "shell/shell_state.h"

namespace shell {

void AskExtractNames() {
  constexpr size_t kNameLength = 12;
  constexpr uint16_t kHelpTopic = 7007;  // "FILE(s) to DeArchive"
  std::vector<std::string>& names = State().ExtractNames;
  names.clear();
  dialogs::WriteTopLine("\x01 File Selection : Type in FileName with Extension\x01");
  dialogs::WriteBottomLine(
      "\x01 Enter: Select Entered File Name    ^Y:Clear Field    Esc: Quit \x01");
  {
    // The inner block ends the prompt, and with it the box, before the two lines are cleared.
    NamePrompt prompt("Enter Files to UnJV", "Enter File Name: ", kNameLength, kHelpTopic, "");
    while (prompt.run() == toolkit::EditEnd::Enter) {
      const std::string name = os::SplitPath(prompt.editor().text()).name;
      // Emptied whether or not a name was found, so text ending in "/" also leaves a blank field.
      prompt.editor().setText("");
      if (!name.empty()) names.push_back(name);
    }
  }
  dialogs::ClearBottomLine();
  dialogs::ClearTopLine();
}

}  // namespace shell
