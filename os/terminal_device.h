#pragma once

#include <string>

namespace os {

// The terminal the programs work on. Keys come from standard input, which
// must be a terminal; the screen goes to standard output, or, when that is
// redirected, to the controlling terminal (/dev/tty), as pagers do, so
// that the program's console lines still go where the user sent them.
struct TerminalDevice {
  int input = 0;   // standard input
  int output = 1;  // standard output, or the descriptor opened on /dev/tty
};

// Finds the terminal once, the first time; later calls give the same. On
// failure `why` says in a sentence why there is none and input is -1.
TerminalDevice OpenTerminal(std::string& why);

// The terminal found by OpenTerminal, or standard input and output before.
const TerminalDevice& Terminal();

}  // namespace os
