#include "shell/archive_name.h"

#include "dialogs/screen_lines.h"
#include "shell/name_prompt.h"

namespace shell {

void AskArchiveName(std::string& name) {
  constexpr size_t kNameLength = 8;
  constexpr uint16_t kHelpTopic = 8008;  // "Name of Archive file"
  dialogs::WriteBottomLine("Enter Filename and Press Enter");
  {
    NamePrompt prompt("Filename", "Filename to Create: ", {kNameLength, int(kNameLength)},
                      kHelpTopic, name);
    while (prompt.run() != toolkit::EditEnd::Enter) {
    }
    name = prompt.editor().text();
  }
  dialogs::ClearBottomLine();
}

}  // namespace shell
