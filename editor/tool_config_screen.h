#pragma once

#include <string>

#include "config/tool_kind.h"

namespace editor {

// EditFileName: the configuration file the next tool entry screen starts
// from; the screen empties it. Empty means the screen starts blank.
std::string& EditFileName();

// The entry screen on which a configuration of the kind is filled in: F2
// saves it as ProgramDir + its name + the kind's extension, F9 makes that
// file the kind's default, Esc leaves. After Esc the kind's loaded
// configuration is what it was before, or what the last F9 made default.
void EditToolConfig(config::ToolKind kind, bool startBlank);

}  // namespace editor
