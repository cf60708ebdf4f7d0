#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace shell {

// Whether an archive holds a file as it is on disk.
enum class Held { Yes, Missing, Differs };

// An archive read back after a run, to see whether it holds the files the
// run was given. Each file is looked for under every name an archiver may
// have stored it by: the end of its path, from its own name up to the whole
// path without its leading "/". It is held when one such member has its
// size and its contents, the member's and the file's read side by side.
struct ArchiveCheck {
  bool made = true;         // false when there is no archive at all
  std::string error;        // why the archive cannot be read; empty when it was
  std::vector<Held> files;  // one for each file asked for, in order
};
ArchiveCheck CheckArchive(const std::string& archive, const std::vector<std::string>& files);

// What the report of a file that the check did not find says: "ZIP MADE AN
// ARCHIVE WITHOUT /srv/a.txt", "... WHERE /srv/a.txt DIFFERS", "... THAT
// CANNOT BE READ: /srv/a.txt", "ZIP MADE NO ARCHIVE: /srv/a.txt"; empty for
// a file it holds.
std::string CheckReport(std::string_view tool, const ArchiveCheck& check, size_t file,
                        std::string_view path);

}  // namespace shell
