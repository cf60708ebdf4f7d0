#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "config/records.h"
#include "config/tool_kind.h"
#include "os/run_outcome.h"
#include "shell/archive_type.h"

namespace shell {

// Whether a configuration's program reads archives of a type, known by the
// program it runs (the samples' wrappers by the tool they run); empty for a
// program not known here, which is never refused.
std::optional<bool> ReadsArchive(const config::ToolConfig& tool, ArchiveType type);

// A member's name as the archive stores it (see ArchiveMember::name),
// spelt as the configuration's program takes it to name that member: lha
// reads each byte of an lzh's name as a letter of ISO-8859-1, 7z takes an
// lzh's "\" for the end of a folder's name; the others take it as stored.
std::string MemberNameFor(const config::ToolConfig& tool, ArchiveType type,
                          std::string_view stored);

// How a de-archiver takes several names to extract in one run, known by its
// program.
enum class ManyNames {
  kNo,            // one name a run: arc, and every program not known here
  kAfterArchive,  // unzip, 7z, lha, tar: each word after the archive (and
                  // the target as written) is a name
  kAfterTarget,   // arj: the same, but a first name ending in "/" would be the
                  // folder to extract into, so only where a target stands first
  kAfterMark,     // the samples' wrappers: the target, the word "--", then
                  // the names (see samples/bin/archive_target.sh)
};
ManyNames ManyNamesOf(const config::ToolConfig& tool);

// Whether the tool ended saying that it cannot unpack the archive's
// compression or encryption method (unzip's status 81).
bool CannotUnpackMethod(const config::ToolConfig& tool, const os::RunOutcome& outcome);
// After such an end: another configuration of `kind` that reads the
// archive, of another family, offered as ArchiveReader offers one; none
// when there is none or the user takes none.
std::optional<config::ToolConfig> ReaderOfItsMethod(config::ToolKind kind,
                                                    const std::string& archive,
                                                    const config::ToolConfig& failed);

// The configurations of `kind` in the program directory that read `type`:
// those of the family that made the type first, then the others, each in
// the order of their file names.
std::vector<config::ToolConfig> ReadersOf(config::ToolKind kind, ArchiveType type);

// The configuration of `kind` (de-archive or listing) to run on `archive`:
// the loaded default, unless the archive's type is one the default is known
// not to read. Then the configurations of ReadersOf are offered one after
// the other (Y takes one for this run, N offers the next; after the last
// the default runs); when none reads it, the user is told so, and nothing
// is to run: empty.
std::optional<config::ToolConfig> ArchiveReader(config::ToolKind kind, const std::string& archive);

}  // namespace shell
