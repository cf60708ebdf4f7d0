/*
 * Turns the key of a chosen menu entry into the work behind it. FindMenuAction looks the key up in
 * a table of tool kinds and returns a function, which RunMenuAction calls if there is one. For a
 * tool kind that function writes the top line, opens the entry screen or a file dialog, and clears
 * the top line again. The results go into the shared defaults record and loaded configurations,
 * and from there to disk.
 */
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
  ConfigMenuKey newKey, editKey;
  std::optional<ConfigMenuKey> setDefaultKey;
  std::string_view newTopLine, editTopLine, setDefaultTopLine, setDefaultTitle;
};

// The order of the rows is free, since they are searched by key and carry their own kind. The
// array must keep static storage: the functions FindMenuAction returns hold references to its
// rows.
constexpr std::array<KindActions, config::kToolKindCount> kKinds = {{
    {config::tkArchive, ckNewJv, ckEditJv, ckSetDefaultJv, "Creating New Archive Configuration",
     "Editing Archive Configuration", "Select Default Archive Configuration", "Select JV Config"},
    {config::tkUnarchive, ckNewUnJv, ckEditUnJv, ckSetDefaultUnJv,
     "Creating New DeArchiving Configuration", "Editing DeArchiving Configuration",
     "Selecting New default DeArchiving Configuration", "Select UnJV Config"},
    {config::tkViewer, ckNewViewer, ckEditViewer, ckSetDefaultViewer,
     "Creating Archive File Viewer Configuration", "Editing Archive File Viewer Configuration",
     "Selecting default Archive File Viewer Configuration", "Select FileViewer Config"},
    {config::tkExeMaker, ckNewExe, ckEditExe, ckSetDefaultExe,
     "Creating New Exe Archive Configuration", "Edit Make Exe Archive Configuration",
     "Select Default Exe Archive Configuration", "Select ExeArchive Config"},
    {config::tkScan, ckNewScan, ckEditScan, ckSetDefaultScan,
     "Creating Configuration for Scan Program", "Editing Configuration for Scan Program",
     "Selecting Default Configuration for Scan Program", "Select Virus Scan Config"},
    {config::tkClean, ckNewClean, ckEditClean, ckSetDefaultClean,
     "Creating Configuration for Clean Program", "Editing Configuration for Clean Program",
     " Select Default Setup for Clean Program", "Select Virus Clean Config"},
    {config::tkPkLite, ckNewPkLite, ckEditPkLite, std::nullopt,
     "Creating Configuration for PKLite Program", "Editing Configuration for PKlite Program", "",
     ""},
}};

void NewConfig(ToolKind kind) {
  EditToolConfig(kind, "");
}

void EditConfig(ToolKind kind) {
  // A cancelled dialog leaves the name empty: the screen opens blank, as
  // New does.
  std::string fileName;
  dialogs::ChooseFile(config::Extension(kind), "", "Select File", fileName);
  EditToolConfig(kind, fileName);
}

void SetDefault(const KindActions& k) {
  std::string path;
  if (!dialogs::ChooseFile(config::Extension(k.kind), "", k.setDefaultTitle, path)) {
    dialogs::MessageBox("No Default File Selected!", " Notice ");
    return;
  }
  // A refused path ends the action here, before anything is saved or loaded, so the defaults file
  // and the kind's loaded configuration stay as they were.
  if (!config::Defaults().setDefaultPath(k.kind, path)) {
    ReportPathTooLong(path);
    return;
  }
  config::SaveDefaults();
  // Loading at once puts the new default into force in the running program, not just at the next
  // start.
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
  // On Esc the entry screen puts back the configuration it found, or the one last made default
  // with F9. For PKLITE the reload below comes after that and has the last word, so this block
  // must follow the switch.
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

std::function<void()> FindMenuAction(uint16_t key) {
  for (const KindActions& k : kKinds) {
    if (key == k.newKey) return [&k] { RunKindAction(k, Action::New); };
    if (key == k.editKey) return [&k] { RunKindAction(k, Action::Edit); };
    // An empty optional compares unequal to every key, so PKLITE's row can never match here.
    if (key == k.setDefaultKey) return [&k] { RunKindAction(k, Action::SetDefault); };
  }
  if (key == ckProgramSettings) return &EditProgramOptions;
  // The keys of the "Help On.." entries are help topic numbers.
  if (IsHelpOnItem(key)) return [key] { help::ShowHelp(key); };
  // The empty function is what RunMenuAction tests for, so an unknown key does nothing.
  return {};
}

void RunMenuAction(uint16_t key) {
  if (const std::function<void()> action = FindMenuAction(key)) action();
}

}  // namespace editor
