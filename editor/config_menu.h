#pragma once

#include <cstdint>
#include <memory>

#include "toolkit/menu.h"

namespace editor {

// The key of each entry of ConfigMenu, which the menu reports when the
// entry is chosen. The keys of the "Help On.." entries are the numbers of
// the help topics they show.
enum ConfigMenuKey : uint16_t {
  ckNewJv = 0,
  ckEditJv = 1,
  ckSetDefaultJv = 2,
  ckNewUnJv = 3,
  ckEditUnJv = 4,
  ckSetDefaultUnJv = 5,
  ckProgramSettings = 6,
  ckExitConfig = 7,
  // The entries with sub-menus, and those of their sub-menus.
  ckViewerMenu = 8,
  ckNewViewer = 12,
  ckEditViewer = 13,
  ckSetDefaultViewer = 14,
  ckExeMenu = 9,
  ckNewExe = 15,
  ckEditExe = 16,
  ckSetDefaultExe = 17,
  ckScanMenu = 10,
  ckNewScan = 18,
  ckEditScan = 19,
  ckSetDefaultScan = 20,
  ckCleanMenu = 11,
  ckNewClean = 21,
  ckEditClean = 103,
  ckSetDefaultClean = 23,
  ckPkLiteMenu = 24,
  ckNewPkLite = 25,
  ckEditPkLite = 26,
  ckHelpOnMenu = 27,
  ckHelpOnJevo = 32,
  ckHelpOnPkzip = 33,
  ckHelpOnPkunzip = 34,
  ckHelpOnLharc = 35,
  ckHelpOnArce = 36,
  ckHelpOnPkarc = 37,
  ckHelpOnPkxarc = 38,
  ckHelpOnZoo = 39,
  ckHelpOnPkpak = 28,
  ckHelpOnPkunpak = 29,
  ckHelpOnScan = 30,
  ckHelpOnClean = 101,
  ckHelpOnPklite = 102,
};

// Whether the key is one of the "Help On.." sub-menu's entries.
bool IsHelpOnItem(uint16_t key);

// ConfigMenu: the vertical menu of the configuration program with its
// sub-menus, in grey with single-line frames and drop shadows. Errors in
// building it go to the menu's error status.
std::unique_ptr<toolkit::Menu> BuildConfigMenu();

}  // namespace editor
