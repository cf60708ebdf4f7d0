#pragma once

#include <string>

namespace shell {

// Lets the user choose a directory from the tree of the current drive and
// makes it the program's current directory (its drive becomes current with
// it), or shows why not: "Error Selecting Directory" when nothing was
// chosen, "Directory Not Found" when the directory cannot be entered.
void ChangeDirectory();

// Shows the tree of every directory of a drive in a window at columns 50 to
// 75, rows 3 to 22, with the highlight on the drive's current directory.
// Enter chooses the highlighted directory, Ctrl-C asks for another drive
// (an unknown one sounds the bell and empties the tree), Esc leaves. True,
// with the chosen directory's full path in `path`, when one was chosen;
// false with an empty path otherwise.
bool DirectoryTree(char drive, std::string& path);

}  // namespace shell
