#pragma once

namespace shell {

// The dispatch loop: lets the menu take keys and carries out each chosen
// entry's command with the menu and help line off the screen, until "eXit",
// Esc on the bar or Alt-X.
void RunMainMenu();

}  // namespace shell
