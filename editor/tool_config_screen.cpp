#include "editor/tool_config_screen.h"

#include <array>
#include <string_view>

#include "config/config_files.h"
#include "dialogs/boxes.h"
#include "dialogs/colours.h"
#include "dialogs/prompts.h"
#include "dialogs/screen_lines.h"
#include "editor/entry_common.h"
#include "os/files.h"
#include "toolkit/console.h"
#include "toolkit/entry_screen.h"

namespace editor {
namespace {

using config::ToolConfig;
using config::ToolKind;
using toolkit::ColourPair;
using toolkit::FieldSpec;
using toolkit::Role;

// What changes on the screen with the kind.
struct KindLayout {
  std::string_view title;
  std::string_view pathLabel, nameLabel, targetLabel;
  std::string_view targetPrompt;
  bool targetIsDirectory;  // gets a final "/"; the virus tools take files too
};

constexpr std::array<KindLayout, config::kToolKindCount> kLayouts = {{
    {"Configure JV Program",
     "Jv Program Path:", "Jv Program Name:", "Jv to Directory:", "Enter Directory Path ..", true},
    {"Configure UNJV Program", "UNJv Program Path:", "UNJv Program Name:", "UNJv to Directory:",
     "Enter Directory Path ..", true},
    {"Configure Archive Viewer Program",
     "FV Program Path:", "FV Program Name:", "View From Dir.:", "Enter Directory Path ..", true},
    {"Configure Exe Creation Program", "ExeZ Program Path:", "ExeZ Program Name:",
     "ExeZ to Directory:", "Enter Directory Path when appropriate to operation", true},
    {"Configure VIRUS SCAN Program", "Scan Program Path:", "Scan Program Name:", "Scan Dv/Dr/FN:",
     "Enter Drive, Directory or File Name to Process", false},
    {"Configure VIRUS CLEAN Program", "Clean Program Path:", "Clean Program Name:",
     "Clean Dv/Dr/FN:", "Enter Drive, Directory or File Name to Process", false},
    {"Configure Pklite",
     "Program Path:", "Program Name:", "Default Directory:", "Enter Default Path to Search", true},
}};

enum Field : size_t { kPath, kName, kOptions, kTarget, kConfigName, kDescription };

// The fields in the order the cursor visits them, with the parts of the
// configuration they edit.
struct FieldLayout {
  int row, column, width;
  size_t maxLength;
  int helpIndex;
  std::string_view prompt;  // empty: the kind's target prompt
  std::string (ToolConfig::*get)() const;
  bool (ToolConfig::*set)(std::string_view);
};

constexpr std::array<FieldLayout, 6> kFields = {{
    {2, 22, 45, 45, 1, "Enter Program Drive and Path", &ToolConfig::programPath,
     &ToolConfig::setProgramPath},
    {4, 22, 8, 8, 2, "Enter Program Name. (Without Extension) ", &ToolConfig::programName,
     &ToolConfig::setProgramName},
    {4, 42, 28, 40, 3, "Enter any of the Command Options Desired. F1:Help On.",
     &ToolConfig::options, &ToolConfig::setOptions},
    {6, 22, 45, 45, 4, "", &ToolConfig::targetDir, &ToolConfig::setTargetDir},
    {8, 28, 8, 8, 5, "Enter the name you want to Give this Configuration File",
     &ToolConfig::configFileName, &ToolConfig::setConfigFileName},
    {10, 38, 29, 50, 6, "Enter any Description you want for give this Configuration",
     &ToolConfig::description, &ToolConfig::setDescription},
}};

ToolConfig workConfig;   // WorkConfig: what the fields edit
ToolConfig savedConfig;  // SavedConfig: the kind's loaded configuration after Esc
ToolKind currentKind = config::tkArchive;

const KindLayout& Layout() {
  return kLayouts[currentKind];
}

toolkit::TextBinding Bind(const FieldLayout& layout) {
  return {[get = layout.get] { return (workConfig.*get)(); },
          [set = layout.set](std::string_view text) { return (workConfig.*set)(text); }};
}

FieldSpec SpecOf(const FieldLayout& layout, size_t field) {
  toolkit::Console& console = toolkit::TheConsole();
  FieldSpec spec;
  spec.width = layout.width;
  spec.maxLength = layout.maxLength;
  spec.helpIndex = layout.helpIndex;
  spec.firstKeyReplaces = true;
  spec.colours.field = field == kOptions ? 0x0B : 0x07;
  spec.colours.editing = field <= kOptions
                             ? console.pick(ColourPair{0x30, 0x0F})
                             : console.attr(dialogs::BlueColours(), Role::SelectedField);
  return spec;
}

std::string ConfigFilePath() {
  return config::Defaults().programDir() + workConfig.configFileName() +
         std::string(config::Extension(currentKind));
}

void ShowPrompt(size_t field) {
  dialogs::ClearBottomLine();
  const std::string_view prompt = kFields[field].prompt;
  dialogs::WriteBottomLine(prompt.empty() ? Layout().targetPrompt : prompt);
}

void AddFinalSlash(const FieldLayout& layout) {
  if (!(workConfig.*layout.set)(WithFinalSlash((workConfig.*layout.get)()))) ReportPathTooLong();
}

void AfterField(size_t field) {
  switch (field) {
    case kPath:
      AddFinalSlash(kFields[kPath]);
      break;
    case kName:
      // Programs carry no extension here: the name itself must be a program.
      if (!os::IsExecutableFile(workConfig.programPath() + workConfig.programName()))
        dialogs::MessageBox("Program Not Found...", " Entry Error ");
      break;
    case kTarget:
      if (Layout().targetIsDirectory) AddFinalSlash(kFields[kTarget]);
      break;
    default:
      break;
  }
}

void BuildScreen(toolkit::EntryScreen& screen) {
  toolkit::Console& console = toolkit::TheConsole();
  const ColourPair boxText{0x1F, 0x0F};
  const uint8_t label = console.attr(dialogs::BlueColours(), Role::Prompt);
  screen.addText(2, 2, Layout().pathLabel, label);
  screen.addText(4, 2, Layout().nameLabel, label);
  screen.addText(6, 2, Layout().targetLabel, label);
  screen.addText(4, 32, "Options:", label);
  screen.addText(8, 2, "Configuration File Name:", label);
  screen.addText(10, 2, "Description of this Configuration:", label);
  screen.addFrame(12, 2, 16, 69, toolkit::kSingleFrame, console.pick(ColourPair{0x1B, 0x0F}));
  screen.addText(13, 4, " Enter Options required.     Include a Name for Config File.",
                 console.pick(boxText));
  screen.addText(15, 4, " Save to Disk: F2.    Save as Default: F9.     Hit ESC to Quit.",
                 console.pick(boxText));

  for (size_t i = 0; i < kFields.size(); ++i)
    screen.addField(kFields[i].row, kFields[i].column, SpecOf(kFields[i], i), Bind(kFields[i]),
                    i == kConfigName);
  screen.setPreEdit(&ShowPrompt);
  screen.setPostEdit(&AfterField);
  screen.setErrorHook(&dialogs::ReportMenuError);
}

void SaveConfigFile() {
  const std::string path = ConfigFilePath();
  if (os::FileExists(path)) {
    const std::string_view question =
        currentKind == config::tkPkLite ? "File exists, Overwrite ?" : "File exists, Overwrite?";
    if (dialogs::AskYesNo(question) != 'Y') return;
  }
  config::SaveToolConfig(path, workConfig);
}

void MakeDefault() {
  const std::string path = ConfigFilePath();
  if (!config::Defaults().setDefaultPath(currentKind, path)) {
    ReportPathTooLong();
    return;
  }
  config::SaveDefaults();
  config::LoadToolConfig(path, workConfig);
  savedConfig = workConfig;
}

}  // namespace

std::string& EditFileName() {
  static std::string name;
  return name;
}

void EditToolConfig(ToolKind kind, bool startBlank) {
  toolkit::Console& console = toolkit::TheConsole();
  currentKind = kind;
  toolkit::WindowLook look{toolkit::kSingleFrame, console.attr(dialogs::BlueColours(), Role::Frame),
                           console.pick(ColourPair{0x1F, 0x70}),
                           console.attr(dialogs::BlueColours(), Role::Shadow),
                           std::string(Layout().title)};
  toolkit::EntryScreen screen({3, 4, 73, 19}, std::move(look),
                              console.attr(dialogs::BlueColours(), Role::Text), EntryKeys());
  BuildScreen(screen);

  savedConfig = config::LoadedConfigs()[kind];
  workConfig.clear();
  if (!startBlank && !config::LoadToolConfig(EditFileName(), workConfig)) workConfig.clear();
  EditFileName().clear();

  for (;;) {
    const toolkit::Command command = screen.run(console);
    if (command == kSaveCommand) {
      SaveConfigFile();
    } else if (command == kMakeDefaultCommand) {
      MakeDefault();
    } else if (command == toolkit::Command::Quit) {
      config::LoadedConfigs()[kind] = savedConfig;
      break;
    }
  }
  screen.close(console.screen());
}

}  // namespace editor
