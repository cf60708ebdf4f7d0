#include "shell/archiver_family.h"

#include <algorithm>
#include <array>

#include "config/config_files.h"
#include "dialogs/text.h"
#include "os/files.h"
#include "os/paths.h"
#include "shell/command_lines.h"

namespace shell {
namespace {

const std::array<ArchiverFamily, 12> kArchivers = {{
    {"zip", "zip", true, true},
    {"7z", "7z", true, true},
    {"7za", "7z", true, true},
    {"7zr", "7z", true, true},
    {"lha", "lzh", true, true},
    {"jvlha", "lzh", true, true},
    {"tar", "", true, true},
    {"jvtar", "tar", true, true},
    // libarchive reads no arj and no arc: what they make goes unchecked.
    {"arj", "arj", false, true},
    {"jvarj", "arj", false, true},
    // arc takes a pattern, never a list of files.
    {"arc", "arc", false, false},
    {"jvarc", "arc", false, false},
}};

// The file an archiver keeps at `path`: the path itself when it names a
// file, else the path with `extension` added when that one does (an
// archiver adds it to a name without one), else the path.
std::string ArchiveOnDisk(const std::string& path, std::string_view extension) {
  if (extension.empty() || os::FileExists(path)) return path;
  const std::string withExtension = path + "." + std::string(extension);
  return os::FileExists(withExtension) ? withExtension : path;
}

}  // namespace

const ArchiverFamily* KnownArchiver(const config::ToolConfig& tool) {
  const std::string program = os::SplitPath(tool.programName()).name;
  const auto known = std::find_if(kArchivers.begin(), kArchivers.end(),
                                  [&](const ArchiverFamily& a) { return a.program == program; });
  return known == kArchivers.end() ? nullptr : &*known;
}

std::string ArchiveFileOf(const config::ToolConfig& tool, std::string_view archiveName) {
  const ArchiverFamily* family = KnownArchiver(tool);
  return ArchiveOnDisk(ArchivePath(tool, archiveName),
                       family ? family->extension : config::Defaults().defaultExt());
}

bool OneRunPerFile(const config::ToolConfig& tool) {
  return dialogs::UpperCase(tool.description()).find("ONE RUN PER FILE") != std::string::npos;
}

}  // namespace shell
