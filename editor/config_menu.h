#pragma once

#include <cstdint>
#include <memory>

#include "toolkit/menu.h"

namespace editor {

// The keys of the menu entries that the program acts on by number; the
// other keys are listed with their entries.
inline constexpr uint16_t kProgramSettingsItem = 6;
inline constexpr uint16_t kExitConfigItem = 7;

// Whether the key is one of the "Help On.." sub-menu's entries.
bool IsHelpOnItem(uint16_t key);

// ConfigMenu: the vertical menu of the configuration program with its
// sub-menus, in grey with single-line frames and drop shadows. Errors in
// building it go to the menu's error status.
std::unique_ptr<toolkit::Menu> BuildConfigMenu();

}  // namespace editor
