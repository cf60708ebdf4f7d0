#pragma once

#include <string_view>

#include "os/environment.h"
#include "os/run_outcome.h"
#include "runner/kept_output.h"

namespace runner {

// Runs the command through the command interpreter as if on the program's
// own terminal, which it gets whole: on a pty of its own the terminal's
// size and in the terminal's modes (but that the suspend key suspends
// nothing, as in a run window), whose output goes to the terminal
// unchanged and into `kept`, and which gets what the user types there
// unchanged, but for terminal::kStopKey, which stops the run as in a run window. The
// terminal is raw meanwhile and gets its modes back after; a resize of the
// terminal resizes the pty. Returns how the run ended, once the child has
// been reaped and its output passed on. For a terminal handed over by the
// program's screen (Backend::suspend).
os::RunOutcome RunOnTerminal(std::string_view command, const os::Environment& environment,
                             KeptOutput& kept);

}  // namespace runner
