#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "os/environment.h"
#include "os/run_outcome.h"

namespace os {

// Runs argv (argv[0] a path) on this program's own terminal (standard
// input, output and error) and waits for it. It runs in a process group of
// its own that has the terminal's foreground, so the terminal's interrupt
// key stops it and not this program; the terminal's modes are saved before
// and put back after it. Returns how it ended. The terminal's quit key
// (Ctrl-\) is the stop key here: a child that its signal ended was stopped
// by the user.
RunOutcome RunInForeground(const std::vector<std::string>& argv, const Environment& environment);

// Clears the terminal on standard output and puts its cursor top left, for
// a program that is given the whole of it.
void ClearTerminal();

// Writes text to the terminal and waits for one key press, which is read
// and discarded (with the bytes of a key's escape sequence).
void PromptForKeyOnTerminal(std::string_view text);

}  // namespace os
