/*
 * Builds the configuration program's menu from a static table. Each table entry holds a main-menu
 * item and, where it opens one, the sub-menu's rectangle and items. The builder adds the
 * separators, then walks the table to add items and sub-menus, and finally hands the whole list to
 * the menu it returns. The same table answers whether a key belongs to the help sub-menu, so the
 * menu and that test cannot drift apart.
 */
#include "editor/config_menu.h"

#include <string_view>
#include <vector>

#include "dialogs/colours.h"
#include "toolkit/menu_pane.h"
#include "toolkit/window.h"

namespace editor {
namespace {

using screen::Rect;
using toolkit::MenuItem;
using toolkit::MenuList;

// Separators drawn in black on grey instead of the set's separator colour.
constexpr screen::ColourPair kDarkSeparator{0x70, 0x70};

// The interior has one row for each item, both corner rows included: rows 12 to 14 hold three
// items. Adding an item therefore means enlarging the rectangle too.
struct SubMenu {
  Rect interior;
  std::vector<MenuItem> items;
};

struct TopEntry {
  MenuItem item;
  // Empty for an entry that is chosen directly and opens nothing.
  std::optional<SubMenu> subMenu;
};

// Shared by the main menu and its sub-menus so that they look alike; sub-menus pass an empty
// title.
toolkit::MenuLook Look(std::string_view title) {
  return {dialogs::GreyColours(), toolkit::kSingleFrame, true, std::string(title)};
}

// The table is built on the first call and lives until the program ends, so references into it
// stay valid. The first number of an item is its row within its own menu, starting at 1; main-menu
// rows skip those that the separators take.
const std::vector<TopEntry>& TopEntries() {
  static const std::vector<TopEntry> entries = {
      {{"New JV Config", 1, 5, ckNewJv, "Add New JV Configuration"}, {}},
      {{"Edit JV Config", 2, 1, ckEditJv, "Edit Previously created Configuration"}, {}},
      {{"Set Default JV Config", 3, 1, ckSetDefaultJv,
        "Select a Default JV Configuration for JEVO"},
       {}},
      {{"New UnJV Config", 5, 5, ckNewUnJv, "Create new UnJV Configuration"}, {}},
      {{"Edit UnJV Config", 6, 2, ckEditUnJv, "Edit previously created UnJV Configuration"}, {}},
      {{"Set Default UnJV Config", 7, 7, ckSetDefaultUnJv,
        "Select Default UnJv Configuration for JEVO"},
       {}},
      {{"Archive File Viewer Settings", 9, 1, ckViewerMenu, "Archive List View Configuration"},
       SubMenu{{41, 12, 56, 14},
               {{"New Config", 1, 1, ckNewViewer, "Create new Config for JEVO Archive viewer"},
                {"Edit Config", 2, 1, ckEditViewer, "Edit Configuration"},
                {"Select Default", 3, 1, ckSetDefaultViewer,
                 "Select Default Configuration for JEVO"}}}},
      {{"Exe Archive Setup", 10, 8, ckExeMenu, "Self-Extracting File Configuration/EXE"},
       SubMenu{{41, 13, 55, 15},
               {{"New Config", 1, 1, ckNewExe, "Create New Configuration"},
                {"Edit Config", 2, 1, ckEditExe, "Edit Configuration"},
                {"Select Config", 3, 1, ckSetDefaultExe, "Select Default"}}}},
      {{"Scan Setup", 11, 4, ckScanMenu, "Scan Configuration"},
       SubMenu{{41, 14, 56, 16},
               {{"New Config", 1, 1, ckNewScan, "New Configuration"},
                {"Edit Config", 2, 1, ckEditScan, "Edit Configuration"},
                {"Select Default", 3, 1, ckSetDefaultScan, "Select Default"}}}},
      {{"Clean Setup", 12, 1, ckCleanMenu, "Clean Configuration"},
       SubMenu{{41, 15, 56, 17},
               {{"New Config", 1, 1, ckNewClean, "New Configuration"},
                {"Edit Config", 2, 1, ckEditClean, "Edit Configuration"},
                {"Select Default", 3, 1, ckSetDefaultClean, "Select Default"}}}},
      {{"PKlite Configuration", 13, 3, ckPkLiteMenu, "Setup Menus for PKLite"},
       SubMenu{{41, 16, 52, 17},
               {{"New Setup", 1, 1, ckNewPkLite, "New configuration for pklite"},
                {"Edit Setup", 2, 1, ckEditPkLite, "Edit Pklite Configuration"}}}},
      {{"Help On..", 15, 6, ckHelpOnMenu, "Help on......."},
       SubMenu{{44, 9, 54, 21},
               {{"JEVO", 1, 1, ckHelpOnJevo, "Help on JEVO"},
                {"PKZIP", 2, 4, ckHelpOnPkzip, "Help on PKZIP"},
                {"PKUNZIP", 3, 1, ckHelpOnPkunzip, "Help on PKUNzip"},
                {"LHARC/LHA", 4, 1, ckHelpOnLharc, "Help on LHarc programs"},
                {"ARCE", 5, 1, ckHelpOnArce, "Help on Arce Program"},
                {"PKARC", 6, 4, ckHelpOnPkarc, "Help on PKarc"},
                {"PKXARC", 7, 3, ckHelpOnPkxarc, "Help on PkUnArc"},
                {"ZOO", 8, 2, ckHelpOnZoo, "Help on Zoo"},
                {"PKPAK", 9, 5, ckHelpOnPkpak, "PKPAK HELP"},
                {"PKUNPAK", 10, 3, ckHelpOnPkunpak, "PKUNPAK HELP"},
                {"SCAN", 11, 1, ckHelpOnScan, "SCAN HELP"},
                {"CLEAN", 12, 1, ckHelpOnClean, "CLEAN HELP"},
                {"PkLite", 13, 5, ckHelpOnPklite, "Help on PkWares PKLite"}}}},
      {{"JEVO Program Settings", 17, 6, ckProgramSettings, "Other Configurations"}, {}},
      {{"Exit Config", 19, 2, ckExitConfig, "Exit Configuration"}, {}},
  };
  return entries;
}

struct SeparatorRow {
  int row;
  bool dark;
};

// These rows fill the gaps between the main menu's items: items stand on 1 to 3 and 5 to 7, which
// leaves 4 for a separator. Moving an item to another row means checking this list as well.
constexpr SeparatorRow kSeparators[] = {{4, true}, {8, true}, {14, false}, {16, false}, {18, true}};

}  // namespace

// Looks the key up in the table instead of testing a range, since the help keys are not
// contiguous: they are 28 to 30, 32 to 39, 101 and 102. The key of the entry that opens the
// sub-menu, 27, gives false.
bool IsHelpOnItem(uint16_t key) {
  for (const TopEntry& entry : TopEntries()) {
    if (entry.item.key != ckHelpOnMenu) continue;
    // The optional is dereferenced unchecked, so the help entry must keep its sub-menu.
    for (const MenuItem& item : entry.subMenu->items)
      if (item.key == key) return true;
  }
  return false;
}

std::unique_ptr<toolkit::Menu> BuildConfigMenu() {
  // Rows 4 to 22 give 19 interior rows, matching the last item's row 19.
  auto list = std::make_unique<MenuList>(Rect{9, 4, 39, 22}, Look("JEVO Config Program"));
  for (const SeparatorRow& s : kSeparators)
    list->addSeparator(s.row, s.dark ? std::optional(kDarkSeparator) : std::nullopt);
  for (const TopEntry& entry : TopEntries()) {
    list->addItem(entry.item);
    // An entry's own item is already added here, so a plain entry needs nothing more.
    if (!entry.subMenu) continue;
    MenuList& sub = list->addSubMenu(entry.subMenu->interior, Look(""));
    for (const MenuItem& item : entry.subMenu->items) sub.addItem(item);
  }
  // The list changes owner here, so nothing may be added through the local pointer afterwards.
  return std::make_unique<toolkit::Menu>(std::move(list));
}

}  // namespace editor
