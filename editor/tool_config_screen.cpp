/*
 * Shows the entry screen for one tool configuration and carries out its save and make-default
 * commands. The fields edit a working copy, work_, through getters and setters named in a table,
 * while a second table supplies the texts that differ by kind. Hooks show the prompt before a
 * field and check or complete its value afterwards. F2 writes the working copy to a file, and F9
 * makes that file the default and reads it back. The shared loaded configuration changes only on
 * Esc, when it receives saved_.
 */
#include "editor/tool_config_screen.h"

#include <array>
#include <string_view>

#include "config/config_files.h"
#include "dialogs/boxes.h"
#include "dialogs/child_environment.h"
#include "dialogs/colours.h"
#include "dialogs/prompts.h"
#include "dialogs/screen_lines.h"
#include "editor/entry_common.h"
#include "os/files.h"
#include "terminal/console.h"
#include "toolkit/entry_screen.h"

namespace editor {
namespace {

using config::ToolConfig;
using config::ToolKind;
using screen::ColourPair;
using screen::Role;
using toolkit::FieldSpec;

// What changes on the screen with the kind.
struct KindLayout {
  std::string_view title;
  std::string_view pathLabel, nameLabel, targetLabel;
  std::string_view targetPrompt;
  bool targetIsDirectory;  // gets a final "/"; the virus tools take files too
};

// Indexed by the value of ToolKind in layout() and the constructor, so the rows must stand in the
// order of that enumeration.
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

// The values index kFields, whose rows are added to the screen in the same order, so the field
// numbers in the hooks match them. SpecOf also relies on kPath, kName and kOptions coming first.
enum Field : size_t { kPath, kName, kOptions, kTarget, kConfigName, kDescription };

// The fields in the order the cursor visits them, with the parts of the
// configuration they edit.
struct FieldLayout {
  int row, column, width;
  // May exceed width: the options field shows 28 columns but takes up to 40 characters, and the
  // description shows 29 of 50.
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

toolkit::WindowLook LookOf(const KindLayout& layout) {
  terminal::Console& console = terminal::TheConsole();
  const screen::ColourSet& blue = dialogs::BlueColours();
  return {toolkit::kSingleFrame, console.attr(blue, Role::Frame),
          console.pick(ColourPair{0x1F, 0x70}), console.attr(blue, Role::Shadow),
          std::string(layout.title)};
}

FieldSpec SpecOf(const FieldLayout& layout, size_t field) {
  terminal::Console& console = terminal::TheConsole();
  FieldSpec spec;
  spec.width = layout.width;
  spec.maxLength = layout.maxLength;
  spec.helpIndex = layout.helpIndex;
  spec.firstKeyReplaces = true;
  // The record holds as many bytes as the field takes characters of ASCII.
  spec.maxBytes = layout.maxLength;
  spec.colours.field = field == kOptions ? 0x0B : 0x07;
  // The first three fields, up to kOptions, share one pair of editing colours; the others take
  // theirs from the blue set.
  spec.colours.editing = field <= kOptions
                             ? console.pick(ColourPair{0x30, 0x0F})
                             : console.attr(dialogs::BlueColours(), Role::SelectedField);
  return spec;
}

// The entry screen of one kind while it is open: the configuration its
// fields edit and what the kind's loaded configuration becomes after Esc.
class ToolConfigScreen {
 public:
  ToolConfigScreen(ToolKind kind, const std::string& startFile);
  void run();

 private:
  const KindLayout& layout() const { return kLayouts[kind_]; }
  toolkit::TextBinding bind(const FieldLayout& layout);
  void build();
  std::string configFilePath() const;
  void showPrompt(size_t field) const;
  void addFinalSlash(const FieldLayout& layout);
  void afterField(size_t field);
  void saveConfigFile();
  void makeDefault();

  ToolKind kind_;
  ToolConfig work_;   // WorkConfig: what the fields edit
  ToolConfig saved_;  // SavedConfig: the kind's loaded configuration after Esc
  // Declared last so that it is destroyed first: its bindings and hooks point into this object,
  // which for the same reason must not be copied or moved once built.
  toolkit::EntryScreen screen_;
};

// Takes the copy for Esc before anything is edited. The file can be loaded after build() because
// the bindings read work_ whenever they are called. If the load fails, whatever it left in work_
// is cleared and the screen opens blank.
ToolConfigScreen::ToolConfigScreen(ToolKind kind, const std::string& startFile)
    : kind_(kind),
      saved_(config::LoadedConfigs()[kind]),
      screen_({3, 4, 73, 19}, LookOf(kLayouts[kind]),
              terminal::TheConsole().attr(dialogs::BlueColours(), Role::Text), EntryKeys()) {
  build();
  if (!startFile.empty() && !config::LoadToolConfig(startFile, work_)) work_.clear();
}

toolkit::TextBinding ToolConfigScreen::bind(const FieldLayout& layout) {
  return {[this, get = layout.get] { return (work_.*get)(); },
          [this, set = layout.set](std::string_view text) { return (work_.*set)(text); }};
}

void ToolConfigScreen::build() {
  terminal::Console& console = terminal::TheConsole();
  const ColourPair boxText{0x1F, 0x0F};
  const uint8_t label = console.attr(dialogs::BlueColours(), Role::Prompt);
  screen_.addText(2, 2, layout().pathLabel, label);
  screen_.addText(4, 2, layout().nameLabel, label);
  screen_.addText(6, 2, layout().targetLabel, label);
  screen_.addText(4, 32, "Options:", label);
  screen_.addText(8, 2, "Configuration File Name:", label);
  screen_.addText(10, 2, "Description of this Configuration:", label);
  screen_.addFrame(12, 2, 16, 69, toolkit::kSingleFrame, console.pick(ColourPair{0x1B, 0x0F}));
  screen_.addText(13, 4, " Enter Options required.     Include a Name for Config File.",
                  console.pick(boxText));
  screen_.addText(15, 4, " Save to Disk: F2.    Save as Default: F9.     Hit ESC to Quit.",
                  console.pick(boxText));

  for (size_t i = 0; i < kFields.size(); ++i)
    screen_.addField(kFields[i].row, kFields[i].column, SpecOf(kFields[i], i), bind(kFields[i]),
                     i == kConfigName);
  screen_.setPreEdit([this](size_t field) { showPrompt(field); });
  screen_.setPostEdit([this](size_t field) { afterField(field); });
  screen_.setErrorHook(&dialogs::ReportMenuError);
}

std::string ToolConfigScreen::configFilePath() const {
  // Nothing is put between the parts, so the program directory must end in a slash and the
  // extension must bring its own dot: "/jv/", "DAILY" and ".ZFG" give "/jv/DAILY.ZFG".
  return config::Defaults().programDir() + work_.configFileName() +
         std::string(config::Extension(kind_));
}

void ToolConfigScreen::showPrompt(size_t field) const {
  dialogs::ClearBottomLine();
  const std::string_view prompt = kFields[field].prompt;
  dialogs::WriteBottomLine(prompt.empty() ? layout().targetPrompt : prompt);
}

void ToolConfigScreen::addFinalSlash(const FieldLayout& field) {
  // The slash needs room of its own: a path that fills all 45 characters without one becomes 46
  // long, which the setter refuses, and the user is told.
  const std::string path = WithFinalSlash((work_.*field.get)());
  if (!(work_.*field.set)(path)) ReportPathTooLong(path);
}

void ToolConfigScreen::afterField(size_t field) {
  switch (field) {
    case kPath:
      addFinalSlash(kFields[kPath]);
      break;
    // Relies on the path field coming earlier, so that its final slash is already in place. A
    // missing program only brings up a message; the name stays and the configuration can still be
    // saved.
    case kName:
      // Programs carry no extension here: the name itself must be a program.
      if (!dialogs::ToolProgramExists(config::Defaults().programDir(), work_.programPath(),
                                      work_.programName()))
        dialogs::MessageBox("Program Not Found...", " Entry Error ");
      break;
    case kTarget:
      if (layout().targetIsDirectory) addFinalSlash(kFields[kTarget]);
      break;
    default:
      break;
  }
}

// Writes work_ to its file, asking first if the file exists; any answer but 'Y' leaves that file
// alone. Neither saved_ nor the loaded configuration changes, so F2 followed by Esc does not put
// the edits into force.
void ToolConfigScreen::saveConfigFile() {
  const std::string path = configFilePath();
  // The path must fit the defaults file's field, where F9 would put it.
  if (path.size() > config::DefaultsRecord::kPathCapacity) {
    ReportPathTooLong(path);
    return;
  }
  if (os::FileExists(path)) {
    const std::string_view question =
        kind_ == config::tkPkLite ? "File exists, Overwrite ?" : "File exists, Overwrite?";
    if (dialogs::AskYesNo(question) != 'Y') return;
  }
  config::SaveToolConfig(path, work_);
}

// Writes the defaults file but no configuration file. The named file is read back into work_, so
// after a successful load the fields show what is on disk, and edits not saved with F2 beforehand
// are replaced. A path that does not fit ends this before any change.
void ToolConfigScreen::makeDefault() {
  const std::string path = configFilePath();
  if (!config::Defaults().setDefaultPath(kind_, path)) {
    ReportPathTooLong(path);
    return;
  }
  config::SaveDefaults();
  config::LoadToolConfig(path, work_);
  // From now on Esc puts this configuration into force instead of the one found when the screen
  // opened.
  saved_ = work_;
}

void ToolConfigScreen::run() {
  terminal::Console& console = terminal::TheConsole();
  for (;;) {
    const terminal::Command command = screen_.run(console);
    if (command == kSaveCommand) {
      saveConfigFile();
    } else if (command == kMakeDefaultCommand) {
      makeDefault();
    } else if (command == terminal::Command::Quit) {
      // The only place where this screen changes the shared configuration; other edits in work_
      // are dropped with the object.
      config::LoadedConfigs()[kind_] = saved_;
      break;
    }
  }
  // The prompt and the top line are left to the callers: RunMenuLoop clears the bottom line and
  // RunKindAction the top one.
  screen_.close();
}

}  // namespace

void EditToolConfig(ToolKind kind, const std::string& startFile) {
  // The temporary lives until run() returns, so the hooks that point to it stay valid throughout.
  ToolConfigScreen(kind, startFile).run();
}

}  // namespace editor
