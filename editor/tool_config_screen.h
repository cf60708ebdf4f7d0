#pragma once

#include <string>

#include "config/tool_kind.h"

namespace editor {

// The entry screen on which a configuration of the kind is filled in,
// starting from the configuration file startFile, or blank when that is
// empty or cannot be read. F2 saves it as ProgramDir + its name + the
// kind's extension, F9 makes that file the kind's default, Esc leaves.
// After Esc the kind's loaded configuration is what it was before, or what
// the last F9 made default.
void EditToolConfig(config::ToolKind kind, const std::string& startFile);

}  // namespace editor
