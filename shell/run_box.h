#pragma once

#include "config/records.h"

namespace shell {

// Opens the framed box a tool runs in, over the interior columns 2 to 78,
// rows 4 to 22, titled with the tool's program name in capitals; its run
// windows lie inside. CloseBox closes it.
void OpenRunBox(const config::ToolConfig& tool);

}  // namespace shell
