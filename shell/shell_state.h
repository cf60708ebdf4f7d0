#pragma once

#include <string>
#include <vector>

namespace shell {

// A name to take out of an archive: as typed, which is how the tool's own
// listing spells it, or as the archive stores it (picked from the list of
// members), which the run spells for the de-archiver it starts.
struct ExtractName {
  std::string name;
  bool stored = false;

  ExtractName(std::string text, bool asStored = false) : name(std::move(text)), stored(asStored) {}
  ExtractName(const char* text) : name(text) {}
  bool operator==(const ExtractName&) const = default;
};

// What the shell carries from one command to the next, for the whole run.
struct ShellState {
  std::string ArchiveName;                 // the current archive or chosen file
  std::string NewExeName;                  // new name of an executable to compress
  std::vector<std::string> SelectedFiles;  // files chosen for the next archive run
  std::vector<ExtractName> ExtractNames;   // names to take out of an archive
  std::string VirusName;                   // virus name or code for the cleaner
  // What the last archive or de-archive run did, when all of it succeeded:
  // for the top line until the next key.
  std::string DoneLine;
  bool ExitRequested = false;  // set by "eXit"; ends the dispatch loop
};

ShellState& State();
// Everything empty, as at the start of a run.
void ResetState();

}  // namespace shell
