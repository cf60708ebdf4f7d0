#pragma once

#include <cstddef>
#include <string_view>

namespace shell {

// The most files SelectedFiles holds.
inline constexpr size_t kMaxSelectedFiles = 150;

// The selection screen: a directory list of the current directory (files
// matching `mask`, every attribute) in which the user marks files, and
// " File Selections Made " beside it, the files added to SelectedFiles so
// far. SelectedFiles starts empty; F2 adds the marked files' full paths in
// list order (past kMaxSelectedFiles the rest are refused with a message),
// F3 marks all, F4 clears the marks, F5 empties SelectedFiles, F9 asks the
// archive name and archives the selected files at once, Tab scrolls the
// selections, Ctrl-D changes the directory,
// Esc ends the screen and leaves SelectedFiles as it is.
void SelectFiles(std::string_view mask);

}  // namespace shell
