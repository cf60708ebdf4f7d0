#pragma once

#include <string>
#include <string_view>

namespace shell {

// The file utilities: a list of the current directory (ordinary files
// matching `mask` and subdirectories) in which the user marks files and then
// copies them (Alt-C) or moves them (Alt-M) to a directory typed in, or
// deletes them (Alt-D) after a question. Every operation ends with no entry
// marked. Ctrl-D changes the directory, after which every entry matching
// `mask` is listed, hidden and system files too. Esc leaves.
void DirectoryUtilities(std::string_view mask);

// A typed destination directory with doubled separators reduced to one.
// Names keep their spelling and length.
std::string CleanDestination(std::string_view typed);

}  // namespace shell
