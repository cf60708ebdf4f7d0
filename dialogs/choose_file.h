#pragma once

#include <string>
#include <string_view>

namespace dialogs {

// Lets the user pick a file in the file dialog: the files of `directory`
// (ending in a separator; empty for the current directory) whose names end
// in `extension` (".ZFG", or ".*" for all), whatever the case of their
// letters. On a choice, fileName gets the file's full path as the system
// spells it, whatever its length, and the result is true; Cancel or Esc
// leaves fileName as it was and gives false. A directory that cannot be
// read shows "Error opening File Dialog Box" with the error number and
// gives false.
bool ChooseFile(std::string_view extension, std::string_view directory, std::string_view title,
                std::string& fileName);

}  // namespace dialogs
