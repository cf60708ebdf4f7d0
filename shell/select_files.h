#pragma once

#include <string_view>

namespace shell {

// The selection screen: a directory list of the current directory (files
// matching `mask`, every attribute) in which the user marks files, and
// " File Selections Made " beside it, the files added to SelectedFiles so
// far. SelectedFiles starts empty; F2 adds the marked files' full paths in
// list order (the list grows as needed), F3 marks all, F4 clears the marks,
// F5 empties SelectedFiles, F9 asks the archive name and archives the
// selected files at once, Tab scrolls the selections, Ctrl-D changes the
// directory (the list keeps the mask), Esc ends the screen and leaves
// SelectedFiles as it is.
void SelectFiles(std::string_view mask);

}  // namespace shell
