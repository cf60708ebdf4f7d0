#pragma once

#include <string_view>

#include "os/environment.h"

namespace dialogs {

// The environment every started program inherits: a private copy of the
// program's own, whose PATH the shell sets.
void PrepareChildEnvironment();
// Sets the children's PATH to the given directory list (entries joined by
// ':'), followed by the system's standard utility path, as the last entry of
// the environment. Empty entries are dropped: on this host an empty entry
// would mean the current directory.
void SetChildPath(std::string_view directories);
void RestoreEnvironment();

// What a child started now receives: the private copy once it is made, the
// program's own environment before and after.
const os::Environment& ChildEnvironment();

}  // namespace dialogs
