#pragma once

#include <functional>
#include <string_view>

#include "terminal/backend.h"
#include "terminal/console.h"

namespace shell {

// Gives the terminal the shell runs on. The shell asks for it only when it
// first needs the screen, so the start-up checks that end the program with
// a line on standard output leave the terminal as the user had it.
using TerminalOpener = std::function<terminal::Backend&()>;

// For the length of one run of the shell: the opener to use, and at the end
// the console released and the terminal put back as it was found.
class TerminalSession {
 public:
  explicit TerminalSession(TerminalOpener opener);
  ~TerminalSession();
  TerminalSession(const TerminalSession&) = delete;
  TerminalSession& operator=(const TerminalSession&) = delete;
};

// The program's console, opened on first use.
terminal::Console& ShellConsole();
// Releases the console and puts the terminal back as it was found.
void CloseShellConsole();

// Writes one line on standard output, after putting the terminal back if
// the screen was in use.
void WriteConsoleLine(std::string_view line);

}  // namespace shell
