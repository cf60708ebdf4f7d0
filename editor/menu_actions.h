#pragma once

#include <cstdint>

namespace editor {

// Carries out the menu entry with that key: the New, Edit and Set default
// entries of each kind, the program settings and the help topics. The
// menu is off the screen meanwhile.
void RunMenuAction(uint16_t key);

}  // namespace editor
