#pragma once

#include <span>
#include <string>
#include <string_view>

#include "config/records.h"
#include "dialogs/run_report.h"

namespace shell {

// The command lines of the tool runs, joined from a configuration's fields.
// The program (path and name) goes in as one word of the command
// interpreter's language, as it is looked for before the run; the other
// texts the user wrote as command text (options, target) go in as written;
// every argument that names a file, and the virus name, goes in as one word, so a name
// holding blanks, quotes or ";" stays one argument and runs nothing. An
// empty argument adds nothing, so the blanks around it stay. Nothing is cut.

// The archive an archive run adds to, as the archiver is told of it: an
// archive chosen in "Select FileName" is a full path and stands for
// itself; a typed name lies in the archiver's target directory. (The file
// the archiver keeps there is ArchiveFileOf.)
std::string ArchivePath(const config::ToolConfig& tool, std::string_view archiveName);

// Adds one file to the archive: program, options, the archive (a typed name
// joined to the target directory; "./NAME" for a name that starts with "-"
// when the target is empty), the file.
std::string ArchiveCommand(const config::ToolConfig& tool, std::string_view archiveName,
                           std::string_view file);
// Adds many files in one run: the same line with the files, one word each,
// in order. With more than one the archive word has a folder ("./NAME"
// when the target is empty), so that a wrapper tells it from a key word.
std::string ArchiveCommand(const config::ToolConfig& tool, std::string_view archiveName,
                           std::span<const std::string> files);
// Works on a whole archive: program, options, the archive, then the target
// standing alone at the end. The de-archive and self-extracting runs.
std::string ArchiveToTargetCommand(const config::ToolConfig& tool, std::string_view archive);
// De-archives one name: the whole-archive line, a blank and the name.
std::string ExtractCommand(const config::ToolConfig& tool, std::string_view archive,
                           std::string_view extractName);
// De-archives many names in one run: the whole-archive line, then a blank
// and each name, in order. With `markMany` and more than one name, the word
// "--" stands before them, where a wrapper finds the end of the target.
std::string ExtractCommand(const config::ToolConfig& tool, std::string_view archive,
                           std::span<const std::string> names, bool markMany);
// Lists the archive: program, options, the archive. What the tool prints
// is caught from its terminal, so it can ask (a password) as it lists.
std::string ListingCommand(const config::ToolConfig& tool, std::string_view archive);
// Scans the target with the options after it.
std::string ScanCommand(const config::ToolConfig& tool);
// Cleans the file of the virus; with no file, the configuration's target
// (as written) in its place.
std::string CleanCommand(const config::ToolConfig& tool, std::string_view file,
                         std::string_view virusName);
// Compresses the executable, under the new name when one is given.
std::string ExeCompressionCommand(const config::ToolConfig& tool, std::string_view file,
                                  std::string_view newName);

// What the report of a run of the tool names: the tool by its program name,
// the program as its command line names it, and the file worked on.
dialogs::RunSubject ToolSubject(const config::ToolConfig& tool, std::string_view file);

}  // namespace shell
