#pragma once

#include <cstdint>
#include <functional>

namespace editor {

// What the menu entry with that key does: the New, Edit and Set default
// entries of each kind, the program settings and the help topics. Empty
// for a key that no such entry has ("Exit Config" ends the menu instead).
std::function<void()> FindMenuAction(uint16_t key);

// Carries out the menu entry with that key, if it has an action. The menu
// is off the screen meanwhile.
void RunMenuAction(uint16_t key);

}  // namespace editor
