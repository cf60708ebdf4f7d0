#pragma once

#include <cstdint>
#include <string_view>

#include "toolkit/help_window.h"
#include "toolkit/menu.h"

namespace shell {

// The menu bar with its four pull-down sub-menus, and the help line on row
// 25 that shows the highlighted entry's help text. Both live from
// OpenMenuAndHelpLine to ReleaseMenuAndHelpLine.
toolkit::Menu& MainMenu();
toolkit::HelpWindow& HelpLine();

// Builds MainMenu: 0, or the toolkit's error code when an entry could not
// be added.
uint16_t BuildMainMenu();
// Builds the menu and the help line, links them and draws them. False after
// "Error initializing menu: " and the status went to standard output.
bool OpenMenuAndHelpLine();
void ReleaseMenuAndHelpLine();

// The menu's current-item hook: the entry's help text in the help line.
void ShowItemHelp(const toolkit::MenuItem* item);

}  // namespace shell
