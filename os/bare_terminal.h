#pragma once

#include <string>
#include <string_view>

namespace os {

// The terminal while the program's screen has let it go, for a command that
// has the whole of it.

// Clears the terminal on standard output and puts its cursor top left, for
// a program that is given the whole of it.
void ClearTerminal();

// Blanks the terminal's first line, the cursor staying where it is.
void ClearTerminalFirstLine();

// Writes text to the terminal and waits for one key press, which is read
// and discarded (with the bytes of a key's escape sequence); returns the
// bytes the key sent.
std::string PromptForKeyOnTerminal(std::string_view text);

}  // namespace os
