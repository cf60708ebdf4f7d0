/*
 * Ties the menu's command numbers to the functions that carry them out. A table built once maps a
 * number to a handler without arguments; looking up gives the handler or null, and running calls
 * it when there is one. The handlers work on the shared shell state, which is how a name chosen by
 * one command reaches a later run.
 */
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

// Only sets a flag. The menu loop reads it after the handler has returned, so the screen is put in
// order before the program leaves the loop.
void RequestExit() {
  State().ExitRequested = true;
}

// What each command of the menu does.
const std::map<uint16_t, CommandHandler>& Commands() {
  // Built at the first call and kept from then on. Handlers are plain function pointers, so the
  // lambdas must capture nothing; they supply the fixed argument, such as the tool kind, that the
  // called function needs.
  static const std::map<uint16_t, CommandHandler> commands = {
      {cmSelectFiles, [] { SelectFiles("*.*"); }},
      {cmNameArchive, [] { AskArchiveName(State().ArchiveName); }},
      {cmChangeJvDefault, [] { ChangeCurrentConfig(config::tkArchive); }},
      {cmStartJv, [] { RunTool(RunKind::Archive); }},
      {cmChangeDir, &ChangeDirectory},
      {cmExit, &RequestExit},
      {cmSelectFileName, &SelectArchiveToExtract},
      {cmFilesToDeArchive, &AskExtractNames},
      {cmChangeUnJvDefault, [] { ChangeCurrentConfig(config::tkUnarchive); }},
      {cmStartUnJevo, [] { RunTool(RunKind::Unarchive); }},
      {cmViewArchiveList, &ViewArchiveList},
      {cmSelectDefaultJv, [] { ChooseDefaultConfig(config::tkArchive); }},
      {cmSelectDefaultUnJv, [] { ChooseDefaultConfig(config::tkUnarchive); }},
      {cmSelectArchiveViewer, [] { ChooseDefaultConfig(config::tkViewer); }},
      {cmSelectDefaultScan, [] { ChooseDefaultConfig(config::tkScan); }},
      {cmSelectDefaultClean, [] { ChooseDefaultConfig(config::tkClean); }},
      {cmSelectExeDefault, [] { ChooseDefaultConfig(config::tkExeMaker); }},
      {cmViewTextFile, &ViewTextFile},
      {cmMakeExe, &MakeExe},
      {cmVirusScan, [] { RunTool(RunKind::Scan); }},
      {cmRunClean, [] { RunTool(RunKind::Clean); }},
      {cmRunPklite, &CompressExecutable},
      {cmDosCommand, &DosCommand},
      {cmFileUtilities, [] { DirectoryUtilities("*.*"); }},
  };
  return commands;
}

}  // namespace

CommandHandler FindShellCommand(uint16_t command) {
  // Searched with find, because a number without a command must give null and leave the table
  // unchanged.
  const auto& commands = Commands();
  const auto it = commands.find(command);
  return it == commands.end() ? nullptr : it->second;
}

void RunShellCommand(uint16_t command) {
  if (const CommandHandler handler = FindShellCommand(command)) handler();
}

}  // namespace shell
