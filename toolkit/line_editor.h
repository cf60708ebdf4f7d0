#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "os/glyphs.h"
#include "screen/geometry.h"
#include "screen/screen.h"
#include "terminal/console.h"
#include "terminal/keys.h"
#include "terminal/layer.h"

namespace toolkit {

// The characters a field takes. The field pictures of both programs are
// either all 'X' (any character: the length of the picture is the field's
// maximum length) or one set of allowed characters, so that is what a
// picture holds here.
class Picture {
 public:
  // Every printable character.
  static Picture AnyCharacter() { return Picture(); }
  // Only the characters of the set, as they are typed ("YNyn").
  static Picture OneOf(std::u32string_view allowed) { return Picture(allowed); }

  bool accepts(char32_t ch) const;

 private:
  Picture() = default;
  explicit Picture(std::u32string_view allowed) : allowed_(allowed) {}

  std::u32string allowed_;  // empty: any printable character
};

struct FieldColours {
  uint8_t prompt = 0x07;   // the text before the field
  uint8_t field = 0x07;    // the field while it is not being edited
  uint8_t editing = 0x70;  // the field while it is being edited
};

// Where a field stands, what it takes and how it looks. The prompt starts at
// column x of row y and the field follows straight after it: screen
// positions, or counted from 1 inside the area of the layer (a box) the
// field was placed inside, wherever that lies now. A text longer than the
// field's width scrolls inside the field.
struct FieldSpec {
  int x = 1, y = 1;
  const terminal::Layer* inside = nullptr;
  std::string prompt;
  int width = 1;         // cells of the field on the screen
  size_t maxLength = 1;  // characters the text may hold
  // Bytes the text may take, in its reading, where it goes into a record's
  // field; 0 for a text kept in memory, held to maxLength alone.
  size_t maxBytes = 0;
  Picture picture = Picture::AnyCharacter();
  FieldColours colours;
  // A printable key typed as the first key of an edit replaces the old text;
  // moving the cursor first keeps the text for editing.
  bool firstKeyReplaces = false;
  int helpIndex = 0;  // handed to the help hook on F1

  // Places the prompt at a row and column counted from 1 inside a box.
  void placeInside(const terminal::Layer& box, int row, int column) {
    inside = &box;
    x = column;
    y = row;
  }
  // Where the prompt starts on the screen now.
  int screenX() const { return inside ? inside->area().x1 + x - 1 : x; }
  int screenY() const { return inside ? inside->area().y1 + y - 1 : y; }
  // Whether the screen cell is on the prompt or the field.
  bool covers(int cellX, int cellY) const;
};

enum class EditEnd { Enter, Esc, Command };

struct EditResult {
  EditEnd end;
  terminal::Key key;  // the key that ended the edit
};

// A one-line text field with a prompt. A character takes its columns on the
// screen (two for a wide one; a combining mark joins the character before
// it, and the cursor keys, Backspace and Del take the two together). The
// editing keys: Left, Right, Home, End, Backspace, Del, Ins (insert or
// overwrite; insert at start), Ctrl-Y (clear the field). A field of one
// character takes each typed character in place of the one it holds. A
// click on the field puts the cursor there.
// A text has one reading (os::ReadingOf): UTF-8, or, when not all of it is
// valid UTF-8, the PC character set, a byte a character, as DOS wrote it.
// It is shown as ShownText shows it (control bytes as PC characters too),
// typed characters go into it in its reading, and its bytes come back
// unchanged, so a file name still names its file and a record keeps its
// old bytes. An empty text takes what is typed as UTF-8.
class LineEditor {
 public:
  LineEditor(FieldSpec spec, std::string_view text);

  const FieldSpec& spec() const { return spec_; }
  // The cells the field takes from now on (a field that grows with its box).
  void setWidth(int width);
  std::string text() const;
  void setText(std::string_view text);

  // Keys that end an edit with EditEnd::Command. They are looked at before
  // anything else, so even Enter or Esc can be made commands (an entry
  // screen that keeps a field's text on Esc does that).
  void setCommandKeys(std::vector<terminal::Key> keys) { commandKeys_ = std::move(keys); }
  void setHelpHook(std::function<void(int helpIndex)> hook) { help_ = std::move(hook); }

  // Edits on the console until Enter, Esc or a command key. Esc puts back the
  // text the edit started with; the other ends keep what was typed. The
  // cursor is shown in the field while editing and left as it was after.
  // A refused key rings the bell; an Unstorable one also goes to the error
  // hook, when there is one.
  EditResult run(terminal::Console& console);
  void setErrorHook(std::function<void(std::string_view message)> hook) {
    error_ = std::move(hook);
  }

  // For editors that are one part of a larger screen: begin() starts an edit
  // (the cursor goes to the end of the text, the first-key rule is armed),
  // handleKey() applies an editing key or typed character, draw() shows the
  // prompt and field, with the cursor at its place when editing; a field
  // not being edited shows its text from the start.
  // Refused: the key does nothing here (a character the picture or the
  // length does not take); Unstorable: a character the text's reading has
  // no byte for (UnstorableMessage says so).
  enum class KeyUse { Used, Refused, Unstorable, NotForField };
  void begin();
  KeyUse handleKey(terminal::Key key);
  // Why a character was Unstorable, in the user's words.
  static std::string UnstorableMessage(char32_t ch);
  // The bytes the text may still take, with maxBytes set.
  size_t bytesLeft() const;
  void draw(screen::Screen& screen, bool editing) const;

  // For a click on column x: the cursor goes to the character shown there,
  // or after the text when the click is beyond it, and the first key no
  // longer replaces the text, as after a cursor key. `editing` says how the
  // field was shown: scrolled as it was being edited, or from the start.
  void placeCaret(int x, bool editing);

 private:
  KeyUse type(char32_t ch);
  // The character as the text holds it in its reading; none when the
  // reading has no byte for it.
  std::optional<char32_t> held(char32_t ch) const;
  size_t bytesOf(char32_t held) const;
  size_t bytes() const;
  void caretToEnd();
  // The index of the cell the cursor is shown in: a full field shows it on
  // its last character rather than past the field's end.
  size_t shownCaret() const;
  void scrollToCaret();
  int fieldX() const;
  // The index of the next character after i (past the marks that join it),
  // and of the character before i (where its marks start from).
  size_t nextCharacter(size_t i) const;
  size_t previousCharacter(size_t i) const;
  // The columns the characters from..to take on the screen.
  int columnsBetween(size_t from, size_t to) const;

  FieldSpec spec_;
  os::TextReading reading_ = os::TextReading::Utf8;
  // In UTF-8, the characters; in the PC reading, a code for each byte.
  std::u32string text_;
  size_t caret_ = 0;
  size_t offset_ = 0;  // index of the first character shown
  bool insert_ = true;
  bool replacePending_ = false;
  std::vector<terminal::Key> commandKeys_;
  std::function<void(int)> help_;
  std::function<void(std::string_view)> error_;
};

}  // namespace toolkit
