#pragma once

#include <deque>
#include <optional>
#include <string_view>
#include <vector>

#include "screen/placement.h"
#include "terminal/backend.h"
#include "terminal/device_attributes.h"
#include "terminal/key_decoder.h"
#include "terminal/readable_colours.h"

namespace terminal {

// The environment the terminal is read with, as both programs' --help
// names it (the lines of its "Environment:" part).
inline constexpr std::string_view kTerminalEnvironmentHelp =
    R"(  TERM     the terminal
  JEVO_PALETTE
           "terminal" keeps the terminal's own 16 colours; otherwise a
           terminal of 256 or direct colours shows the PC's own values
  XTERM_VERSION
           set by xterm: TERM=xterm is then taken as the 256-colour xterm
  STY      set by GNU screen: inside tmux started there, no mouse reports
  LC_ALL, LC_CTYPE, LANG
           a UTF-8 locale shows lines and names in Unicode, another one in ASCII
)";

// The real terminal, through ncursesw. The terminal runs raw, so Ctrl-C,
// Ctrl-Q, Ctrl-S and the like arrive as keys; input bytes are decoded by
// KeyDecoder rather than by curses, so every terminal's sequences go
// through one table. A terminal whose description has a mouse reports it
// while the program has the terminal (not while a child has it after
// suspend(), nor while the program is stopped); its clicks and wheel steps
// arrive as keys. The screen is the terminal's size, and follows it; while
// the terminal is smaller than the least size a notice shows instead, the
// keys typed meanwhile are dropped, and Esc, Ctrl-C and Alt-X end the
// program. Only one instance may exist at a time.
class NcursesBackend : public Backend {
 public:
  // The screen is at least minWidth x minHeight; `colours` are the ones the
  // program draws, for the terminal's own colours to keep them apart.
  // Without a terminal to work on, the program ends with exit status 1 and
  // a line on standard error that says why.
  explicit NcursesBackend(const ColourUses& colours, int minWidth = screen::kLeastWidth,
                          int minHeight = screen::kLeastHeight);
  ~NcursesBackend() override;
  NcursesBackend(const NcursesBackend&) = delete;
  NcursesBackend& operator=(const NcursesBackend&) = delete;

  int width() const override { return width_; }
  int height() const override { return height_; }
  bool monochrome() const override { return monochrome_; }
  bool altMayComeAsCharacter() const override { return eightBitAlt_; }
  void present(const screen::Screen& screen) override;
  Key waitKey(int timeoutMs) override;
  // Readable on a key and also on a resize, which pendingKey() takes in, so
  // that a caller waiting on it while a child runs sees both.
  int inputFd() const override { return inputFd_; }
  Key pendingKey() override;
  void bell() override;
  void delay(int ms) override;
  void suspend() override;
  void resume() override;
  void leaveEmptyOnClose() override;

  // Puts the terminal back as it was found, or empty once asked for.
  // Safe to call more than once.
  static void Shutdown();

 private:
  // Asks the terminal what it is; keys typed meanwhile are kept.
  TerminalKind askTerminalKind();
  bool terminalFits() const;
  // The terminal's size is not the one last taken.
  bool sizeChanged() const;
  void adoptTerminalSize();
  void handleResize();
  void drawTooSmallNotice();
  void drawCell(int x, int y, const screen::Cell& cell, const screen::Cell* next);
  void readInput(int timeoutMs);
  void takeKey(Key key);

  int minWidth_, minHeight_;
  int width_ = 0, height_ = 0;  // the screen's: the terminal's, or the least
  int termWidth_ = 0, termHeight_ = 0;
  bool monochrome_ = false;
  bool utf8_ = true;
  bool eightBitAlt_ = false;  // Alt may come as a character from 80h to FFh
  std::optional<ReadableColours> colours_;
  int inputFd_ = 0;  // an epoll set of the keyboard and the resize pipe, when made
  bool repaintAll_ = true;
  bool resizeSignalled_ = true;  // the terminal's session is this program's: SIGWINCH comes
  const screen::Screen* lastScreen_ = nullptr;
  std::vector<screen::Cell> shown_;
  KeyDecoder decoder_;
  DoubleClickDetector doubleClicks_;
  std::deque<Key> keys_;
};

}  // namespace terminal
