/*
 * Turns a key map's help request into a screen, the kind of component deciding whether the index
 * is itself a topic number or stands for a field of the entry screen.
 */
#include "help/help.h"
#include "help/host_tool_help.h"

namespace help {
namespace {

// The help indexes of the fields of the tool configuration screen.
constexpr uint16_t kOptionsField = 3;
constexpr uint16_t kSetupScreenTopic = 7;

bool DescribedField(uint16_t index) {
  return index == 1 || index == 2 || index == 4 || index == 5 || index == 6;
}

}  // namespace

void HelpRequestHandler(terminal::ComponentKind kind, uint16_t index) {
  using terminal::ComponentKind;
  switch (kind) {
    case ComponentKind::Menu:
    case ComponentKind::PickList:
    case ComponentKind::DirectoryList:
    case ComponentKind::Prompt:
    case ComponentKind::Viewer:
      ShowHelp(index);
      return;
    case ComponentKind::EntryScreen:
      // The list has taken itself off the screen before the chosen help opens; Esc there still
      // leads to the general screen, topic 0.
      if (index == kOptionsField) {
        const ProgramHelp choice = ChooseProgramHelp();
        if (choice.hostTool) {
          ShowHostToolHelp(*choice.hostTool);
        } else {
          ShowHelp(choice.topic);
        }
      } else if (DescribedField(index)) {
        // Any other index, such as 0 or 7, shows nothing.
        ShowHelp(kSetupScreenTopic);
      }
      return;
  }
}

}  // namespace help
