#include "shell/commands.h"

#include <map>

#include "shell/change_directory.h"
#include "shell/directory_utilities.h"
#include "shell/file_viewer.h"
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
      {4, [] { SelectFiles("*.*"); }},          // "Select Files"
      {9, &ChangeDirectory},                    // "Change Dir"
      {11, &RequestExit},                       // "eXit      <Alt-X>"
      {16, [] { DirectoryUtilities("*.*"); }},  // "File Utilities"
      {41, &ViewTextFile},                      // "View Text File"
  };
  return commands;
}

}  // namespace

void RunShellCommand(uint16_t command) {
  const auto& commands = Commands();
  if (const auto it = commands.find(command); it != commands.end()) it->second();
}

}  // namespace shell
