#include "terminal/ncurses_backend.h"

#include <fcntl.h>
#include <langinfo.h>
#include <poll.h>
#include <signal.h>
#include <sys/epoll.h>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <clocale>
#include <cstring>
#include <ctime>
#include <string>

#include "os/fatal_signals.h"
#include "os/glyphs.h"
#include "os/runtime_error.h"
#include "os/terminal_device.h"
#include "screen/text_columns.h"
#include "terminal/curses_api.h"
#include "terminal/device_attributes.h"
#include "terminal/readable_colours.h"
#include "terminal/terminal_description.h"

namespace terminal {
namespace {

bool active = false;
bool clearOnShutdown = false;
int terminalIn = STDIN_FILENO, terminalOut = STDOUT_FILENO;
termios originalModes;
bool haveOriginalModes = false;
bool hadForeground = false;   // this program's group had the terminal at start
bool mouseReporting = false;  // the terminal reports the mouse now
bool terminalHasMouse = false;
// Signal handlers wake the wait for input through this pipe; what the
// signal asked for is done there, outside the handler.
int wakePipe[2] = {-1, -1};
volatile sig_atomic_t stopAsked = 0;  // SIGTSTP came
// Text to write from a signal handler, filled in at start, as a handler
// may not build strings.
struct PreparedText {
  char bytes[512];
  size_t length = 0;
  void set(std::string_view text) {
    length = std::min(text.size(), sizeof bytes);
    std::memcpy(bytes, text.data(), length);
  }
  std::string_view text() const { return {bytes, length}; }
};
// The terminal's modes while the program has it, and the terminal's own.
PreparedText programModes, ownModes;
// What puts the terminal back from a signal handler: its own modes, then
// the terminal description's own ending.
PreparedText leaveFromSignal;

void WriteToTerminal(std::string_view bytes) {
  [[maybe_unused]] ssize_t n = write(terminalOut, bytes.data(), bytes.size());
}

// Alt as an Esc prefix: xterm's own mode for it is saved and set, since
// its default (and curses' "meta" mode) sends Alt-X as one 8-bit byte.
// Terminals without the mode ignore it, as they do the save and restore.
constexpr std::string_view kAltSendsEscape = "\x1b[?1036s\x1b[?1036h";
constexpr std::string_view kAltModeBack = "\x1b[?1036r";

// A mode switch for the terminal outside a multiplexer, which takes the
// switch as meant for itself: GNU screen hands the text of a device control
// string to its terminal; tmux does so with the string its own form (Esc
// doubled), where its allow-passthrough option lets it.
std::string PassedThrough(std::string_view text, TerminalKind kind) {
  if (kind == TerminalKind::GnuScreen) return "\x1bP" + std::string(text) + "\x1b\\";
  if (kind != TerminalKind::Tmux) return "";
  std::string wrapped = "\x1bPtmux;";
  for (const char c : text) wrapped += c == '\x1b' ? "\x1b\x1b" : std::string(1, c);
  return wrapped + "\x1b\\";
}

// Async-signal-safe.
void SetProgramModes(bool on) {
  WriteToTerminal(on ? programModes.text() : ownModes.text());
}

// Button presses and releases (1000) in the SGR form (1006); a terminal
// that does not know that form sends the older one. Each mode goes in a
// sequence of its own, as some terminals take only the first mode of a
// list. Async-signal-safe.
void SetMouseReporting(bool on) {
  WriteToTerminal(on ? "\x1b[?1000h\x1b[?1006h" : "\x1b[?1006l\x1b[?1000l");
  mouseReporting = on;
}

// GNU screen holds back a lone Esc while the mouse is reported, waiting for
// a report that may follow, until the next key comes; there the program
// goes without the mouse so that Esc acts at once. tmux asks its own
// terminal for the reports a program asks of it, so inside tmux the
// program goes without them too where tmux was started inside screen (STY,
// which tmux hands on from there). A terminal that did not say what it is
// goes without them where TERM says it may be screen.
bool MouseIsSafe(TerminalKind kind) {
  switch (kind) {
    case TerminalKind::GnuScreen:
      return false;
    case TerminalKind::Tmux:
      return getenv("STY") == nullptr;
    case TerminalKind::Other:
      return true;
    case TerminalKind::Unanswered:
      break;
  }
  const char* term = getenv("TERM");
  return !(term && std::strncmp(term, "screen", 6) == 0);
}

void WakeTheWait() {
  if (wakePipe[1] >= 0) [[maybe_unused]]
    ssize_t n = write(wakePipe[1], "w", 1);
}

void OnStopSignal(int) {
  const int saved = errno;
  stopAsked = 1;
  WakeTheWait();
  errno = saved;
}

// Caught before curses starts, so that curses leaves the stop signal alone:
// it sets its own handler aside for every screen update, and a stop that
// came then was lost. A stop ignored from the start stays ignored.
void CatchStopSignal() {
  struct sigaction current {};
  if (sigaction(SIGTSTP, nullptr, &current) != 0 || current.sa_handler != SIG_DFL) return;
  struct sigaction sa {};
  sa.sa_handler = OnStopSignal;
  sa.sa_flags = SA_RESTART;
  sigemptyset(&sa.sa_mask);
  sigaction(SIGTSTP, &sa, nullptr);
}

// Stops the whole program as the signal's own action does, until SIGCONT.
void StopUntilContinued() {
  struct sigaction asDefault {
  }, caught{};
  asDefault.sa_handler = SIG_DFL;
  sigemptyset(&asDefault.sa_mask);
  sigaction(SIGTSTP, &asDefault, &caught);
  sigset_t stop;
  sigemptyset(&stop);
  sigaddset(&stop, SIGTSTP);
  pthread_sigmask(SIG_UNBLOCK, &stop, nullptr);
  raise(SIGTSTP);
  sigaction(SIGTSTP, &caught, nullptr);
}

void OnWinch(int) {
  const int saved = errno;
  WakeTheWait();
  errno = saved;
}

// The terminal keeps the shell's text on its main screen where it has an
// alternate one; without one, what the program drew is cleared away.
bool HasAlternateScreen() {
  return !Capability("smcup").empty();
}

// The modes the program sets, and the terminal's own: its keypad in the mode
// its description gives the keys' sequences for (outside it st sends Delete
// as ESC [ P and tmux the keypad's Enter as Ctrl-J), and Alt as an Esc
// prefix, asked of the terminal outside a multiplexer too.
void PrepareModes(TerminalKind kind) {
  programModes.set(std::string(Capability("smkx")) + std::string(kAltSendsEscape) +
                   PassedThrough(kAltSendsEscape, kind));
  ownModes.set(std::string(Capability("rmkx")) + std::string(kAltModeBack) +
               PassedThrough(kAltModeBack, kind));
  std::string leave(ownModes.text());
  for (const char* name : {"sgr0", "cnorm", "rmcup"}) leave += Capability(name);
  if (!HasAlternateScreen()) leave += Capability("clear");
  leaveFromSignal.set(leave);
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
  if (hadForeground) tcsetpgrp(terminalIn, getpgrp());
  if (haveOriginalModes) tcsetattr(terminalIn, TCSANOW, &originalModes);
  if (mouseReporting) SetMouseReporting(false);
  WriteToTerminal(leaveFromSignal.text());
}

void TerminalSize(int& cols, int& rows) {
  winsize ws{};
  if (ioctl(terminalOut, TIOCGWINSZ, &ws) == 0 && ws.ws_col > 0 && ws.ws_row > 0) {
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

// Direction marks, embeddings, overrides and isolates: a terminal that acts
// on them lays out the rest of the row in another order than its cells, so
// none is ever written, wherever the text came from.
constexpr bool IsDirectionControl(char32_t ch) {
  return ch == 0x061C || ch == 0x200E || ch == 0x200F || (ch >= 0x202A && ch <= 0x202E) ||
         (ch >= 0x2066 && ch <= 0x2069);
}

// How often a wait looks at the terminal's size where no SIGWINCH comes.
constexpr int kSizeLookMs = 200;

// Ends the program at the user's word: children and the terminal as at
// any end, the screen left empty.
[[noreturn]] void QuitNow() {
  clearOnShutdown = true;
  NcursesBackend::Shutdown();
  std::exit(0);
}

[[noreturn]] void Refuse(const std::string& why) {
  std::fprintf(stderr, "%s: %s.\n", program_invocation_short_name, why.c_str());
  std::exit(1);
}

// The description to work with: the one TERM names, except that an xterm
// (which says so in XTERM_VERSION) described as TERM=xterm, its default,
// has 256 colours even though that description gives it 8 (nullptr: TERM's).
// A terminal curses does not know, or one that cannot place the cursor, is
// refused before anything is sent to it.
const char* UsableTerminalType() {
  const char* term = getenv("TERM");
  if (term && std::strcmp(term, "xterm") == 0 && getenv("XTERM_VERSION") &&
      CheckDescription("xterm-256color", terminalOut) == DescriptionCheck::Usable)
    return "xterm-256color";
  const std::string cannot =
      std::string("cannot use this terminal (TERM=") + (term ? term : "") + ")";
  switch (CheckDescription(nullptr, terminalOut)) {
    case DescriptionCheck::Usable:
      return nullptr;
    case DescriptionCheck::Unknown:
      Refuse(cannot);
    case DescriptionCheck::NoCursorAddressing:
      Refuse(cannot + ": it cannot place the cursor");
  }
  return nullptr;
}

// The terminal library reads a terminal's description with large buffers on
// the stack, and the programs' own threads get stacks of the same limit:
// below this limit they would die of a fault before a word.
constexpr rlim_t kLeastStack = 256 * 1024;

void RefuseSmallStack() {
  rlimit limit{};
  if (getrlimit(RLIMIT_STACK, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY ||
      limit.rlim_cur >= kLeastStack)
    return;
  Refuse("the stack limit is " + std::to_string(limit.rlim_cur / 1024) +
         " KiB, and it needs at least " + std::to_string(kLeastStack / 1024) + " KiB (ulimit -s " +
         std::to_string(kLeastStack / 1024) + ")");
}

// How long the terminal's answer to kAskDeviceAttributes is waited for: a
// terminal that answers does so at once, and one that never does costs no
// more than this, once, at start.
constexpr int kAnswerLimitMs = 200;

// Milliseconds on the monotonic clock, for the waits' timeouts and clicks.
long long MonotonicMs() {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  return now.tv_sec * 1000LL + now.tv_nsec / 1000000;
}

}  // namespace

NcursesBackend::NcursesBackend(const ColourUses& colours, int minWidth, int minHeight)
    : minWidth_(minWidth), minHeight_(minHeight) {
  RefuseSmallStack();
  std::setlocale(LC_ALL, "");
  utf8_ = std::strcmp(nl_langinfo(CODESET), "UTF-8") == 0;
  // Outside a UTF-8 locale a byte with the high bit set is Alt and a key,
  // as a terminal in its 8-bit input mode sends it.
  decoder_.setEightBitMeta(!utf8_);
  std::string why;
  const os::TerminalDevice device = os::OpenTerminal(why);
  if (device.input < 0) Refuse(why);
  terminalIn = device.input, terminalOut = device.output;
  haveOriginalModes = tcgetattr(terminalIn, &originalModes) == 0;
  hadForeground = haveOriginalModes && tcgetpgrp(terminalIn) == getpgrp();

  const char* type = UsableTerminalType();
  decoder_.setDescribedKeys(DescriptionKeys(type, terminalOut));
  FILE* out = terminalOut == STDOUT_FILENO ? stdout : fdopen(dup(terminalOut), "w");
  FILE* in = stdin;
  if (pipe2(wakePipe, O_CLOEXEC | O_NONBLOCK) != 0) wakePipe[0] = wakePipe[1] = -1;
  CatchStopSignal();
  if (out == nullptr || newterm(type, out, in) == nullptr) Refuse("cannot use this terminal");
  active = true;
  clearOnShutdown = false;
  os::SetRunTimeErrorCleanup(&NcursesBackend::Shutdown);
  raw();
  noecho();
  nonl();
  keypad(stdscr, FALSE);
  intrflush(stdscr, FALSE);
  leaveok(stdscr, FALSE);
  // Keys are read by this backend, not by curses: curses must not break a
  // refresh off because input is waiting, which left rows half drawn.
  typeahead(-1);
  TerminalSize(termWidth_, termHeight_);
  adoptTerminalSize();

  const TerminalKind kind = askTerminalKind();
  // A multiplexer may not pass the request for Esc-prefixed Alt on to its
  // terminal, which then sends Alt as an 8-bit character.
  eightBitAlt_ = kind == TerminalKind::GnuScreen || kind == TerminalKind::Tmux;
  PrepareModes(kind);
  SetProgramModes(true);

  // The mouse where the terminal's description says it reports one.
  terminalHasMouse = !Capability("kmous").empty() && MouseIsSafe(kind);
  if (terminalHasMouse) SetMouseReporting(true);

  monochrome_ = !has_colors();
  if (!monochrome_) {
    start_color();
    const char* palette = getenv("JEVO_PALETTE");
    colours_.emplace(ChooseColourModel(COLORS, !(palette && std::strcmp(palette, "terminal") == 0)),
                     colours);
  }

  if (wakePipe[0] >= 0) {
    struct sigaction sa {};
    sa.sa_handler = OnWinch;
    sa.sa_flags = SA_RESTART;
    sigemptyset(&sa.sa_mask);
    sigaction(SIGWINCH, &sa, nullptr);
    const int set = epoll_create1(EPOLL_CLOEXEC);
    epoll_event key{EPOLLIN, {.fd = terminalIn}}, resize{EPOLLIN, {.fd = wakePipe[0]}};
    if (set >= 0 && epoll_ctl(set, EPOLL_CTL_ADD, terminalIn, &key) == 0 &&
        epoll_ctl(set, EPOLL_CTL_ADD, wakePipe[0], &resize) == 0) {
      inputFd_ = set;
    } else if (set >= 0) {
      close(set);
    }
  }
  resizeSignalled_ = tcgetsid(terminalIn) == getsid(0);
  os::SetFatalSignalStep(os::FatalSignalStep::kRestoreTerminal, RestoreTerminalFromSignal);
}

TerminalKind NcursesBackend::askTerminalKind() {
  WriteToTerminal(kAskDeviceAttributes);
  DeviceAttributesReader reader;
  const long long start = MonotonicMs();
  for (;;) {
    const long long spent = MonotonicMs() - start;
    pollfd in{terminalIn, POLLIN, 0};
    if (reader.answered() || spent >= kAnswerLimitMs ||
        poll(&in, 1, int(kAnswerLimitMs - spent)) <= 0)
      break;
    char buffer[256];
    const ssize_t n = read(terminalIn, buffer, sizeof buffer);
    if (n <= 0) break;
    reader.feed({buffer, size_t(n)});
  }
  // Keys typed meanwhile; an answer that comes late is a sequence the
  // decoder drops.
  for (const unsigned char byte : reader.rest())
    for (Key k : decoder_.feed(byte)) takeKey(k);
  return reader.kind();
}

NcursesBackend::~NcursesBackend() {
  Shutdown();
  if (inputFd_ != terminalIn) close(inputFd_);
}

namespace {

// Leaves curses mode with the cursor shown. Some terminals (libvterm's)
// give the cursor, as they leave the alternate screen, the visibility it
// had at the last save of its position, which ncurses makes to scroll while
// the cursor is hidden: it is shown once more after that.
void EndCursesWithCursorShown() {
  curs_set(1);
  endwin();
  std::fflush(stdout);
  WriteToTerminal(Capability("cnorm"));
}

}  // namespace

void NcursesBackend::Shutdown() {
  if (!active) return;
  active = false;
  if (mouseReporting) SetMouseReporting(false);
  EndCursesWithCursorShown();
  SetProgramModes(false);
  // endwin brought back the screen from before the program, where the
  // terminal has an alternate screen; without one, an empty screen in the
  // terminal's own colours replaces what the program drew when asked for.
  if (clearOnShutdown && !HasAlternateScreen()) WriteToTerminal(Capability("clear"));
  os::SetRunTimeErrorCleanup(nullptr);
  os::SetFatalSignalStep(os::FatalSignalStep::kRestoreTerminal, nullptr);
}

bool NcursesBackend::terminalFits() const {
  return termWidth_ >= minWidth_ && termHeight_ >= minHeight_;
}

// The screen takes the terminal's size when that is large enough; a
// terminal too small from the start gets a screen of the least size, drawn
// once it grows.
void NcursesBackend::adoptTerminalSize() {
  if (terminalFits()) {
    width_ = termWidth_, height_ = termHeight_;
  } else if (width_ == 0) {
    width_ = minWidth_, height_ = minHeight_;
  } else {
    return;
  }
  shown_.assign(size_t(width_) * size_t(height_), screen::Cell{0xFFFFFFFF, 0});
}

void NcursesBackend::handleResize() {
  TerminalSize(termWidth_, termHeight_);
  resizeterm(termHeight_, termWidth_);
  repaintAll_ = true;
  clearok(curscr, TRUE);
  if (!terminalFits()) {
    drawTooSmallNotice();
    return;
  }
  const bool sizeChanged = termWidth_ != width_ || termHeight_ != height_;
  adoptTerminalSize();
  // The program's screen takes the new size and is shown through this.
  if (sizeChanged) tellSizeChanged();
  if (lastScreen_ && lastScreen_->width() == width_ && lastScreen_->height() == height_)
    present(*lastScreen_);
}

void NcursesBackend::drawTooSmallNotice() {
  erase();
  attrset(A_NORMAL);
  // The sizes are words of their own: "_" keeps "80 x 23" on one line.
  const auto size = [](int w, int h) { return std::to_string(w) + "_x_" + std::to_string(h); };
  const std::string text = "This program needs a terminal of at least " +
                           size(minWidth_, minHeight_) + " characters; this one has " +
                           size(termWidth_, termHeight_) +
                           ". Make it larger, or press Esc, Ctrl-C or Alt-X to quit.";
  int row = 0;
  for (std::string line : screen::WrapWords(text, size_t(std::max(termWidth_, 1)))) {
    std::replace(line.begin(), line.end(), '_', ' ');
    mvaddstr(row++, 0, line.c_str());
  }
  curs_set(0);
  wnoutrefresh(stdscr);
  doupdate();
}

void NcursesBackend::drawCell(int x, int y, const screen::Cell& cell, const screen::Cell* next) {
  char32_t ch = cell.ch;
  if (ch == screen::kWideTail) ch = U' ';  // a tail whose lead was overwritten
  // Whatever put it in the cell.
  if (os::IsControl(ch) || IsDirectionControl(ch)) ch = os::kReplacementChar;
  const int width = os::CharWidth(ch);
  // A wide character whose right half was overwritten goes with it.
  if (width == 2 && !(next && next->ch == screen::kWideTail)) ch = U' ';
  if (width == 0) ch = U'?';
  if (!utf8_) ch = char32_t(os::AsciiFallback(ch));

  attr_t attrs = A_NORMAL;
  int pair = 0;
  if (monochrome_) {
    attrs = MonochromeAttributes(cell.attr);
  } else {
    const DrawnColours& colours = (*colours_)[cell.attr];
    if (colours.bold) attrs |= A_BOLD;
    pair = alloc_pair(colours.fg, colours.bg);
  }
  wchar_t text[4] = {wchar_t(ch), 0, 0, 0};
  if (utf8_ && ch == cell.ch)
    for (size_t m = 0, at = 1; m < cell.marks.size() && cell.marks[m] != 0; ++m)
      if (!IsDirectionControl(cell.marks[m])) text[at++] = wchar_t(cell.marks[m]);
  cchar_t cc;
  setcchar(&cc, text, attrs, 0, &pair);
  mvadd_wch(y - 1, x - 1, &cc);
}

void NcursesBackend::present(const screen::Screen& screen) {
  lastScreen_ = &screen;
  if (!terminalFits()) {
    drawTooSmallNotice();
    repaintAll_ = true;
    return;
  }
  // A screen not yet of the terminal's size waits for the program to take
  // the new size, which it is told of.
  if (screen.width() != width_ || screen.height() != height_) return;
  if (repaintAll_) {
    std::fill(shown_.begin(), shown_.end(), screen::Cell{0xFFFFFFFF, 0});
    repaintAll_ = false;
  }
  const auto& cells = screen.cells();
  for (int y = 1; y <= height_; ++y) {
    for (int x = 1; x <= width_; ++x) {
      const size_t i = size_t(y - 1) * size_t(width_) + size_t(x - 1);
      bool changed = cells[i] != shown_[i];
      // A wide character and its tail are drawn together.
      if (!changed && x < width_ && cells[i + 1] != shown_[i + 1] &&
          cells[i + 1].ch == screen::kWideTail)
        changed = true;
      if (!changed) continue;
      const screen::Cell* next = x < width_ ? &cells[i + 1] : nullptr;
      if (cells[i].ch == screen::kWideTail && x > 1 && os::CharWidth(cells[i - 1].ch) == 2) {
        shown_[i] = cells[i];
        continue;
      }
      drawCell(x, y, cells[i], next);
      shown_[i] = cells[i];
    }
  }
  const screen::Cursor& c = screen.cursor();
  curs_set(c.visible ? 1 : 0);
  move(c.y - 1, c.x - 1);
  wnoutrefresh(stdscr);
  doupdate();
}

void NcursesBackend::readInput(int timeoutMs) {
  // The kernel sends SIGWINCH only into the terminal's own session, never
  // to a program started outside it (setsid -w): the size is looked at on
  // every wake, and without the signal a wait wakes for that now and then.
  if (!resizeSignalled_ && (timeoutMs < 0 || timeoutMs > kSizeLookMs)) timeoutMs = kSizeLookMs;
  pollfd fds[2] = {{terminalIn, POLLIN, 0}, {wakePipe[0], POLLIN, 0}};
  const int ready = poll(fds, wakePipe[0] >= 0 ? 2 : 1, timeoutMs);
  const bool woken = ready > 0 && (fds[1].revents & POLLIN);
  if (woken) {
    char drain[64];
    while (read(wakePipe[0], drain, sizeof drain) > 0) {
    }
  }
  if (stopAsked) {
    stopAsked = 0;
    suspend();
    StopUntilContinued();
    resume();  // the screen again, at the size the terminal has now
  } else if (woken || sizeChanged()) {
    handleResize();
  }
  if (ready <= 0) return;
  if (fds[0].revents & (POLLHUP | POLLERR | POLLNVAL)) {
    // The terminal went away: nothing can be asked of the user any more.
    Shutdown();
    std::exit(1);
  }
  if (!(fds[0].revents & POLLIN)) return;
  unsigned char buffer[512];
  const ssize_t n = read(terminalIn, buffer, sizeof buffer);
  if (n == 0) {
    Shutdown();
    std::exit(1);
  }
  for (ssize_t i = 0; i < n; ++i)
    for (Key k : decoder_.feed(buffer[i])) takeKey(k);
  // An escape sequence arrives in one burst; a lone Esc is followed by
  // silence.
  while (decoder_.pending()) {
    pollfd more{terminalIn, POLLIN, 0};
    if (poll(&more, 1, 30) <= 0) {
      for (Key k : decoder_.timeout()) takeKey(k);
      break;
    }
    const ssize_t m = read(terminalIn, buffer, sizeof buffer);
    if (m <= 0) break;
    for (ssize_t i = 0; i < m; ++i)
      for (Key k : decoder_.feed(buffer[i])) takeKey(k);
  }
}

void NcursesBackend::takeKey(Key key) {
  // While the notice of a too small terminal shows, the keys that quit do;
  // any other is dropped, since it was typed at nothing of the program's.
  if (!terminalFits()) {
    if (key == kbEsc || key == kbCtrlC || key == kbAltX) QuitNow();
    return;
  }
  if (key.isMouse()) doubleClicks_.mark(key, MonotonicMs());
  keys_.push_back(key);
}

Key NcursesBackend::waitKey(int timeoutMs) {
  const long long start = MonotonicMs();
  const int width = width_, height = height_;
  for (;;) {
    if (width_ != width || height_ != height) return kbNone;
    if (!keys_.empty()) {
      const Key k = keys_.front();
      keys_.pop_front();
      return k;
    }
    int wait = -1;
    if (timeoutMs >= 0) {
      const long long spent = MonotonicMs() - start;
      if (spent >= timeoutMs) return kbNone;
      wait = int(timeoutMs - spent);
    }
    readInput(wait);
  }
}

Key NcursesBackend::pendingKey() {
  if (keys_.empty()) readInput(0);
  if (keys_.empty()) return kbNone;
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
  SetProgramModes(false);
  def_prog_mode();
  EndCursesWithCursorShown();
}

void NcursesBackend::leaveEmptyOnClose() {
  clearOnShutdown = true;
}

void NcursesBackend::resume() {
  reset_prog_mode();
  SetProgramModes(true);
  if (terminalHasMouse) SetMouseReporting(true);
  repaintAll_ = true;
  clearok(curscr, TRUE);
  // SIGWINCH went to the child's group while it had the terminal: a resize
  // meanwhile is found by the size the terminal has now.
  if (sizeChanged()) {
    handleResize();
  } else if (lastScreen_) {
    present(*lastScreen_);
  }
}

bool NcursesBackend::sizeChanged() const {
  int cols = termWidth_, rows = termHeight_;
  TerminalSize(cols, rows);
  return cols != termWidth_ || rows != termHeight_;
}

}  // namespace terminal
