#include "toolkit/ncurses_backend.h"

#include <fcntl.h>
#include <langinfo.h>
#include <poll.h>
#include <signal.h>
#include <sys/epoll.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <clocale>
#include <cstring>
#include <ctime>
#include <string>

#include <ncursesw/curses.h>
#undef timeout  // a curses macro; KeyDecoder has a method of that name

#include "os/fatal_signals.h"
#include "os/runtime_error.h"
#include "toolkit/glyphs.h"
#include "toolkit/utf8.h"

namespace toolkit {
namespace {

// CGA colour numbers in ANSI order: CGA 1 is blue where ANSI 1 is red.
constexpr int kAnsiFromCga[16] = {0, 4, 2, 6, 1, 5, 3, 7, 8, 12, 10, 14, 9, 13, 11, 15};

bool active = false;
bool clearOnShutdown = false;
termios originalModes;
bool haveOriginalModes = false;
bool hadForeground = false;   // this program's group had the terminal at start
bool mouseReporting = false;  // the terminal reports the mouse now
bool terminalHasMouse = false;
struct sigaction cursesStop {};  // curses' own SIGTSTP handler, which this one wraps
int winchPipe[2] = {-1, -1};

// Button presses and releases (1000) in the SGR form (1006); a terminal
// that does not know that form sends the older one. Each mode goes in a
// sequence of its own, as some terminals take only the first mode of a
// list. Async-signal-safe.
void SetMouseReporting(bool on) {
  static const char kOn[] = "\x1b[?1000h\x1b[?1006h";
  static const char kOff[] = "\x1b[?1006l\x1b[?1000l";
  [[maybe_unused]] ssize_t n =
      on ? write(STDOUT_FILENO, kOn, sizeof kOn - 1) : write(STDOUT_FILENO, kOff, sizeof kOff - 1);
  mouseReporting = on;
}

// Stopped, the program leaves the terminal to the shell, whose input must
// not fill with mouse reports; curses does the rest of the hand-over.
void OnStop(int sig, siginfo_t* info, void* context) {
  const int saved = errno;
  const bool reporting = mouseReporting;
  if (reporting) SetMouseReporting(false);
  if (cursesStop.sa_flags & SA_SIGINFO) {
    cursesStop.sa_sigaction(sig, info, context);
  } else {
    cursesStop.sa_handler(sig);
  }
  if (reporting) SetMouseReporting(true);
  errno = saved;
}

void WrapCursesStopHandler() {
  struct sigaction current {};
  sigaction(SIGTSTP, nullptr, &current);
  const bool function = (current.sa_flags & SA_SIGINFO) ||
                        (current.sa_handler != SIG_DFL && current.sa_handler != SIG_IGN);
  if (!function || current.sa_sigaction == OnStop) return;
  cursesStop = current;
  struct sigaction wrapper = current;
  wrapper.sa_sigaction = OnStop;
  wrapper.sa_flags |= SA_SIGINFO;
  sigaction(SIGTSTP, &wrapper, nullptr);
}

void OnWinch(int) {
  const int saved = errno;
  if (winchPipe[1] >= 0) [[maybe_unused]]
    ssize_t n = write(winchPipe[1], "w", 1);
  errno = saved;
}

// Puts the terminal back from a signal handler, with async-signal-safe
// calls only. During a full-screen run the child's group has the terminal,
// and changing its modes from the background would stop this program with
// SIGTTOU instead of letting it end: ignored, the change is made, and the
// terminal goes back to this program's group as the shell gave it.
void RestoreTerminalFromSignal() {
  struct sigaction ignore {};
  ignore.sa_handler = SIG_IGN;
  sigemptyset(&ignore.sa_mask);
  sigaction(SIGTTOU, &ignore, nullptr);
  if (hadForeground) tcsetpgrp(STDIN_FILENO, getpgrp());
  if (haveOriginalModes) tcsetattr(STDIN_FILENO, TCSANOW, &originalModes);
  if (mouseReporting) SetMouseReporting(false);
  static const char kReset[] = "\x1b[0m\x1b[?25h\x1b[?1049l\r\n";
  [[maybe_unused]] ssize_t n = write(STDOUT_FILENO, kReset, sizeof kReset - 1);
}

void TerminalSize(int& cols, int& rows) {
  winsize ws{};
  if (ioctl(STDOUT_FILENO, TIOCGWINSZ, &ws) == 0 && ws.ws_col > 0 && ws.ws_row > 0) {
    cols = ws.ws_col, rows = ws.ws_row;
  } else {
    cols = COLS, rows = LINES;
  }
}

attr_t MonochromeAttributes(uint8_t attr) {
  const int fg = attr & 0x0F, bg = (attr >> 4) & 0x07;
  attr_t result = A_NORMAL;
  if (bg != 0 && (fg & 7) != 7) result |= A_REVERSE;  // dark on light: inverse
  if (fg & 8) result |= A_BOLD;
  if (bg == 0 && fg == 1) result |= A_UNDERLINE;  // the monochrome underline attribute
  return result;
}

}  // namespace

NcursesBackend::NcursesBackend(int minWidth, int minHeight) {
  std::setlocale(LC_ALL, "");
  utf8_ = std::strcmp(nl_langinfo(CODESET), "UTF-8") == 0;
  haveOriginalModes = tcgetattr(STDIN_FILENO, &originalModes) == 0;
  hadForeground = haveOriginalModes && tcgetpgrp(STDIN_FILENO) == getpgrp();

  if (newterm(nullptr, stdout, stdin) == nullptr) {
    std::fprintf(stderr, "Cannot use this terminal (TERM=%s).\n", getenv("TERM") ?: "");
    std::exit(1);
  }
  active = true;
  clearOnShutdown = false;
  os::SetRunTimeErrorCleanup(&NcursesBackend::Shutdown);
  raw();
  noecho();
  nonl();
  keypad(stdscr, FALSE);
  meta(stdscr, TRUE);
  intrflush(stdscr, FALSE);
  leaveok(stdscr, FALSE);

  // The mouse where the terminal's description says it reports one.
  const char* mouseKey = tigetstr(const_cast<char*>("kmous"));
  terminalHasMouse = mouseKey != nullptr && mouseKey != (char*)-1 && *mouseKey != '\0';
  if (terminalHasMouse) {
    WrapCursesStopHandler();
    SetMouseReporting(true);
  }

  monochrome_ = !has_colors();
  if (!monochrome_) {
    start_color();
    colours_ = COLORS;
  }

  TerminalSize(termWidth_, termHeight_);
  width_ = std::max(minWidth, termWidth_);
  height_ = std::max(minHeight, termHeight_);
  shown_.assign(size_t(width_) * size_t(height_), Cell{0xFFFFFFFF, 0});

  if (pipe2(winchPipe, O_CLOEXEC | O_NONBLOCK) == 0) {
    struct sigaction sa {};
    sa.sa_handler = OnWinch;
    sigemptyset(&sa.sa_mask);
    sigaction(SIGWINCH, &sa, nullptr);
    const int set = epoll_create1(EPOLL_CLOEXEC);
    epoll_event key{EPOLLIN, {.fd = STDIN_FILENO}}, resize{EPOLLIN, {.fd = winchPipe[0]}};
    if (set >= 0 && epoll_ctl(set, EPOLL_CTL_ADD, STDIN_FILENO, &key) == 0 &&
        epoll_ctl(set, EPOLL_CTL_ADD, winchPipe[0], &resize) == 0) {
      inputFd_ = set;
    } else if (set >= 0) {
      close(set);
    }
  }
  os::SetFatalSignalStep(os::FatalSignalStep::kRestoreTerminal, RestoreTerminalFromSignal);
}

NcursesBackend::~NcursesBackend() {
  Shutdown();
  if (inputFd_ != STDIN_FILENO) close(inputFd_);
}

void NcursesBackend::Shutdown() {
  if (!active) return;
  active = false;
  if (mouseReporting) SetMouseReporting(false);
  curs_set(1);
  endwin();
  // endwin brought back the screen from before the program; an empty one
  // in the terminal's own colours replaces it when asked for.
  if (const char* clear = tigetstr(const_cast<char*>("clear"));
      clearOnShutdown && clear && clear != (char*)-1)
    putp(clear);
  std::fflush(stdout);
  os::SetRunTimeErrorCleanup(nullptr);
  os::SetFatalSignalStep(os::FatalSignalStep::kRestoreTerminal, nullptr);
}

bool NcursesBackend::terminalFits() const {
  return termWidth_ >= width_ && termHeight_ >= height_;
}

void NcursesBackend::handleResize() {
  char drain[64];
  while (read(winchPipe[0], drain, sizeof drain) > 0) {
  }
  TerminalSize(termWidth_, termHeight_);
  resizeterm(termHeight_, termWidth_);
  repaintAll_ = true;
  clearok(curscr, TRUE);
  if (lastScreen_) present(*lastScreen_);
}

void NcursesBackend::drawTooSmallNotice() {
  erase();
  attrset(A_NORMAL);
  const std::string text = "This program needs a terminal of at least " + std::to_string(width_) +
                           " x " + std::to_string(height_) + " characters; this one has " +
                           std::to_string(termWidth_) + " x " + std::to_string(termHeight_) +
                           ". Please make it larger.";
  mvaddnstr(0, 0, text.c_str(), int(text.size()));
  curs_set(0);
  wnoutrefresh(stdscr);
  doupdate();
}

int NcursesBackend::colourPair(int fg, int bg) {
  if (colours_ >= 16) return alloc_pair(kAnsiFromCga[fg], kAnsiFromCga[bg]);
  return alloc_pair(kAnsiFromCga[fg] & 7, kAnsiFromCga[bg] & 7);
}

void NcursesBackend::drawCell(int x, int y, const Cell& cell, const Cell* next) {
  char32_t ch = cell.ch;
  if (ch == kWideTail) ch = U' ';            // a tail whose lead was overwritten
  if (IsControl(ch)) ch = kReplacementChar;  // whatever put it in the cell
  const int width = CharWidth(ch);
  // A wide character whose right half was overwritten goes with it.
  if (width == 2 && !(next && next->ch == kWideTail)) ch = U' ';
  if (width == 0) ch = U'?';
  if (!utf8_) ch = char32_t(AsciiFallback(ch));

  attr_t attrs = A_NORMAL;
  int pair = 0;
  if (monochrome_) {
    attrs = MonochromeAttributes(cell.attr);
  } else {
    const int fg = cell.attr & 0x0F, bg = (cell.attr >> 4) & 0x0F;
    if (colours_ < 16 && (fg & 8)) attrs |= A_BOLD;
    pair = colourPair(fg, bg);
  }
  wchar_t text[4] = {wchar_t(ch), 0, 0, 0};
  if (utf8_ && ch == cell.ch)
    for (size_t m = 0; m < cell.marks.size() && cell.marks[m] != 0; ++m)
      text[m + 1] = wchar_t(cell.marks[m]);
  cchar_t cc;
  setcchar(&cc, text, attrs, 0, &pair);
  mvadd_wch(y - 1, x - 1, &cc);
}

void NcursesBackend::present(const Screen& screen) {
  lastScreen_ = &screen;
  if (!terminalFits()) {
    drawTooSmallNotice();
    repaintAll_ = true;
    return;
  }
  if (repaintAll_) {
    std::fill(shown_.begin(), shown_.end(), Cell{0xFFFFFFFF, 0});
    repaintAll_ = false;
  }
  const auto& cells = screen.cells();
  for (int y = 1; y <= height_; ++y) {
    for (int x = 1; x <= width_; ++x) {
      const size_t i = size_t(y - 1) * size_t(width_) + size_t(x - 1);
      bool changed = cells[i] != shown_[i];
      // A wide character and its tail are drawn together.
      if (!changed && x < width_ && cells[i + 1] != shown_[i + 1] && cells[i + 1].ch == kWideTail)
        changed = true;
      if (!changed) continue;
      const Cell* next = x < width_ ? &cells[i + 1] : nullptr;
      if (cells[i].ch == kWideTail && x > 1 && CharWidth(cells[i - 1].ch) == 2) {
        shown_[i] = cells[i];
        continue;
      }
      drawCell(x, y, cells[i], next);
      shown_[i] = cells[i];
    }
  }
  const Cursor& c = screen.cursor();
  curs_set(c.visible ? 1 : 0);
  move(c.y - 1, c.x - 1);
  wnoutrefresh(stdscr);
  doupdate();
}

void NcursesBackend::readInput(int timeoutMs) {
  pollfd fds[2] = {{STDIN_FILENO, POLLIN, 0}, {winchPipe[0], POLLIN, 0}};
  const int ready = poll(fds, winchPipe[0] >= 0 ? 2 : 1, timeoutMs);
  if (ready <= 0) return;
  if (fds[1].revents & POLLIN) handleResize();
  if (fds[0].revents & (POLLHUP | POLLERR | POLLNVAL)) {
    // The terminal went away: nothing can be asked of the user any more.
    Shutdown();
    std::exit(1);
  }
  if (!(fds[0].revents & POLLIN)) return;
  unsigned char buffer[512];
  const ssize_t n = read(STDIN_FILENO, buffer, sizeof buffer);
  if (n == 0) {
    Shutdown();
    std::exit(1);
  }
  for (ssize_t i = 0; i < n; ++i)
    for (Key k : decoder_.feed(buffer[i])) takeKey(k);
  // An escape sequence arrives in one burst; a lone Esc is followed by
  // silence.
  while (decoder_.pending()) {
    pollfd more{STDIN_FILENO, POLLIN, 0};
    if (poll(&more, 1, 30) <= 0) {
      for (Key k : decoder_.timeout()) takeKey(k);
      break;
    }
    const ssize_t m = read(STDIN_FILENO, buffer, sizeof buffer);
    if (m <= 0) break;
    for (ssize_t i = 0; i < m; ++i)
      for (Key k : decoder_.feed(buffer[i])) takeKey(k);
  }
}

void NcursesBackend::takeKey(Key key) {
  if (key.isMouse()) {
    // A click on the notice of a too small terminal points at nothing of
    // the screen the program shows later.
    if (!terminalFits()) return;
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    doubleClicks_.mark(key, now.tv_sec * 1000LL + now.tv_nsec / 1000000);
  }
  keys_.push_back(key);
}

Key NcursesBackend::waitKey(int timeoutMs) {
  timespec start{};
  clock_gettime(CLOCK_MONOTONIC, &start);
  for (;;) {
    if (!keys_.empty() && terminalFits()) {
      const Key k = keys_.front();
      keys_.pop_front();
      return k;
    }
    int wait = -1;
    if (timeoutMs >= 0) {
      timespec now{};
      clock_gettime(CLOCK_MONOTONIC, &now);
      const long long spent =
          (now.tv_sec - start.tv_sec) * 1000LL + (now.tv_nsec - start.tv_nsec) / 1000000;
      if (spent >= timeoutMs) return kbNone;
      wait = int(timeoutMs - spent);
    }
    readInput(wait);
  }
}

Key NcursesBackend::pendingKey() {
  // Keys held back while the terminal is too small still have their bytes
  // read, so that the input descriptor does not stay readable.
  if (keys_.empty() || !terminalFits()) readInput(0);
  if (keys_.empty() || !terminalFits()) return kbNone;
  const Key k = keys_.front();
  keys_.pop_front();
  return k;
}

void NcursesBackend::bell() {
  beep();
}

void NcursesBackend::delay(int ms) {
  timespec t{ms / 1000, long(ms % 1000) * 1000000L};
  while (nanosleep(&t, &t) != 0 && errno == EINTR) {
  }
}

void NcursesBackend::suspend() {
  if (mouseReporting) SetMouseReporting(false);
  def_prog_mode();
  endwin();
}

void NcursesBackend::leaveEmptyOnClose() {
  clearOnShutdown = true;
}

void NcursesBackend::resume() {
  reset_prog_mode();
  if (terminalHasMouse) SetMouseReporting(true);
  repaintAll_ = true;
  clearok(curscr, TRUE);
  if (lastScreen_) present(*lastScreen_);
}

}  // namespace toolkit
