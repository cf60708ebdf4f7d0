#pragma once

#include <string>

#include "terminal/keys.h"

namespace runner {

// The bytes a terminal sends for a key, for a child program that reads its
// terminal: typed characters in UTF-8, Enter as CR, Backspace as DEL, Ctrl
// and a letter as its control code (Ctrl-C is 03h, which interrupts the
// child), Alt as an ESC prefix, and the cursor and function keys as xterm
// sends them. Empty for a key no terminal sends, and for a mouse event.
std::string KeyBytes(terminal::Key key);

}  // namespace runner
