/*
 * Collects member names directly in the shell state's list, so they outlast the prompt. One loop
 * serves both ways of adding: a typed name is checked and appended here, while F3 hands the same
 * list to the member picker and then returns to the prompt.
 */
#include "shell/extract_names.h"

#include <limits>
#include <string>

#include "dialogs/boxes.h"
#include "dialogs/screen_lines.h"
#include "shell/member_list.h"
#include "shell/name_prompt.h"
#include "shell/shell_state.h"
#include "terminal/keys.h"

namespace shell {
namespace {

bool IsBlank(const std::string& text) {
  // Also true for empty text, so the caller tests for that first, to pass over it without a
  // message.
  return text.find_first_not_of(" \t") == std::string::npos;
}

}  // namespace

void AskExtractNames() {
  // Member names are taken at any length; the field shows the columns up
  // to the box's right edge and scrolls.
  constexpr NamePrompt::Field kNameField{std::numeric_limits<size_t>::max(), 21};
  constexpr uint16_t kHelpTopic = 7007;  // "FILE(s) to DeArchive"
  std::vector<ExtractName>& names = State().ExtractNames;
  names.clear();
  const auto writeLines = [] {
    dialogs::WriteTopLine("\x01 File Selection : Type in FileName with Extension\x01");
    dialogs::WriteBottomLine(
        "\x01 Enter: Select Entered File Name    ^Y:Clear Field    Esc: Quit \x01");
  };
  writeLines();
  {
    NamePrompt prompt("Enter Files to UnJV", "Enter File Name: ", kNameField, kHelpTopic, "");
    const dialogs::FrameLineText listKey(dialogs::FrameLineText::Place::BottomCentre,
                                         " F3: Pick from the List of Members ");
    prompt.editor().setCommandKeys({terminal::kbF3});
    for (toolkit::EditEnd end; (end = prompt.run()) != toolkit::EditEnd::Esc;) {
      if (end == toolkit::EditEnd::Command) {
        dialogs::ClearTopLine();
        dialogs::ClearBottomLine();
        PickMembers(names);
        writeLines();
        continue;
      }
      const std::string name = prompt.editor().text();
      // Emptied before the checks, so a refused name does not stay in the field either.
      prompt.editor().setText("");
      if (name.empty()) continue;
      if (IsBlank(name)) {
        dialogs::MessageBox("Blank Name: Type the Name as the Listing Shows It", " ERROR ");
        continue;
      }
      // A name typed twice is kept twice.
      names.push_back(name);
    }
  }
  dialogs::ClearBottomLine();
  dialogs::ClearTopLine();
}

}  // namespace shell
