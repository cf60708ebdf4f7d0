#include "editor/menu_actions.h"

#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "config/config_files.h"
#include "dialogs/boxes.h"
#include "dialogs/choose_file.h"
#include "dialogs/screen_lines.h"
#include "editor/config_menu.h"
#include "editor/entry_common.h"
#include "editor/program_options_screen.h"
#include "editor/tool_config_screen.h"
#include "help/help.h"

namespace editor {
namespace {

using config::ToolKind;

enum class Action { New, Edit, SetDefault };

// The three entries of a kind and the texts of their actions; PKLITE has no
// Set default entry (F9 on its entry screen makes its default).
struct KindActions {
  ToolKind kind;
  uint16_t newKey, editKey;
  std::optional<uint16_t> setDefaultKey;
  std::string_view newTopLine, editTopLine, setDefaultTopLine, setDefaultTitle;
};

constexpr std::array<KindActions, config::kToolKindCount> kKinds = {{
    {config::tkArchive, 0, 1, 2, "Creating New Archive Configuration",
     "Editing Archive Configuration", "Select Default Archive Configuration", "Select JV Config"},
    {config::tkUnarchive, 3, 4, 5, "Creating New DeArchiving Configuration",
     "Editing DeArchiving Configuration", "Selecting New default DeArchiving Configuration",
     "Select UnJV Config"},
    {config::tkViewer, 12, 13, 14, "Creating Archive File Viewer Configuration",
     "Editing Archive File Viewer Configuration",
     "Selecting default Archive File Viewer Configuration", "Select FileViewer Config"},
    {config::tkExeMaker, 15, 16, 17, "Creating New Exe Archive Configuration",
     "Edit Make Exe Archive Configuration", "Select Default Exe Archive Configuration",
     "Select ExeArchive Config"},
    {config::tkScan, 18, 19, 20, "Creating Configuration for Scan Program",
     "Editing Configuration for Scan Program", "Selecting Default Configuration for Scan Program",
     "Select Virus Scan Config"},
    {config::tkClean, 21, 103, 23, "Creating Configuration for Clean Program",
     "Editing Configuration for Clean Program", " Select Default Setup for Clean Program",
     "Select Virus Clean Config"},
    {config::tkPkLite, 25, 26, std::nullopt, "Creating Configuration for PKLite Program",
     "Editing Configuration for PKlite Program", "", ""},
}};

void NewConfig(ToolKind kind) {
  EditFileName().clear();
  EditToolConfig(kind, true);
}

void EditConfig(ToolKind kind) {
  EditFileName().clear();
  const bool chosen =
      dialogs::ChooseFile(config::Extension(kind), "", "Select File", EditFileName());
  // A cancelled dialog opens the screen blank, as New does.
  EditToolConfig(kind, !chosen);
}

void SetDefault(const KindActions& k) {
  std::string path;
  if (!dialogs::ChooseFile(config::Extension(k.kind), "", k.setDefaultTitle, path)) {
    dialogs::MessageBox("No Default File Selected!", " Notice ");
    return;
  }
  if (!config::Defaults().setDefaultPath(k.kind, path)) {
    ReportPathTooLong();
    return;
  }
  config::SaveDefaults();
  config::LoadToolConfig(path, config::LoadedConfigs()[k.kind]);
}

void RunKindAction(const KindActions& k, Action action) {
  switch (action) {
    case Action::New:
      dialogs::WriteTopLine(k.newTopLine);
      NewConfig(k.kind);
      break;
    case Action::Edit:
      dialogs::WriteTopLine(k.editTopLine);
      EditConfig(k.kind);
      break;
    case Action::SetDefault:
      dialogs::WriteTopLine(k.setDefaultTopLine);
      SetDefault(k);
      break;
  }
  if (k.kind == config::tkPkLite) {
    // Whatever happened on the screen, the defaults file is written and
    // the loaded PKLITE configuration follows its default.
    config::SaveDefaults();
    config::LoadToolConfig(config::Defaults().defaultPath(config::tkPkLite),
                           config::LoadedConfigs()[config::tkPkLite]);
  }
  dialogs::ClearTopLine();
}

}  // namespace

void RunMenuAction(uint16_t key) {
  for (const KindActions& k : kKinds) {
    if (key == k.newKey) return RunKindAction(k, Action::New);
    if (key == k.editKey) return RunKindAction(k, Action::Edit);
    if (key == k.setDefaultKey) return RunKindAction(k, Action::SetDefault);
  }
  if (key == kProgramSettingsItem) return EditProgramOptions();
  // The keys of the "Help On.." entries are help topic numbers.
  if (IsHelpOnItem(key)) help::ShowHelp(key);
}

}  // namespace editor
