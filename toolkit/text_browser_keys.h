#pragma once

#include <cstdint>
#include <vector>

#include "terminal/keys.h"

namespace toolkit {

// What a key asks of a text browser.
enum class BrowserCommand : uint8_t {
  None,
  Quit,
  Help,
  Up,
  Down,
  Left,
  Right,
  LineStart,
  LineEnd,
  PageUp,
  PageDown,
  FileStart,
  FileEnd,
  WindowTop,
  WindowBottom,
  ScrollUp,    // the text moves down a line, the cursor stays on its line
  ScrollDown,  // the text moves up a line
  BlockBegin,
  BlockEnd,
  ToggleBlock,  // hides or shows the marked block
  GoToBlockBegin,
  GoToBlockEnd,
  Find,
  FindNext,
  GoToLine,
  WriteBlock,
  PrintBlock,
  NewFile,
  SwitchReading,  // UTF-8 or the PC character set, the other of the two
  SetMarker0,     // SetMarker0 + n sets marker n (0 to 9)
  GoToMarker0 = SetMarker0 + 10,
};

inline constexpr int kMarkerCount = 10;

constexpr BrowserCommand SetMarker(int n) {
  return BrowserCommand(int(BrowserCommand::SetMarker0) + n);
}
constexpr BrowserCommand GoToMarker(int n) {
  return BrowserCommand(int(BrowserCommand::GoToMarker0) + n);
}

// The keys of a text browser: single keys, and two-key sequences made of a
// prefix key and a letter or digit. The second key of a sequence may be
// given as the control key of its letter or as the letter in either case,
// so Ctrl-K Ctrl-B, Ctrl-K B and Ctrl-K b are the same.
class BrowserKeys {
 public:
  void bind(terminal::Key key, BrowserCommand command);
  void bind(terminal::Key prefix, char second, BrowserCommand command);
  // Removes every key and sequence bound to the command.
  void unbind(BrowserCommand command);

  bool isPrefix(terminal::Key key) const;
  BrowserCommand lookup(terminal::Key key) const;
  BrowserCommand lookup(terminal::Key prefix, terminal::Key second) const;

 private:
  struct Binding {
    terminal::Key key;
    char second;  // 0 for a single key
    BrowserCommand command;
  };
  void set(Binding binding);

  std::vector<Binding> bindings_;
};

// The browser's own keys: the cursor keys, Home, End, PgUp, PgDn,
// Ctrl-PgUp and Ctrl-PgDn, F7 and F8 for the block, F1 for help, Alt-R
// for the other reading of the text, Esc to leave, and the word-processor
// control keys and sequences.
BrowserKeys DefaultBrowserKeys();

}  // namespace toolkit
