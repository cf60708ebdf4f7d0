/*
 * Runs a program on a pseudo-terminal, has libvterm interpret what it prints, and lets a test
 * type, click, wait and read cells back. Output reaches the emulator only through drain(), so the
 * screen a reader sees moves on only when a send, a wait or update() pumps the pty. Each non-empty
 * send and each resize first stores the screen in atStep_, and the text waits compare with it to
 * tell an old text from a new one. Key and mouse input and the emulator's answers to queries share
 * one descriptor, the non-blocking master side. Rows and columns count from 1 here and are turned
 * to count from 0 where libvterm is called.
 */
#include "tests/e2e/terminal.h"

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <stdexcept>

#include <vterm.h>

#include "tests/e2e/process_tree.h"

extern char** environ;

namespace e2e {
namespace {

// How long the programs' key decoder must see silence after a lone Esc
// before it takes it as the Esc key, with a wide margin for a loaded host.
constexpr Millis kEscQuietTime{100};

// Indexed by CGA number. The two numberings differ by swapping bits 0 and 2, so the table is its
// own inverse: 1 gives 4 and 4 gives 1, 3 gives 6 and 6 gives 3.
constexpr int kAnsiFromCga[16] = {0, 4, 2, 6, 1, 5, 3, 7, 8, 12, 10, 14, 9, 13, 11, 15};
// No entry is below 16, so none can be mistaken for one of the sixteen ANSI indexes;
// CgaFromPalette relies on that.
constexpr int kPcPaletteFromCga[16] = {16,  19, 34, 37, 124, 127, 130, 248,
                                       240, 63, 83, 87, 203, 207, 227, 231};

// The right half of a wide character, as libvterm marks it.
constexpr uint32_t kWideTail = 0xFFFFFFFF;

// Picks the shortest form by range; U+00E9, for one, becomes C3 A9.
void AppendUtf8(std::string& out, char32_t c) {
  if (c < 0x80) {
    out += char(c);
  } else if (c < 0x800) {
    out += char(0xC0 | (c >> 6));
    out += char(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    out += char(0xE0 | (c >> 12));
    out += char(0x80 | ((c >> 6) & 0x3F));
    out += char(0x80 | (c & 0x3F));
  } else {
    out += char(0xF0 | (c >> 18));
    out += char(0x80 | ((c >> 12) & 0x3F));
    out += char(0x80 | ((c >> 6) & 0x3F));
    out += char(0x80 | (c & 0x3F));
  }
}

// The default mark is a flag beside the indexed or RGB kind, so it has to be tested first;
// otherwise a default colour would come back as an ordinary index or as RGB.
int ColourIndex(const VTermColor& c, bool foreground) {
  if (foreground ? VTERM_COLOR_IS_DEFAULT_FG(&c) : VTERM_COLOR_IS_DEFAULT_BG(&c))
    return kDefaultColour;
  if (VTERM_COLOR_IS_INDEXED(&c)) return c.indexed.idx;
  return kRgbColour;
}

// An entry without '=' is its own name, as substr cuts the npos length to what there is.
std::string_view VarName(std::string_view entry) {
  return entry.substr(0, entry.find('='));
}

// Replaces in place, so a name does not end up in the list twice. Whole names are compared: TERM=x
// leaves TERMINFO alone.
void SetVar(std::vector<std::string>& env, const std::string& entry) {
  for (auto& e : env)
    if (VarName(e) == VarName(entry)) {
      e = entry;
      return;
    }
  env.push_back(entry);
}

// Later settings win, so extraEnv can override even TERM and LC_ALL. LINES and COLUMNS are dropped
// because screen libraries may prefer them to the pty's real size, which would also hide a resize.
std::vector<std::string> ChildEnvironment(const Options& opts) {
  std::vector<std::string> env;
  for (char** e = environ; *e; ++e) {
    const std::string_view name = VarName(*e);
    if (name != "LINES" && name != "COLUMNS") env.emplace_back(*e);
  }
  SetVar(env, "TERM=" + opts.term);
  SetVar(env, "LC_ALL=C.UTF-8");
  for (const auto& entry : opts.extraEnv) SetVar(env, entry);
  return env;
}

// Why the child could not start, sent back through a close-on-exec pipe.
struct StartFailure {
  int stage;  // 1: changing directory, 2: exec
  int error;
};

// `count` cells from (row, col) of a screen `cols` wide as UTF-8, read
// through cellAt(row, col).
template <class CellAt>
std::string TextOfCells(const CellAt& cellAt, int row, int col, int count, int cols) {
  std::string text;
  // Stops at the right edge: 10 cells from column 78 of 80 give three. The right half of a wide
  // character adds nothing, so the text can hold fewer characters than cells.
  for (int c = col; c < col + count && c <= cols; ++c) text += cellAt(row, c).text;
  return text;
}

// Whether a screen (a Terminal or a Snapshot) shows the text on one of its
// rows, or from (row, col) on.
template <class Screen>
bool ShowsOnARow(const Screen& screen, std::string_view text) {
  // Rows are searched one at a time, so a text wrapped onto the next row is not found.
  for (int row = 1; row <= screen.rows(); ++row)
    if (screen.rowText(row).find(text) != std::string::npos) return true;
  return false;
}

// Compares with the cells from col to the right edge, 10 of them for column 71 of 80; a longer
// text cannot match.
template <class Screen>
bool ShowsAt(const Screen& screen, int row, int col, std::string_view text) {
  return screen.textAt(row, col, screen.cols() - col + 1).starts_with(text);
}

void CheckPosition(int row, int col, int rows, int cols) {
  if (row < 1 || row > rows || col < 1 || col > cols)
    throw std::out_of_range("no cell at row " + std::to_string(row) + ", column " +
                            std::to_string(col) + " on a " + std::to_string(cols) + " x " +
                            std::to_string(rows) + " screen");
}

// Takes errno before write can change it. The record is far below the pipe's atomic size, so the
// parent gets it whole or not at all. _exit skips the exit handlers and stdio buffers the child
// copied from the test.
[[noreturn]] void FailInChild(int pipeFd, int stage) {
  const StartFailure f{stage, errno};
  [[maybe_unused]] ssize_t n = write(pipeFd, &f, sizeof f);
  _exit(127);
}

}  // namespace

// The views point at string literals and stay valid. The switch has no default, so a compiler can
// warn when a new key has no case; the throw after it catches values outside the enum.
std::string_view KeyBytes(Key key) {
  switch (key) {
    case Key::Enter:
      return "\r";
    case Key::Esc:
      return "\x1b";
    case Key::Tab:
      return "\t";
    case Key::ShiftTab:
      return "\x1b[Z";
    case Key::Backspace:
      return "\x7f";
    case Key::Up:
      return "\x1b[A";
    case Key::Down:
      return "\x1b[B";
    case Key::Right:
      return "\x1b[C";
    case Key::Left:
      return "\x1b[D";
    case Key::Home:
      return "\x1b[H";
    case Key::End:
      return "\x1b[F";
    case Key::PgUp:
      return "\x1b[5~";
    case Key::PgDn:
      return "\x1b[6~";
    case Key::Ins:
      return "\x1b[2~";
    case Key::Del:
      return "\x1b[3~";
    case Key::F1:
      return "\x1bOP";
    case Key::F2:
      return "\x1bOQ";
    case Key::F3:
      return "\x1bOR";
    case Key::F4:
      return "\x1bOS";
    case Key::F5:
      return "\x1b[15~";
    case Key::F6:
      return "\x1b[17~";
    case Key::F7:
      return "\x1b[18~";
    case Key::F8:
      return "\x1b[19~";
    case Key::F9:
      return "\x1b[20~";
    case Key::F10:
      return "\x1b[21~";
    case Key::F11:
      return "\x1b[23~";
    case Key::F12:
      return "\x1b[24~";
    case Key::CtrlPgUp:
      return "\x1b[5;5~";
    case Key::CtrlPgDn:
      return "\x1b[6;5~";
    case Key::CtrlF6:
      return "\x1b[17;5~";
  }
  throw std::invalid_argument("unknown key");
}

int AnsiFromCga(int cga) {
  return cga >= 0 && cga < 16 ? kAnsiFromCga[cga] : -1;
}

// Also gives -1 for kDefaultColour and kRgbColour, since the table holds only 0 to 15.
int CgaFromAnsi(int ansi) {
  for (int cga = 0; cga < 16; ++cga)
    if (kAnsiFromCga[cga] == ansi) return cga;
  return -1;
}

int PcPaletteFromCga(int cga) {
  return cga >= 0 && cga < 16 ? kPcPaletteFromCga[cga] : -1;
}

// Tries the 256-colour form first; an index below 16 is not in that table and falls through to the
// ANSI one. Both 19 and 4 give CGA 1.
int CgaFromPalette(int index) {
  for (int cga = 0; cga < 16; ++cga)
    if (kPcPaletteFromCga[cga] == index) return cga;
  return CgaFromAnsi(index);
}

Snapshot::Snapshot(int rows, int cols, std::vector<Cell> cells, int cursorRow, int cursorCol,
                   bool cursorVisible)
    : rows_(rows),
      cols_(cols),
      cells_(std::move(cells)),
      cursorRow_(cursorRow),
      cursorCol_(cursorCol),
      cursorVisible_(cursorVisible) {}

const Cell& Snapshot::cell(int row, int col) const {
  CheckPosition(row, col, rows_, cols_);
  // Cells lie row by row: row 2, column 3 of an 80-column screen is element 82.
  return cells_[size_t((row - 1) * cols_ + col - 1)];
}

std::string Snapshot::textAt(int row, int col, int count) const {
  CheckPosition(row, col, rows_, cols_);
  // The lambda names its return type so that each cell is passed by reference rather than copied.
  return TextOfCells([&](int r, int c) -> const Cell& { return cell(r, c); }, row, col, count,
                     cols_);
}

std::string Snapshot::rowText(int row) const {
  return textAt(row, 1, cols_);
}

// A default-made Snapshot has no rows and so shows no text, without throwing. atStep_ is in that
// state until the first step.
bool Snapshot::shows(std::string_view text) const {
  return ShowsOnARow(*this, text);
}

// libvterm's callbacks, turned into Terminal state.
struct EmulatorCallbacks {
  // The user pointer is the Terminal handed over in its constructor, so the object must keep its
  // address for as long as the emulator lives.
  static Terminal& Self(void* user) { return *static_cast<Terminal*>(user); }

  static int SetTermProp(VTermProp prop, VTermValue* val, void* user) {
    Terminal& t = Self(user);
    switch (prop) {
      case VTERM_PROP_CURSORVISIBLE:
        t.cursorVisible_ = val->boolean;
        break;
      case VTERM_PROP_ALTSCREEN:
        t.altScreen_ = val->boolean;
        break;
      case VTERM_PROP_TITLE:
        t.title_ = val->string ? val->string : "";
        break;
      case VTERM_PROP_MOUSE:
        // Any reporting mode counts, be it clicks, drags or all movement.
        t.mouseReporting_ = val->number != VTERM_PROP_MOUSE_NONE;
        break;
      default:
        break;
    }
    // Returning 0 would tell libvterm that the change was refused, so properties not tracked here
    // are accepted too.
    return 1;
  }

  static int Bell(void* user) {
    ++Self(user).bells_;
    return 1;
  }

  // Answers to the program's queries (cursor position, device attributes);
  // written back once the emulator has finished the current input.
  static void Output(const char* bytes, size_t len, void* user) {
    // Appends because one piece of input can raise several answers. Mouse reports from click() and
    // wheel() gather in the same buffer.
    Self(user).replies_.append(bytes, len);
  }

  static constexpr VTermScreenCallbacks kScreen = {
      .damage = nullptr,
      .moverect = nullptr,
      .movecursor = nullptr,
      .settermprop = &SetTermProp,
      .bell = &Bell,
      .resize = nullptr,
      .sb_pushline = nullptr,
      .sb_popline = nullptr,
  };
};

// Starts the child, waits to learn whether exec worked, and only then builds the emulator. A
// throwing constructor gets no destructor call, so the failure paths close the descriptors
// themselves.
Terminal::Terminal(std::vector<std::string> argv, Options opts)
    : rows_(opts.rows), cols_(opts.cols) {
  if (argv.empty()) throw std::invalid_argument("Terminal needs a program to run");

  // Everything the child needs is built before fork: after it, the child
  // only calls async-signal-safe functions.
  std::vector<std::string> env = ChildEnvironment(opts);
  std::vector<char*> cargv, cenv;
  // The pointer arrays refer into the strings of argv and env, so neither vector may change from
  // here until exec.
  for (auto& a : argv) cargv.push_back(a.data());
  cargv.push_back(nullptr);
  for (auto& e : env) cenv.push_back(e.data());
  cenv.push_back(nullptr);

  int failPipe[2];
  if (pipe2(failPipe, O_CLOEXEC) != 0)
    throw std::runtime_error(std::string("pipe: ") + std::strerror(errno));

  // Given to forkpty so that the program finds the right size at its very first query.
  winsize ws{};
  ws.ws_row = static_cast<unsigned short>(rows_);
  ws.ws_col = static_cast<unsigned short>(cols_);
  pid_ = forkpty(&master_, nullptr, nullptr, &ws);
  if (pid_ < 0) {
    // Saved because the close calls may overwrite errno.
    const int err = errno;
    close(failPipe[0]);
    close(failPipe[1]);
    throw std::runtime_error(std::string("forkpty: ") + std::strerror(err));
  }
  if (pid_ == 0) {
    close(failPipe[0]);
    // The program gets only its terminal: no descriptor of the test or of
    // other terminals leaks into it.
    int failFd = failPipe[1];
    // Moving the pipe to 3, just above the terminal's 0 to 2, lets one call close all the rest.
    // dup3 fails when both numbers are equal, hence the test, and it can keep close-on-exec set,
    // without which a successful exec would leave the parent's read waiting.
    if (failFd != 3) {
      if (dup3(failFd, 3, O_CLOEXEC) < 0) _exit(127);
      failFd = 3;
    }
    close_range(4, ~0U, 0);
    // Ignored signals and the signal mask survive exec; the program must
    // start as it would from a shell.
    for (int sig = 1; sig < NSIG; ++sig) signal(sig, SIG_DFL);
    sigset_t none;
    sigemptyset(&none);
    sigprocmask(SIG_SETMASK, &none, nullptr);
    // Done before exec, so a relative program path with a slash is resolved from opts.cwd.
    if (!opts.cwd.empty() && chdir(opts.cwd.c_str()) != 0) FailInChild(failFd, 1);
    // Returns only on failure. The search uses this process's own PATH; a PATH in extraEnv reaches
    // the program but does not steer the lookup.
    execvpe(cargv[0], cargv.data(), cenv.data());
    FailInChild(failFd, 2);
  }

  // With its own copy of the write end open, the parent's read below would never see the end of
  // the pipe.
  close(failPipe[1]);
  fcntl(master_, F_SETFD, FD_CLOEXEC);
  // drain() reads until EAGAIN, so a blocking master would hang it as soon as the program falls
  // silent.
  fcntl(master_, F_SETFL, fcntl(master_, F_GETFL) | O_NONBLOCK);

  // The pipe closes without data when exec succeeds.
  StartFailure failure{};
  ssize_t n;
  do n = read(failPipe[0], &failure, sizeof failure);
  while (n < 0 && errno == EINTR);
  close(failPipe[0]);
  if (n == sizeof failure) {
    // The child is already on its way to _exit, so this blocking wait is short and leaves no
    // zombie.
    reap(true);
    close(master_);
    master_ = -1;
    const std::string what =
        failure.stage == 1 ? "cannot enter " + opts.cwd : "cannot run " + argv[0];
    throw std::runtime_error(what + ": " + std::strerror(failure.error));
  }

#ifdef SYS_pidfd_open
  // Becomes readable when the child exits, which wakes the poll in pump(). If the call fails it
  // stays -1 and pump() falls back to short waits.
  pidfd_ = int(syscall(SYS_pidfd_open, pid_, 0));
#endif

  vt_ = vterm_new(rows_, cols_);
  vterm_set_utf8(vt_, 1);
  vterm_output_set_callback(vt_, &EmulatorCallbacks::Output, this);
  screen_ = vterm_obtain_screen(vt_);
  vterm_screen_set_callbacks(screen_, &EmulatorCallbacks::kScreen, this);
  // Without a second buffer libvterm would refuse a program's switch to the alternate screen.
  vterm_screen_enable_altscreen(screen_, 1);
  vterm_screen_reset(screen_, 1);
  // Applied while output is interpreted, so bold text in ANSI colour 1 reads back as index 9 when
  // this is on.
  vterm_state_set_bold_highbright(vterm_obtain_state(vt_), opts.boldIsBright ? 1 : 0);
}

Terminal::~Terminal() {
  // Once the child is reaped its number may pass to another process, so no signal is sent then.
  if (!exited_) {
    // The child leads its own session and process group (forkpty made it
    // so): take down whatever it started with it, in that group and in
    // sessions of their own.
    const std::vector<pid_t> tree = ProcessTree(pid_);
    // The tree had to be read before this first kill: orphans get a new parent and would no longer
    // be found below pid_.
    kill(-pid_, SIGKILL);
    for (pid_t pid : tree) kill(pid, SIGKILL);
    reap(true);
  }
  if (pidfd_ >= 0) close(pidfd_);
  if (master_ >= 0) close(master_);
  if (vt_) vterm_free(vt_);
}

void Terminal::send(std::string_view bytes) {
  // Nothing to send is no step either: atStep_ and the Esc state stay as they are.
  if (bytes.empty()) return;
  if (escPending_) {
    // Pumps instead of sleeping, so output is still read. pump() returns early when output comes,
    // hence the loop; rounding up keeps the last fraction of a millisecond from turning into
    // zero-length waits.
    const auto until = escSentAt_ + kEscQuietTime;
    for (auto now = Clock::now(); now < until; now = Clock::now())
      pump(std::chrono::ceil<Millis>(until - now));
  }
  // Must come before the write, or the answer to these bytes could already be in atStep_ and pass
  // for old text.
  markStep();
  writeAll(bytes);
  // Judged by the last byte alone: a longer string ending in Esc counts, an Alt letter does not.
  // The time is taken after writeAll, which may itself have waited.
  escPending_ = bytes.back() == '\x1b';
  escSentAt_ = Clock::now();
}

void Terminal::markStep() {
  // What the program wrote before is taken in first, on its way too.
  pump(Millis(0));
  atStep_ = snapshot();
}

void Terminal::sendKey(Key key) {
  send(KeyBytes(key));
}

// Both bytes go in one send, so the quiet time kept after a lone Esc does not come between them.
void Terminal::sendAlt(char letter) {
  send(std::string{'\x1b', letter});
}

void Terminal::sendCtrl(char letter) {
  const char upper = letter >= 'a' && letter <= 'z' ? char(letter - 'a' + 'A') : letter;
  // Keeps the low five bits: 'c' becomes 'C', 43h, and then 03h. '[' gives 1Bh, which send()
  // treats as Esc.
  send(std::string(1, char(upper & 0x1F)));
}

void Terminal::click(int row, int col, MouseButton button) {
  checkPosition(row, col);
  // libvterm encodes the report in the form asked for, but reports even
  // when nothing was asked for.
  if (!mouseReporting_) return;
  // The button reports carry the emulator's current mouse position, so the move comes first.
  vterm_mouse_move(vt_, row - 1, col - 1, VTERM_MOD_NONE);
  vterm_mouse_button(vt_, int(button), true, VTERM_MOD_NONE);
  vterm_mouse_button(vt_, int(button), false, VTERM_MOD_NONE);
  sendReplies();
}

// The sign picks the direction and the size the number of reports: -2 presses button 4 twice.
void Terminal::wheel(int row, int col, int steps) {
  checkPosition(row, col);
  if (!mouseReporting_) return;
  vterm_mouse_move(vt_, row - 1, col - 1, VTERM_MOD_NONE);
  // Buttons 4 and 5 are the wheel's two ways, reported when pressed.
  for (int i = 0; i < std::abs(steps); ++i)
    vterm_mouse_button(vt_, steps < 0 ? 4 : 5, true, VTERM_MOD_NONE);
  sendReplies();
}

void Terminal::sendReplies() {
  std::string bytes;
  // Emptied before send(), whose pump would otherwise find the report in replies_ and have drain()
  // write it as well.
  bytes.swap(replies_);
  send(bytes);
}

// The pty may take only part of the bytes; what is left is tried again until all of it is in.
void Terminal::writeAll(std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t n = write(master_, bytes.data(), bytes.size());
    if (n > 0) {
      bytes.remove_prefix(size_t(n));
    } else if (n < 0 && errno == EAGAIN) {
      // The program is not reading its input; keep reading its output
      // meanwhile so neither side blocks the other.
      pollfd p{master_, POLLOUT | POLLIN, 0};
      // The 100 ms bound just one wait; whatever ends it, the write is tried again.
      poll(&p, 1, 100);
      if (p.revents & POLLIN) drain();
    } else if (n < 0 && errno == EINTR) {
      continue;
    } else {
      throw std::runtime_error("cannot send keys: the program's terminal is closed");
    }
  }
}

// Feeds the emulator all that is ready. True means nothing more for now, false that the output has
// ended; eof_ then stays set and later calls no longer read.
bool Terminal::drain() {
  char buffer[4096];
  for (;;) {
    const ssize_t n = eof_ ? 0 : read(master_, buffer, sizeof buffer);
    if (n > 0) {
      vterm_input_write(vt_, buffer, size_t(n));
      if (!replies_.empty()) {
        std::string replies;
        replies.swap(replies_);
        // Written directly rather than through send(), as an answer to a query is not a step:
        // atStep_ and the Esc timing must not change.
        [[maybe_unused]] ssize_t w = write(master_, replies.data(), replies.size());
      }
      continue;
    }
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 && errno == EAGAIN) return true;
    // Linux reports EIO once the last holder of the pty's slave side has
    // closed it and all output has been read.
    eof_ = true;
    return false;
  }
}

// Collects the child's exit status once; status_ means something only after exited_ is set.
// Without block it returns false at once while the child runs.
bool Terminal::reap(bool block) {
  if (exited_) return true;
  pid_t r;
  do r = waitpid(pid_, &status_, block ? 0 : WNOHANG);
  while (r < 0 && errno == EINTR);
  if (r != pid_) return false;
  exited_ = true;
  // An ended child's pidfd stays readable, so keeping it would make every later poll return at
  // once.
  if (pidfd_ >= 0) {
    close(pidfd_);
    pidfd_ = -1;
  }
  return true;
}

// Waits once, then drains and reaps whatever the poll reported. The two ends are tracked apart:
// the child may exit while another process holds the pty, or close the pty and run on.
bool Terminal::pump(Millis wait) {
  if (eof_ && reap(false)) return false;
  pollfd fds[2];
  nfds_t count = 0;
  // Left out after the end of output, since a hung-up pty would end each poll immediately.
  if (!eof_) fds[count++] = {master_, POLLIN, 0};
  if (!exited_ && pidfd_ >= 0) fds[count++] = {pidfd_, POLLIN, 0};
  long long timeout = wait.count();
  // Without a pidfd the child's exit only shows by asking now and then.
  if (!exited_ && pidfd_ < 0) timeout = std::min(timeout, 10LL);
  // A negative timeout would make poll wait without limit, so it is raised to zero.
  poll(fds, count, int(std::max(0LL, timeout)));
  drain();
  reap(false);
  return !(eof_ && exited_);
}

void Terminal::update() {
  drain();
  reap(false);
}

bool Terminal::running() {
  update();
  return !exited_;
}

bool Terminal::outputRead() {
  // Polling a pty moves what is on its way into the buffer it reads from.
  pollfd p{master_, POLLIN, 0};
  return poll(&p, 1, 0) == 0;
}

bool Terminal::inputRead() {
  // Opens the program's side of this pty, where unread keys show as readable input. O_NOCTTY keeps
  // it from becoming the test's controlling terminal. If it cannot be opened, the input counts as
  // unread and idle() is false.
  const int program = ioctl(master_, TIOCGPTPEER, O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
  if (program < 0) return false;
  pollfd p{program, POLLIN, 0};
  const bool read = poll(&p, 1, 0) == 0;
  close(program);
  return read;
}

bool Terminal::idle() {
  update();
  // An ended program is not waiting for the user, so settle() and waitForChange() give false when
  // it exits.
  if (exited_) return false;
  // The processes are looked at twice, around the terminal's buffers: had
  // one of them woken up in between, it would have slept once more.
  const std::vector<pid_t> tree = ProcessTree(pid_);
  const auto before = WaitingForInput(tree);
  if (!before || !outputRead() || !inputRead()) return false;
  // The tree is compared too, so a process started or gone in between also counts as activity.
  return WaitingForInput(tree) == before && ProcessTree(pid_) == tree;
}

// How often a wait looks at its condition while no output comes, for one
// on files or processes.
constexpr Millis kRecheck{20};

// The condition is tested before the deadline, so even a zero timeout gets one look. With 50 ms
// left and no output, the waits are 20, 20 and 10 ms.
bool Terminal::waitUntil(const std::function<bool()>& done, Millis timeout) {
  const auto deadline = Clock::now() + timeout;
  update();
  for (;;) {
    if (done()) return true;
    const auto now = Clock::now();
    if (now >= deadline) return false;
    const Millis left = std::chrono::ceil<Millis>(deadline - now);
    // When nothing more can come, the condition gets a last look, as this very pump may have read
    // the final output.
    if (!pump(std::min(left, kRecheck))) return done();
  }
}

bool Terminal::waitForText(std::string_view text, Millis timeout) {
  // Decided once, before waiting. For a new text its first appearance is enough, so the rest of
  // the screen may still be half drawn; settle() waits for the whole.
  const bool stale = atStep_.shows(text);
  return waitUntil([&] { return ShowsOnARow(*this, text) && (!stale || idle()); }, timeout);
}

bool Terminal::waitForTextAt(int row, int col, std::string_view text, Millis timeout) {
  checkPosition(row, col);
  // atStep_ may be smaller than the screen, after a resize or before the first step, and its
  // textAt would throw for a cell it lacks.
  const bool stale =
      row <= atStep_.rows() && col <= atStep_.cols() && ShowsAt(atStep_, row, col, text);
  return waitUntil([&] { return ShowsAt(*this, row, col, text) && (!stale || idle()); }, timeout);
}

bool Terminal::waitForTextGone(std::string_view text, Millis timeout) {
  // The mirror of waitForText: a text already missing at the last step proves nothing. Before any
  // step atStep_ is empty, so this wait then asks for idle too.
  const bool stale = !atStep_.shows(text);
  return waitUntil(
      [&] { return screenText().find(text) == std::string::npos && (!stale || idle()); }, timeout);
}

bool Terminal::settle(Millis timeout) {
  return waitUntil([&] { return idle(); }, timeout);
}

// Snapshots include the cursor, so a mere cursor move or a change in its visibility counts as a
// difference.
bool Terminal::waitForChange(const Snapshot& before, Millis timeout) {
  return waitUntil([&] { return snapshot() != before && idle(); }, timeout);
}

// Copies what the emulator holds now and reads nothing from the pty; call update() first for fresh
// output.
Snapshot Terminal::snapshot() const {
  std::vector<Cell> cells;
  cells.reserve(size_t(rows_ * cols_));
  for (int row = 1; row <= rows_; ++row)
    for (int col = 1; col <= cols_; ++col) cells.push_back(cell(row, col));
  return Snapshot(rows_, cols_, std::move(cells), cursorRow(), cursorCol(), cursorVisible_);
}

int Terminal::waitForExit(Millis timeout) {
  const auto deadline = Clock::now() + timeout;
  for (;;) {
    update();
    if (exited_) break;
    const auto now = Clock::now();
    if (now >= deadline) return -1;
    pump(std::chrono::ceil<Millis>(deadline - now));
  }
  drain();  // the last output, if the pty is not yet closed
  // An exit code passes through as it is; death by signal 9 gives 137.
  if (WIFEXITED(status_)) return WEXITSTATUS(status_);
  if (WIFSIGNALED(status_)) return 128 + WTERMSIG(status_);
  return -1;
}

void Terminal::resize(int rows, int cols) {
  // Taken at the old size, before the program can react to the new one.
  markStep();
  winsize ws{};
  ws.ws_row = static_cast<unsigned short>(rows);
  ws.ws_col = static_cast<unsigned short>(cols);
  if (ioctl(master_, TIOCSWINSZ, &ws) != 0)
    throw std::runtime_error(std::string("TIOCSWINSZ: ") + std::strerror(errno));
  // Follows the ioctl so that a failure leaves emulator, rows_ and cols_ at the old size. No
  // output is read in between, so what the program draws in answer meets an emulator of the new
  // size.
  vterm_set_size(vt_, rows, cols);
  rows_ = rows;
  cols_ = cols;
}

void Terminal::checkPosition(int row, int col) const {
  CheckPosition(row, col, rows_, cols_);
}

// Turns libvterm's cell into plain values, with three cases: the right half of a wide character
// has no text and width 0, an empty cell reads as a space, and any other holds a character with
// its combining marks.
Cell Terminal::cell(int row, int col) const {
  checkPosition(row, col);
  VTermScreenCell c{};
  vterm_screen_get_cell(screen_, VTermPos{row - 1, col - 1}, &c);
  Cell out;
  if (c.chars[0] == kWideTail) {
    out.ch = 0;
    out.width = 0;
  } else if (c.chars[0] == 0) {
    out.text = " ";
  } else {
    // Only the base character goes into ch; 'e' with U+0301 gives ch 'e' and three bytes of text.
    out.ch = c.chars[0];
    for (int i = 0; i < VTERM_MAX_CHARS_PER_CELL && c.chars[i]; ++i)
      AppendUtf8(out.text, c.chars[i]);
    out.width = c.width;
  }
  out.fg = ColourIndex(c.fg, true);
  out.bg = ColourIndex(c.bg, false);
  out.bold = c.attrs.bold;
  out.underline = c.attrs.underline != VTERM_UNDERLINE_OFF;
  out.blink = c.attrs.blink;
  out.reverse = c.attrs.reverse;
  // Comes after ColourIndex, which tests each colour against the default of its own side. Default
  // on default looks the same swapped, so only the reverse flag tells it apart.
  if (out.reverse) std::swap(out.fg, out.bg);
  return out;
}

char32_t Terminal::charAt(int row, int col) const {
  return cell(row, col).ch;
}

std::string Terminal::textAt(int row, int col, int count) const {
  checkPosition(row, col);
  return TextOfCells([&](int r, int c) { return cell(r, c); }, row, col, count, cols_);
}

std::string Terminal::rowText(int row) const {
  return textAt(row, 1, cols_);
}

std::string Terminal::screenText() const {
  std::string text;
  for (int row = 1; row <= rows_; ++row) {
    std::string line = rowText(row);
    // For a blank row find_last_not_of gives npos, and npos + 1 is 0, so the whole line goes. Its
    // line break stays, keeping line n at row n.
    line.erase(line.find_last_not_of(' ') + 1);
    if (row > 1) text += '\n';
    text += line;
  }
  return text;
}

int Terminal::fgIndex(int row, int col) const {
  return cell(row, col).fg;
}

int Terminal::bgIndex(int row, int col) const {
  return cell(row, col).bg;
}

int Terminal::attrAt(int row, int col) const {
  const Cell c = cell(row, col);
  // Takes the colours as seen, after any reverse swap: ANSI 7 on ANSI 4 is CGA 7 on 1, giving 17h.
  // Default colours give -1.
  const int fg = CgaFromPalette(c.fg), bg = CgaFromPalette(c.bg);
  return fg < 0 || bg < 0 ? -1 : bg << 4 | fg;
}

// Asks the emulator's state directly, so it is as current as the last drain.
int Terminal::cursorRow() const {
  VTermPos pos;
  vterm_state_get_cursorpos(vterm_obtain_state(vt_), &pos);
  return pos.row + 1;
}

int Terminal::cursorCol() const {
  VTermPos pos;
  vterm_state_get_cursorpos(vterm_obtain_state(vt_), &pos);
  return pos.col + 1;
}

std::string Terminal::dump() const {
  std::string out = "screen " + std::to_string(cols_) + " x " + std::to_string(rows_) +
                    ", cursor at row " + std::to_string(cursorRow()) + " column " +
                    std::to_string(cursorCol()) + (cursorVisible_ ? " (shown)" : " (hidden)");
  if (exited_) {
    if (WIFEXITED(status_))
      out += ", program exited with " + std::to_string(WEXITSTATUS(status_));
    else
      out += ", program killed by signal " + std::to_string(WTERMSIG(status_));
  }
  out += '\n';
  for (int row = 1; row <= rows_; ++row) {
    const std::string number = std::to_string(row);
    // One-digit numbers get a leading space so that the rows line up; the bars make trailing
    // spaces visible.
    out += std::string(number.size() < 2 ? 1 : 0, ' ') + number + "|" + rowText(row) + "|\n";
  }
  return out;
}

}  // namespace e2e
