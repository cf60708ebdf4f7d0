#pragma once

#include "config/tool_kind.h"

namespace shell {

// The "Setup" entries: the user picks a configuration file of the kind in
// the current directory; its full path becomes the kind's default in the
// defaults record, the defaults file in the current directory is saved at
// once and the file is loaded into the kind's slot. Without a choice: "No
// Default File Selected!" and nothing changes. A path too long for the
// record is refused with a message and nothing changes. For the archive,
// de-archive, viewer, scan, clean and self-extracting kinds.
void ChooseDefaultConfig(config::ToolKind kind);

// The "Change Default" entries: as above, but nothing is saved, and without
// a choice the slot is loaded again from the file the default already
// names. For the archive and de-archive kinds.
void ChangeCurrentConfig(config::ToolKind kind);

}  // namespace shell
