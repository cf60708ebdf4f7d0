// Shows what a program on this terminal receives: puts the terminal in raw
// mode, prints "size <rows>x<cols>" at start and after every resize, then one
// line per read() with the bytes in hex ("[1b 5b 41]"), so the tests see how
// keys arrive and how they are split between reads. A lone "q" ends it.

#include <poll.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

namespace {

volatile sig_atomic_t resized = 0;

void OnWinch(int) {
  resized = 1;
}

void PrintSize() {
  winsize ws{};
  ioctl(STDIN_FILENO, TIOCGWINSZ, &ws);
  std::printf("size %dx%d\r\n", ws.ws_row, ws.ws_col);
  std::fflush(stdout);
}

}  // namespace

int main() {
  termios saved{};
  if (tcgetattr(STDIN_FILENO, &saved) != 0) return 2;
  termios raw = saved;
  cfmakeraw(&raw);
  tcsetattr(STDIN_FILENO, TCSANOW, &raw);

  // SIGWINCH stays blocked except inside ppoll, so no resize slips in
  // between the check and the wait.
  sigset_t winch, waiting;
  sigemptyset(&winch);
  sigaddset(&winch, SIGWINCH);
  sigprocmask(SIG_BLOCK, &winch, &waiting);
  sigdelset(&waiting, SIGWINCH);
  struct sigaction sa {};
  sa.sa_handler = OnWinch;
  sigemptyset(&sa.sa_mask);
  sigaction(SIGWINCH, &sa, nullptr);

  PrintSize();
  for (;;) {
    if (resized) {
      resized = 0;
      PrintSize();
    }
    pollfd in{STDIN_FILENO, POLLIN, 0};
    if (ppoll(&in, 1, nullptr, &waiting) < 0) {
      if (errno == EINTR) continue;
      break;
    }
    unsigned char buffer[256];
    const ssize_t n = read(STDIN_FILENO, buffer, sizeof buffer);
    if (n <= 0 || (n == 1 && buffer[0] == 'q')) break;
    std::printf("[");
    for (ssize_t i = 0; i < n; ++i) std::printf(i ? " %02x" : "%02x", buffer[i]);
    std::printf("]\r\n");
    std::fflush(stdout);
  }
  tcsetattr(STDIN_FILENO, TCSANOW, &saved);
  return 0;
}
