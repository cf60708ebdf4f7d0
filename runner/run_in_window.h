#pragma once

#include <cstdint>
#include <string_view>

#include "os/environment.h"

namespace runner {

// The result of a run whose window is not a window: nothing was run.
inline constexpr int16_t kInvalidWindow = 99;
// The stage of the notification given once the child program has ended, or
// could not be executed.
inline constexpr int kChildEnded = 2;
inline constexpr std::string_view kPausePrompt = " Press Any Key to Continue... ";

// Runs `command` (through the command interpreter when useInterpreter is
// set) with `environment` on a pty the size of the run window, columns
// left..right and rows top..bottom of the screen (1-based, inclusive), and
// draws its output into that window in attr by DrawOutputChar, starting
// from the screen's cursor moved into the window. Keys typed meanwhile go to
// the child. Returns when the child has ended and all its output is drawn:
// 0 when it ran, kInvalidWindow (nothing drawn or run) when left > right,
// top > bottom or left or top is 0, else the error number of a failed start.
// The window's contents and the cursor after the output stay.
int16_t RunInWindow(std::string_view command, bool useInterpreter, uint8_t left, uint8_t top,
                    uint8_t right, uint8_t bottom, uint8_t attr,
                    const os::Environment& environment);
// The same, with PauseAfterRun once the child has ended.
int16_t RunInWindowAndWait(std::string_view command, bool useInterpreter, uint8_t left, uint8_t top,
                           uint8_t right, uint8_t bottom, uint8_t attr,
                           const os::Environment& environment);

// At stage kChildEnded only: a line end and the pause prompt in the
// console's text window at its cursor, then one key, read and discarded.
void PauseAfterRun(int stage);

}  // namespace runner
