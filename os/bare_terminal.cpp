/*
 * Talks to the terminal directly with escape sequences and a plain read. Output goes to the
 * terminal device's descriptor, while modes and keys are taken from standard input.
 */
#include "os/bare_terminal.h"

#include <poll.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>

#include "os/files.h"
#include "os/terminal_device.h"

namespace os {

void ClearTerminal() {
  (void)WriteFully(Terminal().output, "\x1b[H\x1b[2J");
}

// ESC 7 saves the cursor and ESC 8 restores it. The literal is split so that these digits are not
// read as part of the hex escape.
void ClearTerminalFirstLine() {
  (void)WriteFully(Terminal().output,
                   "\x1b"
                   "7\x1b[1;1H\x1b[2K\x1b"
                   "8");
}

std::string PromptForKeyOnTerminal(std::string_view text) {
  (void)WriteFully(Terminal().output, text);
  termios saved{};
  const bool haveModes = tcgetattr(STDIN_FILENO, &saved) == 0;
  if (haveModes) {
    // One key, unechoed; Ctrl-C is a key here too, not an interrupt.
    termios single = saved;
    single.c_lflag &= ~tcflag_t(ICANON | ECHO | ISIG);
    single.c_iflag &= ~tcflag_t(IXON);
    single.c_cc[VMIN] = 1;
    single.c_cc[VTIME] = 0;
    tcsetattr(STDIN_FILENO, TCSANOW, &single);
  }
  std::string bytes;
  char key[64];
  ssize_t n;
  do {
    n = read(STDIN_FILENO, key, sizeof key);
  } while (n < 0 && errno == EINTR);
  if (n > 0) bytes.append(key, size_t(n));
  // The rest of an escape sequence follows within moments.
  pollfd more{STDIN_FILENO, POLLIN, 0};
  // Stops after 30 ms of silence; skipped when the first read gave end of input or an error.
  while (n > 0 && poll(&more, 1, 30) > 0 && (n = read(STDIN_FILENO, key, sizeof key)) > 0)
    bytes.append(key, size_t(n));
  if (haveModes) tcsetattr(STDIN_FILENO, TCSANOW, &saved);
  return bytes;
}

}  // namespace os
