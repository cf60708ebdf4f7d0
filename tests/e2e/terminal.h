#pragma once

// A real terminal for end-to-end tests: a program runs on a pty whose output
// is interpreted by libvterm, so tests type keys and read back the cells the
// program drew, as a user would see them.

#include <sys/types.h>

#include <chrono>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

struct VTerm;
struct VTermScreen;

namespace e2e {

using namespace std::chrono_literals;
using Millis = std::chrono::milliseconds;

// Keys with a fixed xterm sequence. Letters with Alt or Ctrl go through
// Terminal::sendAlt and Terminal::sendCtrl.
enum class Key {
  Enter,
  Esc,
  Tab,
  ShiftTab,
  Backspace,
  Up,
  Down,
  Left,
  Right,
  Home,
  End,
  PgUp,
  PgDn,
  Ins,
  Del,
  F1,
  F2,
  F3,
  F4,
  F5,
  F6,
  F7,
  F8,
  F9,
  F10,
  F11,
  F12,
  CtrlPgUp,
  CtrlPgDn,
  CtrlF6,
};

// The bytes an xterm sends for the key.
std::string_view KeyBytes(Key key);

enum class MouseButton { Left = 1, Middle = 2, Right = 3 };

// The terminal's palette index for a CGA colour number 0-15 (CGA 1 is blue,
// ANSI 1 is red), and back; CgaFromAnsi gives -1 outside 0-15.
int AnsiFromCga(int cga);
int CgaFromAnsi(int ansi);
// The entry of a 256-colour palette's fixed part that shows a CGA colour
// in the PC's own value (grey AAAAAA is 248), as the programs choose it
// where the terminal has 256 colours; CgaFromPalette takes either form
// back to the CGA number (-1 for any other colour).
int PcPaletteFromCga(int cga);
int CgaFromPalette(int index);

// Colour values that are not a palette index.
inline constexpr int kDefaultColour = -1;  // the terminal's default fg or bg
inline constexpr int kRgbColour = -2;      // a direct 24-bit colour

struct Options {
  int cols = 80, rows = 25;
  std::string cwd{};                    // empty: the test's own directory
  std::vector<std::string> extraEnv{};  // "NAME=value", replacing any inherited value
  std::string term = "xterm-256color";
  // Bold text in colours 0-7 shows in the bright colours 8-15, as the
  // classic PC-style terminals do.
  bool boldIsBright = true;
};

// One screen cell as the user sees it: fg and bg already swapped when the
// cell is in reverse video.
struct Cell {
  char32_t ch = U' ';
  std::string text;  // the character and any combining marks, as UTF-8
  int width = 1;     // 2 for a wide character; its right half reads as width 0
  int fg = kDefaultColour, bg = kDefaultColour;
  bool bold = false, underline = false, blink = false, reverse = false;

  bool operator==(const Cell&) const = default;
};

// The screen at one moment, cells and cursor, to tell a later one from it.
class Snapshot {
 public:
  Snapshot() = default;
  Snapshot(int rows, int cols, std::vector<Cell> cells, int cursorRow, int cursorCol,
           bool cursorVisible);

  int rows() const { return rows_; }
  int cols() const { return cols_; }
  const Cell& cell(int row, int col) const;
  // As Terminal::textAt and Terminal::rowText read the screen.
  std::string textAt(int row, int col, int count) const;
  std::string rowText(int row) const;
  bool shows(std::string_view text) const;  // on any row

  bool operator==(const Snapshot&) const = default;

 private:
  int rows_ = 0, cols_ = 0;
  std::vector<Cell> cells_;
  int cursorRow_ = 0, cursorCol_ = 0;
  bool cursorVisible_ = false;
};

class Terminal {
 public:
  // Starts argv[0] (looked up in PATH when it has no slash) on a new pty of
  // opts.cols x opts.rows. The child inherits the environment except for
  // TERM (opts.term), LC_ALL (C.UTF-8) and LINES/COLUMNS (removed), then
  // opts.extraEnv on top. Throws std::runtime_error if it cannot be started.
  explicit Terminal(std::vector<std::string> argv, Options opts = {});
  // Kills the child's process group if it still runs, and reaps it.
  ~Terminal();
  Terminal(const Terminal&) = delete;
  Terminal& operator=(const Terminal&) = delete;

  // Input, as typed. A lone Esc is followed by a pause before the next
  // bytes, so the program times it out as Esc rather than reading it as the
  // start of an escape sequence.
  void send(std::string_view bytes);
  void sendKey(Key key);
  void sendAlt(char letter);   // Esc, then the letter
  void sendCtrl(char letter);  // Ctrl-A is 01h, ..., Ctrl-Z 1Ah
  // The mouse, as the terminal reports it: only while the program asks for
  // mouse reports, and in the form it asked for (SGR, or the older one).
  // A click is the button pressed and let go on the cell; each wheel step
  // is a report of its own.
  void click(int row, int col, MouseButton button = MouseButton::Left);
  void wheel(int row, int col, int steps);  // up while steps < 0, down while > 0
  // Whether the program has asked the terminal to report mouse buttons.
  bool mouseReporting() const { return mouseReporting_; }

  // Waiting reads the program's output until the condition holds; it is
  // checked on each output and every few milliseconds meanwhile, so it may
  // look at files and processes too. The timeout only limits a failing
  // wait; a wait also gives up once the program has exited and its output
  // is all read.
  bool waitUntil(const std::function<bool()>& done, Millis timeout = 10s);
  // A text the screen already showed (or, for waitForTextGone, did not
  // show) when the last keys were sent or the terminal resized says nothing
  // of what those did: such a wait also waits until the program is idle,
  // so that it sees their effect.
  bool waitForText(std::string_view text, Millis timeout = 10s);
  bool waitForTextAt(int row, int col, std::string_view text, Millis timeout = 10s);
  bool waitForTextGone(std::string_view text, Millis timeout = 10s);
  // Waits until the program is idle (see idle()): its answer to every key
  // sent so far is on the screen, whole. Before keys that go to a screen
  // still being drawn or changed.
  bool settle(Millis timeout = 10s);
  // Waits until the screen differs from `before`, taken before a step, and
  // the program is idle: the step's effect, drawn whole.
  bool waitForChange(const Snapshot& before, Millis timeout = 10s);
  Snapshot snapshot() const;
  // The exit code, 128 + the signal number if a signal ended it, or -1 if it
  // still runs after the timeout.
  int waitForExit(Millis timeout = 10s);
  bool running();
  // Whether the program waits for the user: the terminal's own child and
  // every process below it (in any session: the tools a program runs on a
  // pty of its own too) sleep waiting for input, for a child or for a lock
  // with no time limit that ends soon and no signal pending, the terminal
  // holds no key they have not read, and all they wrote has been read
  // here. The screen then shows their answer to the last keys whole. For
  // use in a waitUntil condition.
  bool idle();
  // Reads whatever output is ready now, without waiting.
  void update();

  // Changes the pty's size; the program gets SIGWINCH.
  void resize(int rows, int cols);

  // Screen contents; rows and columns count from 1. Out-of-range positions
  // throw std::out_of_range.
  int rows() const { return rows_; }
  int cols() const { return cols_; }
  Cell cell(int row, int col) const;
  char32_t charAt(int row, int col) const;
  // `count` cells from (row, col) as UTF-8; empty cells read as spaces.
  std::string textAt(int row, int col, int count) const;
  std::string rowText(int row) const;  // the whole row, trailing spaces kept
  std::string screenText() const;      // rows joined by '\n', trailing spaces cut
  int fgIndex(int row, int col) const;
  int bgIndex(int row, int col) const;
  // The colours as a DOS attribute byte (bg << 4 | fg, CGA numbers), or -1
  // when either colour is not one of the 16 palette colours.
  int attrAt(int row, int col) const;
  // The screen with row numbers and the cursor, for failure messages.
  std::string dump() const;

  bool cursorVisible() const { return cursorVisible_; }
  int cursorRow() const;
  int cursorCol() const;
  bool altScreen() const { return altScreen_; }
  int bellCount() const { return bells_; }
  const std::string& title() const { return title_; }
  pid_t pid() const { return pid_; }

 private:
  using Clock = std::chrono::steady_clock;

  void writeAll(std::string_view bytes);
  // Sends what the emulator made of a mouse action.
  void sendReplies();
  // Waits up to `wait` for output (or the child's exit) and feeds what came
  // to the emulator; false when nothing more can come.
  bool pump(Millis wait);
  bool drain();
  bool reap(bool block);
  // Whether nothing the program wrote waits to be read here, and nothing
  // typed waits to be read by the program; either way on its way through
  // the kernel too.
  bool outputRead();
  bool inputRead();
  // The screen when the last keys were sent.
  void markStep();
  void checkPosition(int row, int col) const;

  friend struct EmulatorCallbacks;

  int rows_, cols_;
  pid_t pid_ = -1;
  int master_ = -1;
  int pidfd_ = -1;
  bool exited_ = false;
  bool eof_ = false;
  int status_ = 0;
  VTerm* vt_ = nullptr;
  VTermScreen* screen_ = nullptr;
  bool cursorVisible_ = true;
  bool altScreen_ = false;
  bool mouseReporting_ = false;
  int bells_ = 0;
  std::string title_;
  std::string replies_;      // the emulator's answers to queries, not yet written
  bool escPending_ = false;  // the last bytes sent were a lone Esc
  Clock::time_point escSentAt_;
  Snapshot atStep_;
};

}  // namespace e2e
