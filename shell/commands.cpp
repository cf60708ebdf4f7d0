#include "shell/commands.h"

#include <map>

#include "shell/accessory_runs.h"
#include "shell/archive_listing.h"
#include "shell/archive_name.h"
#include "shell/change_directory.h"
#include "shell/default_config.h"
#include "shell/directory_utilities.h"
#include "shell/dos_command.h"
#include "shell/extract_names.h"
#include "shell/file_viewer.h"
#include "shell/run_tool.h"
#include "shell/select_archive.h"
#include "shell/select_files.h"
#include "shell/shell_state.h"

namespace shell {
namespace {

void RequestExit() {
  State().ExitRequested = true;
}

// Each menu entry's command number and what it does.
const std::map<uint16_t, void (*)()>& Commands() {
  static const std::map<uint16_t, void (*)()> commands = {
      {4, [] { SelectFiles("*.*"); }},                         // "Select Files"
      {9, &ChangeDirectory},                                   // "Change Dir"
      {11, &RequestExit},                                      // "eXit      <Alt-X>"
      {15, &DosCommand},                                       // "Dos Command"
      {16, [] { DirectoryUtilities("*.*"); }},                 // "File Utilities"
      {24, &ViewArchiveList},                                  // "View/Edit Archive List"
      {41, &ViewTextFile},                                     // "View Text File"
      {5, [] { AskArchiveName(State().ArchiveName); }},        // "Name Archive "
      {7, [] { ChangeCurrentConfig(config::tkArchive); }},     // "Change Default" (JEvo)
      {8, [] { RunTool(RunKind::Archive); }},                  // "Start JV"
      {10, [] { ChooseDefaultConfig(config::tkViewer); }},     // "Select Archive Viewer"
      {12, [] { ChooseDefaultConfig(config::tkScan); }},       // "Select Default for Scan "
      {13, [] { ChooseDefaultConfig(config::tkClean); }},      // "Select Default Clean"
      {14, [] { ChooseDefaultConfig(config::tkExeMaker); }},   // "Select EXE Default"
      {19, &SelectArchiveToExtract},                           // "Select FileName"
      {20, &AskExtractNames},                                  // "Files to DeArchive"
      {22, [] { ChangeCurrentConfig(config::tkUnarchive); }},  // "Change Default" (UnJEvo)
      {23, [] { RunTool(RunKind::Unarchive); }},               // "Start UnJevo"
      {28, [] { ChooseDefaultConfig(config::tkArchive); }},    // "Select Default JV "
      {31, [] { ChooseDefaultConfig(config::tkUnarchive); }},  // "Select Default UnJV"
      {42, &MakeExe},                                          // "Make EXE"
      {43, [] { RunTool(RunKind::Scan); }},                    // "Virus Scan"
      {44, [] { RunTool(RunKind::Clean); }},                   // "Run Clean"
      {103, &CompressExecutable},                              // "Run Pklite"
  };
  return commands;
}

}  // namespace

void RunShellCommand(uint16_t command) {
  const auto& commands = Commands();
  if (const auto it = commands.find(command); it != commands.end()) it->second();
}

}  // namespace shell
