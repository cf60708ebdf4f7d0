/*
 * Lets the user edit the program-wide options directly in the shared defaults record. A table
 * gives the place, size and prompt of the fields, and BuildScreen binds them to the record's
 * getters and setters. While the screen runs, its hooks show the prompt before a field is edited
 * and put a final slash on the program directory afterwards. F2 writes the record to disk and the
 * screen stays open until Esc.
 */
#include "editor/program_options_screen.h"

#include <array>
#include <string_view>

#include "config/config_files.h"
#include "dialogs/boxes.h"
#include "dialogs/colours.h"
#include "dialogs/screen_lines.h"
#include "editor/entry_common.h"
#include "terminal/console.h"
#include "toolkit/entry_screen.h"

namespace editor {
namespace {

using config::DefaultsRecord;
using screen::Role;
using toolkit::FieldSpec;

// These values index kFields and are also compared with the field number that the hooks receive.
// The rows of kFields and the add calls in BuildScreen therefore have to keep this order.
enum Field : size_t { kProgramDir, kDefaultExt, kKeepLog, kLogFileName };

struct FieldLayout {
  std::string_view label;
  int labelColumn;
  int row, column, length, helpIndex;
  std::string_view prompt;
};

// A field starts one blank after its label: "JEVO Program Path:" has 18 characters from column 4,
// so it ends in column 21 and its field starts in column 23.
constexpr std::array<FieldLayout, 4> kFields = {{
    {"JEVO Program Path:", 4, 2, 23, 30, 1, "Enter the JEVO program path"},
    {"Default Archive Extension:", 4, 5, 31, 3, 2, "Enter a default Archive extension, if Desired"},
    {"Save log of Files:", 4, 8, 23, 1, 3,
     "Enter T if you want to keep a log file of Archives Made"},
    {"Log File Name:", 26, 8, 41, 12, 4, "Enter the name of the Logfile you want to keep"},
}};

DefaultsRecord& Record() {
  return config::Defaults();
}

FieldSpec SpecOf(const FieldLayout& layout) {
  terminal::Console& console = terminal::TheConsole();
  FieldSpec spec;
  spec.width = layout.length;
  spec.maxLength = size_t(layout.length);
  spec.helpIndex = layout.helpIndex;
  spec.firstKeyReplaces = true;
  // The record holds as many bytes as the field takes characters of ASCII.
  spec.maxBytes = size_t(layout.length);
  spec.colours.field = console.attr(dialogs::BlueColours(), Role::Field);
  spec.colours.editing = console.attr(dialogs::BlueColours(), Role::SelectedField);
  return spec;
}

// Both functions fetch the record anew on each call, so the screen keeps no copy of it. The
// setter's result tells the field whether the text was stored.
toolkit::TextBinding Bind(std::string (DefaultsRecord::*get)() const,
                          bool (DefaultsRecord::*set)(std::string_view)) {
  return {[get] { return (Record().*get)(); },
          [set](std::string_view text) { return (Record().*set)(text); }};
}

void ShowPrompt(size_t field) {
  dialogs::ClearBottomLine();
  dialogs::WriteBottomLine(kFields[field].prompt);
}

void AfterField(size_t field) {
  if (field != kProgramDir) return;
  // Other code joins file names straight onto the program directory, so the slash has to be in the
  // record itself. The setter can refuse the longer text, which is then reported.
  const std::string dir = WithFinalSlash(Record().programDir());
  if (!Record().setProgramDir(dir)) ReportPathTooLong(dir);
}

void BuildScreen(toolkit::EntryScreen& screen) {
  const uint8_t label = terminal::TheConsole().attr(dialogs::BlueColours(), Role::Prompt);
  for (const FieldLayout& f : kFields) screen.addText(f.row, f.labelColumn, f.label, label);
  screen.addField(kFields[kProgramDir].row, kFields[kProgramDir].column,
                  SpecOf(kFields[kProgramDir]),
                  Bind(&DefaultsRecord::programDir, &DefaultsRecord::setProgramDir));
  screen.addField(kFields[kDefaultExt].row, kFields[kDefaultExt].column,
                  SpecOf(kFields[kDefaultExt]),
                  Bind(&DefaultsRecord::defaultExt, &DefaultsRecord::setDefaultExt));
  screen.addYesNoField(
      kFields[kKeepLog].row, kFields[kKeepLog].column, SpecOf(kFields[kKeepLog]),
      [] { return Record().keepLog(); }, [](bool keep) { Record().setKeepLog(keep); });
  screen.addField(kFields[kLogFileName].row, kFields[kLogFileName].column,
                  SpecOf(kFields[kLogFileName]),
                  Bind(&DefaultsRecord::logFileName, &DefaultsRecord::setLogFileName));
  screen.setPreEdit(&ShowPrompt);
  screen.setPostEdit(&AfterField);
  screen.setErrorHook(&dialogs::ReportMenuError);
}

}  // namespace

void EditProgramOptions() {
  terminal::Console& console = terminal::TheConsole();
  const screen::ColourSet& blue = dialogs::BlueColours();
  toolkit::WindowLook look{toolkit::kSingleFrame, console.attr(blue, Role::Frame),
                           console.attr(blue, Role::Title), console.attr(blue, Role::Shadow),
                           "Other JEVO Options"};
  toolkit::EntryScreen screen({21, 7, 76, 17}, std::move(look), console.attr(blue, Role::Text),
                              EntryKeys());
  BuildScreen(screen);
  dialogs::WriteTopLine("Other JEVO program options F2: Save New options  ESC: Exit JEVO options");
  // Commands other than Quit lead back into the screen. Esc does not undo edits: they stay in the
  // record in memory, and any later SaveDefaults, such as the one after Set default, writes them
  // too.
  for (;;) {
    const terminal::Command command = screen.run(console);
    if (command == kSaveCommand) config::SaveDefaults();
    if (command == terminal::Command::Quit) break;
  }
  screen.close();
  dialogs::ClearTopLine();
  dialogs::ClearBottomLine();
}

}  // namespace editor
