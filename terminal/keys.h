#pragma once

#include <cstdint>

namespace terminal {

// When a key was read: its number in the keys read so far, and the time.
struct KeyStamp {
  uint64_t number = 0;
  int64_t ms = 0;
};

// What the mouse did at a screen cell (columns and rows from 1). A click
// is a button pressed and let go on the same cell; the wheel turns in
// steps, each an event of its own.
struct MouseEvent {
  enum class Action : uint8_t { None, Click, WheelUp, WheelDown };
  enum class Button : uint8_t { Left, Middle, Right };

  Action action = Action::None;
  Button button = Button::Left;
  bool ctrl = false;  // Ctrl was held
  // The second click of a double click: soon after a click of the same
  // button on the same cell. Only the component that took the first click
  // acts on it, so that it does not fall through to a screen the first
  // click opened.
  bool secondClick = false;
  int x = 0, y = 0;

  constexpr bool isClick(Button b = Button::Left) const {
    return action == Action::Click && button == b;
  }
  constexpr bool isWheel() const {
    return action == Action::WheelUp || action == Action::WheelDown;
  }
  constexpr bool operator==(const MouseEvent&) const = default;
};

// A key as the PC keyboard BIOS reports it: scan code in the high byte,
// character in the low byte (F1 is 3B00h, Enter 1C0Dh, Ctrl-D 0004h).
// `ch` carries the Unicode character a key types, 0 for keys that type
// nothing; typed characters have scan code 0 (Space keeps its own, 39h).
// Mouse events travel as keys too, with the code kMouseCode (no BIOS key
// has scan code FFh) and the event in `mouse`, so every component takes
// them where it takes its keys; a key map binds no mouse event.
struct Key {
  uint16_t code = 0;
  char32_t ch = 0;
  MouseEvent mouse{};

  constexpr uint8_t scan() const { return uint8_t(code >> 8); }
  constexpr bool typesCharacter() const { return ch >= 0x20 && ch != 0x7F; }
  constexpr bool isMouse() const { return mouse.action != MouseEvent::Action::None; }
  constexpr bool operator==(const Key&) const = default;
};

inline constexpr uint16_t kMouseCode = 0xFF00;

constexpr Key MouseKey(MouseEvent event) {
  return {kMouseCode, 0, event};
}
constexpr Key Click(int x, int y, MouseEvent::Button button = MouseEvent::Button::Left) {
  return MouseKey({.action = MouseEvent::Action::Click, .button = button, .x = x, .y = y});
}
// The second click of a double click on (x, y); the first is Click(x, y).
constexpr Key SecondClick(int x, int y) {
  return MouseKey({.action = MouseEvent::Action::Click, .secondClick = true, .x = x, .y = y});
}
constexpr Key WheelUp(int x, int y) {
  return MouseKey({.action = MouseEvent::Action::WheelUp, .x = x, .y = y});
}
constexpr Key WheelDown(int x, int y) {
  return MouseKey({.action = MouseEvent::Action::WheelDown, .x = x, .y = y});
}

constexpr Key Typed(char32_t ch) {
  return {uint16_t(ch < 0x80 ? ch : 0), ch};
}
constexpr Key Ctrl(char letter) {
  return {uint16_t(letter - '@'), 0};
}

// Stops what runs on the user's behalf: a tool, a search, a count, a copy.
inline constexpr Key kStopKey = Ctrl('\\');

inline constexpr Key kbNone{0, 0};
inline constexpr Key kbEsc{0x011B, 0};
inline constexpr Key kbEnter{0x1C0D, 0};
inline constexpr Key kbTab{0x0F09, 0};
inline constexpr Key kbShiftTab{0x0F00, 0};
inline constexpr Key kbBack{0x0E08, 0};
inline constexpr Key kbSpace{0x3920, U' '};

inline constexpr Key kbUp{0x4800, 0};
inline constexpr Key kbDown{0x5000, 0};
inline constexpr Key kbLeft{0x4B00, 0};
inline constexpr Key kbRight{0x4D00, 0};
inline constexpr Key kbHome{0x4700, 0};
inline constexpr Key kbEnd{0x4F00, 0};
inline constexpr Key kbPgUp{0x4900, 0};
inline constexpr Key kbPgDn{0x5100, 0};
inline constexpr Key kbIns{0x5200, 0};
inline constexpr Key kbDel{0x5300, 0};
inline constexpr Key kbCtrlLeft{0x7300, 0};
inline constexpr Key kbCtrlRight{0x7400, 0};
inline constexpr Key kbCtrlHome{0x7700, 0};
inline constexpr Key kbCtrlEnd{0x7500, 0};
inline constexpr Key kbCtrlPgUp{0x8400, 0};
inline constexpr Key kbCtrlPgDn{0x7600, 0};

inline constexpr Key kbF1{0x3B00, 0};
inline constexpr Key kbF2{0x3C00, 0};
inline constexpr Key kbF3{0x3D00, 0};
inline constexpr Key kbF4{0x3E00, 0};
inline constexpr Key kbF5{0x3F00, 0};
inline constexpr Key kbF6{0x4000, 0};
inline constexpr Key kbF7{0x4100, 0};
inline constexpr Key kbF8{0x4200, 0};
inline constexpr Key kbF9{0x4300, 0};
inline constexpr Key kbF10{0x4400, 0};
inline constexpr Key kbF11{0x8500, 0};
inline constexpr Key kbF12{0x8600, 0};
inline constexpr Key kbCtrlF6{0x6300, 0};

inline constexpr Key kbAltC{0x2E00, 0};
inline constexpr Key kbAltD{0x2000, 0};
inline constexpr Key kbAltM{0x3200, 0};
inline constexpr Key kbAltP{0x1900, 0};
inline constexpr Key kbAltW{0x1100, 0};
inline constexpr Key kbAltX{0x2D00, 0};

inline constexpr Key kbCtrlC = Ctrl('C');
inline constexpr Key kbCtrlD = Ctrl('D');
inline constexpr Key kbCtrlJ = Ctrl('J');
inline constexpr Key kbCtrlY = Ctrl('Y');

// Alt + a letter, digit or function key, by the BIOS scan-code tables.
Key AltKey(char32_t letter);
Key FunctionKey(int number, bool shift, bool ctrl, bool alt);

}  // namespace terminal
