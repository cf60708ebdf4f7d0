#include "shell/archive_name.h"

#include "dialogs/screen_lines.h"
#include "os/utf8.h"
#include "shell/name_prompt.h"

namespace shell {

void AskArchiveName(std::string& name) {
  constexpr size_t kNameLength = 8;
  constexpr uint16_t kHelpTopic = 8008;  // "Name of Archive file"
  dialogs::WriteBottomLine("Enter Filename and Press Enter");
  {
    // A name longer than the field (the path of an archive chosen in the
    // file dialog) is never shown cut, which Enter would store: the field
    // starts empty, and Enter on an empty field keeps the name whole.
    const bool fits = os::Utf8Length(name) <= kNameLength;
    NamePrompt prompt("Filename", "Filename to Create: ", {kNameLength, int(kNameLength)},
                      kHelpTopic, fits ? name : std::string());
    while (prompt.run() != toolkit::EditEnd::Enter) {
    }
    if (fits || !prompt.editor().text().empty()) name = prompt.editor().text();
  }
  dialogs::ClearBottomLine();
}

}  // namespace shell
