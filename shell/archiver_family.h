#pragma once

#include <string>
#include <string_view>

#include "config/records.h"

namespace shell {

// What is known of an archive configuration's program, by its name (the
// samples' wrappers by the tool they run).
struct ArchiverFamily {
  std::string_view program;
  // What the program adds to an archive's name that has no extension; none
  // when it writes the name as given.
  std::string_view extension;
  bool readBack = false;   // libarchive reads what it makes, so that it can be checked
  bool manyFiles = false;  // it takes many files in one run, as many as the line holds
};
// The family of the configuration's program; none for a program not known
// here, whose archives go unchecked.
const ArchiverFamily* KnownArchiver(const config::ToolConfig& tool);

// The file an archive run of the configuration writes to, the one file
// name that the append guard, the check of the archive and the line that
// says what a run did all go by: its ArchivePath when that names a file,
// else with the extension the family adds to a name without one (the
// default extension for a program not known here) when that one does, else
// its ArchivePath.
std::string ArchiveFileOf(const config::ToolConfig& tool, std::string_view archiveName);

// Whether the user chose one run per file for the configuration (per name,
// for a de-archiver): its description says "one run per file" (in any
// case). JEVO's records keep no other setting of it, so that their bytes
// stay as they are.
bool OneRunPerFile(const config::ToolConfig& tool);

}  // namespace shell
