/*
 * Picks the descriptors for keys and screen once and keeps them for the whole process; until
 * OpenTerminal succeeds, Terminal gives the defaults 0 and 1.
 */
#include "os/terminal_device.h"

#include <fcntl.h>
#include <unistd.h>

namespace os {
namespace {

TerminalDevice device;
bool found = false;

}  // namespace

TerminalDevice OpenTerminal(std::string& why) {
  // Only success is remembered: after a failure the next call looks again.
  if (found) return device;
  if (!isatty(STDIN_FILENO)) {
    why = "standard input is not a terminal; start the program from a terminal";
    return {-1, -1};
  }
  int output = STDOUT_FILENO;
  if (!isatty(output)) {
    output = ::open("/dev/tty", O_WRONLY | O_NOCTTY | O_CLOEXEC);
    if (output < 0) {
      why = "standard output is redirected and there is no controlling terminal to draw on";
      return {-1, -1};
    }
  }
  device = {STDIN_FILENO, output};
  found = true;
  return device;
}

const TerminalDevice& Terminal() {
  return device;
}

}  // namespace os
