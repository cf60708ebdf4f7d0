#pragma once

#include <cstdint>
#include <string_view>

namespace dialogs {

// Runs a command line through the command interpreter on the whole screen:
// the terminal is handed to it (cleared first) and the program's screen
// comes back afterwards. The AndWait form then writes a line end and " Press
// Any Key to Continue... " after the command's output and waits for a key
// before the screen comes back. On a terminal that cannot be handed over
// (the headless one), the run is drawn over the whole screen instead.
void RunDosCommand(std::string_view command);
void RunDosCommandAndWait(std::string_view command);

// Runs a command line through the command interpreter with its output drawn
// in bright white on black in the run window, columns left..right and rows
// top..bottom (1-based); the AndWait form pauses for a key afterwards.
void RunCommandInWindow(std::string_view command, uint8_t left, uint8_t top, uint8_t right,
                        uint8_t bottom);
void RunCommandInWindowAndWait(std::string_view command, uint8_t left, uint8_t top, uint8_t right,
                               uint8_t bottom);

}  // namespace dialogs
