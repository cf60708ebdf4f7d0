#pragma once

namespace editor {

// The entry screen of the program-wide options in the defaults record:
// program directory, default extension, log switch and log file name. The
// fields change the record in memory at once; F2 saves it, Esc leaves.
void EditProgramOptions();

}  // namespace editor
