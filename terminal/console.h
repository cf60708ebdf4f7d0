#pragma once

#include <chrono>
#include <deque>
#include <optional>
#include <string_view>
#include <vector>

#include "screen/colour_set.h"
#include "screen/screen.h"
#include "terminal/backend.h"
#include "terminal/layer.h"

namespace terminal {

// The program's screen and keyboard: the cell buffer, the backend that
// shows it, and the console text window that plain text output goes to
// (positions, wrapping and scrolling as on a DOS text console).
class Console {
 public:
  explicit Console(Backend& backend);
  ~Console();
  Console(const Console&) = delete;
  Console& operator=(const Console&) = delete;

  screen::Screen& screen() { return screen_; }
  const screen::Screen& screen() const { return screen_; }
  Backend& backend() { return backend_; }
  int width() const { return screen_.width(); }
  int height() const { return screen_.height(); }

  bool monochrome() const { return monochrome_; }
  uint8_t pick(screen::ColourPair p) const { return monochrome_ ? p.mono : p.colour; }
  uint8_t attr(const screen::ColourSet& set, screen::Role role) const { return pick(set[role]); }

  // What a key is read for: commands (menus, lists, the viewer), or a text
  // typed into a field. Where the terminal may send Alt and a letter as one
  // character from A0h to FFh (Alt-X as "ø", through a multiplexer that
  // kept the request for Esc-prefixed Alt from its terminal), such a
  // character is that Alt key for commands and stays a character in text.
  enum class Typing { Commands, Text };
  // Shows the screen, then waits for a key.
  Key readKey(Typing typing = Typing::Commands);
  // For "press any key": a key or a click, but not the wheel nor the
  // second click of a double click, whose first one was taken before.
  Key readAnyKey();
  // Shows the screen, then waits up to timeoutMs for a key (kbNone if none).
  Key pollKey(int timeoutMs);
  // Gives the key to the next read, before anything typed: for a component
  // that ends on a click meant for another part of its screen, or that
  // looked at keys typed while it waited. Keys put back are read in turn.
  void putBack(Key key) { putBack_.push_back(key); }
  void refresh();
  void delay(int ms);

  // For output that streams (a running program's): shows the screen when a
  // frame (1/60 s) has passed since it was last shown, else holds the frame
  // back until a later call, showHeldFrame or any other refresh.
  void refreshAtFrameRate();
  // Milliseconds until a held frame is due (0: now); -1 when none is held.
  int msUntilHeldFrame() const;
  // Shows a held frame, once it is due: before the screen changes under it
  // (a box closes), so that the last output is seen.
  void showHeldFrame();
  void bell();
  // When the last key was read (readKey, pollKey).
  const KeyStamp& lastKey() const { return lastKey_; }

  // The text window: a rectangle of the screen that console output, clearing
  // and window-relative positions refer to. The cursor is the screen's.
  const screen::Rect& textWindow() const { return window_; }
  void setTextWindow(const screen::Rect& r);
  uint8_t textAttr() const { return textAttr_; }
  void setTextAttr(uint8_t attr) { textAttr_ = attr; }
  void clearTextWindow();
  // Writes text at the cursor: CR, LF, BS and the bell act as on a console;
  // other characters wrap at the window's right edge and scroll it.
  void writeText(std::string_view utf8);

  // The layers on the screen, in the order they came (see Layer). A layer
  // joins once it is drawn and leaves before it goes; a resize lays them
  // all out again, and the text window and the cursor with the layer they
  // lie in.
  void addLayer(Layer& layer) { layers_.push_back(&layer); }
  void removeLayer(Layer& layer);

 private:
  using Clock = std::chrono::steady_clock;

  void present();
  Key forCommands(Key key) const;
  void takeBackendSize();
  // Lays the screen out anew at the backend's size.
  void relayout();
  void newLine();
  Key stamped(Key key);
  Key takePutBack();

  Backend& backend_;
  screen::Screen screen_;
  bool monochrome_;
  screen::Rect window_;
  uint8_t textAttr_ = 0x07;
  Clock::time_point lastShown_{};
  bool frameHeld_ = false;
  KeyStamp lastKey_;
  std::deque<Key> putBack_;
  std::vector<Layer*> layers_;
};

// The console of the running program; one exists while a ConsoleScope lives.
Console& TheConsole();

class ConsoleScope {
 public:
  explicit ConsoleScope(Backend& backend);
  ~ConsoleScope();
  ConsoleScope(const ConsoleScope&) = delete;
  ConsoleScope& operator=(const ConsoleScope&) = delete;

 private:
  Console console_;
  Console* previous_;
};

}  // namespace terminal
