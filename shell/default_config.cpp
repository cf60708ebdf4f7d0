#include "shell/default_config.h"

#include <algorithm>
#include <array>
#include <string>
#include <string_view>

#include "config/config_files.h"
#include "dialogs/boxes.h"
#include "dialogs/choose_file.h"
#include "dialogs/screen_lines.h"

namespace shell {
namespace {

// What an entry shows: its top line and the file dialog's title.
struct EntryTexts {
  config::ToolKind kind;
  std::string_view topLine;
  std::string_view title;
};

constexpr std::array kSetupEntries = {
    EntryTexts{config::tkArchive, "Select Default Archive Configuration", "Select JV Config"},
    EntryTexts{config::tkUnarchive, "Selecting New default DeArchiving Configuration",
               "Select UnJV Config"},
    EntryTexts{config::tkViewer, "Selecting default Archive File Viewer Configuration",
               "Select FileViewer Config"},
    EntryTexts{config::tkScan, "Selecting Default Configuration for Scan Program",
               "Select Virus Scan Config"},
    EntryTexts{config::tkClean, " Select Default Setup for Clean Program",
               "Select Virus Clean Config"},
    EntryTexts{config::tkExeMaker, "Select Default Exe Archive Configuration",
               "Select ExeArchive Config"},
};

constexpr std::array kChangeEntries = {
    EntryTexts{config::tkArchive, "Selecting Configuration for Archiving Program",
               "Select JV Config"},
    EntryTexts{config::tkUnarchive, "Selecting new DeArchive Settings to Use",
               "Select UnJV Config"},
};

template <size_t N>
const EntryTexts* Find(const std::array<EntryTexts, N>& entries, config::ToolKind kind) {
  const auto it = std::find_if(entries.begin(), entries.end(),
                               [kind](const EntryTexts& e) { return e.kind == kind; });
  return it == entries.end() ? nullptr : &*it;
}

enum class Choice { None, Taken, Refused };

// Lets the user pick a configuration file of the kind in the current
// directory and makes its path the kind's default in the record. A path
// the record cannot hold is refused: cut, it would name another file.
Choice ChooseConfigFile(const EntryTexts& entry) {
  config::DefaultsRecord& defaults = config::Defaults();
  std::string path = defaults.defaultPath(entry.kind);
  if (!dialogs::ChooseFile(config::Extension(entry.kind), "", entry.title, path))
    return Choice::None;
  if (!defaults.setDefaultPath(entry.kind, path)) {
    dialogs::FileMessageBox("Path too long for the defaults file, not changed...", " ERROR ", path);
    return Choice::Refused;
  }
  return Choice::Taken;
}

void LoadDefaultIntoSlot(config::ToolKind kind) {
  config::LoadToolConfig(config::Defaults().defaultPath(kind), config::LoadedConfigs()[kind]);
}

}  // namespace

void ChooseDefaultConfig(config::ToolKind kind) {
  const EntryTexts* entry = Find(kSetupEntries, kind);
  if (!entry) return;
  dialogs::WriteTopLine(entry->topLine);
  switch (ChooseConfigFile(*entry)) {
    case Choice::Taken:
      config::SaveDefaults();
      LoadDefaultIntoSlot(kind);
      break;
    case Choice::None:
      dialogs::MessageBox("No Default File Selected!", " Notice ");
      break;
    case Choice::Refused:
      break;
  }
  dialogs::ClearTopLine();
}

void ChangeCurrentConfig(config::ToolKind kind) {
  const EntryTexts* entry = Find(kChangeEntries, kind);
  if (!entry) return;
  dialogs::WriteTopLine(entry->topLine);
  // Leaving the dialog reloads the configuration the default already names.
  if (ChooseConfigFile(*entry) != Choice::Refused) LoadDefaultIntoSlot(kind);
  dialogs::ClearTopLine();
}

}  // namespace shell
