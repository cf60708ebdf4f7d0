#pragma once

#include <string>
#include <vector>

namespace shell {

// What the shell carries from one command to the next, for the whole run.
struct ShellState {
  std::string ArchiveName;                 // the current archive or chosen file
  std::string NewExeName;                  // new name of an executable to compress
  std::vector<std::string> SelectedFiles;  // files chosen for the next archive run
  std::vector<std::string> ExtractNames;   // names to take out of an archive
  std::string VirusName;                   // virus name or code for the cleaner
  bool ExitRequested = false;              // set by "eXit"; ends the dispatch loop
};

ShellState& State();
// Everything empty, as at the start of a run.
void ResetState();

}  // namespace shell
