#pragma once

namespace shell {

// The main menu command "View/Edit Archive List": choose an archive, run
// the viewer tool on it with its output caught in the scratch file
// "List.JV$" in the program directory, show that file in a viewer, and
// delete it again.
void ViewArchiveList();

}  // namespace shell
