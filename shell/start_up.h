#pragma once

#include <cstdint>

#include "shell/terminal_session.h"

namespace shell {

// The least free memory the shell starts with.
inline constexpr uint64_t kRequiredMemory = 125000;

// The whole run of the shell: the start-up checks, the welcome banner, the
// menu until the user leaves, and the way out. Returns the exit code: 0,
// also when no configuration was found, and 1 for lack of memory or a menu
// that cannot be built.
int StartShell(TerminalOpener openTerminal);

// False, after "Not Enough Memory. " and the amount went to standard output,
// when less than kRequiredMemory is free.
bool CheckFreeMemory(uint64_t freeBytes);
// Loads the defaults file and the default tool configurations and gives
// the tools' PATH the program directory. False, after its line went to
// standard output, when the defaults file or the archive or de-archive
// configuration cannot be loaded; the program then ends with exit code 0.
bool LoadStartupConfigs();
// The shaded backdrop with the welcome banner for 950 ms; keys typed
// meanwhile stay for the menu.
void ShowWelcome();
// Removes the menu and help line and leaves an empty light-grey-on-black
// screen with the normal cursor.
void EndShell();

}  // namespace shell
