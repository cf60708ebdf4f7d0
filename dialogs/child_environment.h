#pragma once

#include <string>
#include <string_view>

#include "os/environment.h"

namespace dialogs {

// The environment every started program inherits: a private copy of the
// program's own, whose PATH the shell sets.
void PrepareChildEnvironment();
// The tools' PATH for a directory list (entries joined by ':'): the list,
// followed by the system's standard utility path. Empty entries are
// dropped: on this host an empty entry would mean the current directory.
std::string ToolsPath(std::string_view directories);
// Sets the children's PATH to ToolsPath(directories), as the last entry of
// the environment.
void SetChildPath(std::string_view directories);
// Whether a run would find a configuration's program: ProgramPath +
// ProgramName as written when the path is given, else the name looked up on
// the tools' PATH of the program directory.
bool ToolProgramExists(std::string_view programDir, std::string_view programPath,
                       std::string_view programName);
void RestoreEnvironment();

// The PATH a child started now looks for programs on.
std::string ChildSearchPath();

// What a child started now receives: the private copy once it is made, the
// program's own environment before and after.
const os::Environment& ChildEnvironment();

}  // namespace dialogs
