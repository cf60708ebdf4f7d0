#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "screen/geometry.h"
#include "terminal/console.h"
#include "terminal/key_map.h"
#include "terminal/keys.h"
#include "toolkit/line_editor.h"
#include "toolkit/window.h"

namespace toolkit {

// The keys of an entry screen: Up and Shift-Tab go to the previous field,
// Down, Tab and Enter to the next, Esc quits, F1 asks the help hook with
// the current field's help index. A click on a field goes there as the
// move keys do. A program adds its own keys as user
// commands (UserCommand); they end the screen's run. Keys bound to nothing
// go to the field being edited.
terminal::KeyMap EntryScreenKeys();

// How a field reaches the value it edits. The field reads the value each
// time it is drawn, so a change made to the value elsewhere shows at the
// next draw. set() returns false when the value refuses the text (a value
// of a fixed size in bytes may not hold as many characters as the field
// takes when they need several bytes each).
struct TextBinding {
  std::function<std::string()> get;
  std::function<bool(std::string_view)> set;
};

// A data-entry screen: a framed window with fixed texts, frames and fields
// at positions counted from 1 inside its interior. The cursor moves from
// field to field, wrapping at the ends. Each field is edited by a
// LineEditor. The key map is the caller's and may serve several screens.
class EntryScreen {
 public:
  // Called with the number of the field (from 0, in the order added).
  using FieldHook = std::function<void(size_t field)>;
  using ErrorHook = std::function<void(std::string_view message)>;

  static constexpr std::string_view kFieldRequired = "Field is required";
  static constexpr std::string_view kTextRefused = "Text too long for this field";

  // The interior is given for 80 x 25; the screen is a box (see Placement).
  EntryScreen(const screen::Rect& interior, WindowLook look, uint8_t textAttr,
              const terminal::KeyMap& keys);

  void addText(int row, int column, std::string_view text, uint8_t attr);
  // A frame whose corners stand at the two positions.
  void addFrame(int row1, int column1, int row2, int column2, const FrameChars& chars,
                uint8_t attr);
  // A text field; spec gives its width, length, picture, colours and help
  // index, and its position is the row and column given here. A value
  // longer than the field's maximum length is shown and kept whole. A
  // required field cannot be left empty with a key that moves the cursor;
  // the keys that end the screen may leave it empty. A text its value
  // refuses keeps the cursor in the field, whatever the key but Quit, which
  // leaves the value as it was.
  size_t addField(int row, int column, FieldSpec spec, TextBinding binding, bool required = false);
  // A one-cell field showing T or F; typing t or f counts as T or F.
  size_t addYesNoField(int row, int column, FieldSpec spec, std::function<bool()> get,
                       std::function<void(bool)> set);

  // pre-edit runs before a field is edited, post-edit after it was left
  // (after its text went to its value), by whatever key; the screen is
  // redrawn after post-edit.
  void setPreEdit(FieldHook hook) { preEdit_ = std::move(hook); }
  void setPostEdit(FieldHook hook) { postEdit_ = std::move(hook); }
  void setErrorHook(ErrorHook hook) { error_ = std::move(hook); }

  // Opens the window on the first run, then edits from the current field
  // until Command::Quit or a user command; returns it. The text being
  // edited goes to its value before the run returns. Run again to go on
  // where the user was. The screen needs at least one field.
  terminal::Command run(terminal::Console& console);
  // Removes the window; what it covered comes back.
  void close();

  void draw(screen::Screen& screen);
  size_t currentField() const { return current_; }
  // Where the interior lies now (as given, before the first run).
  const screen::Rect& interior() const {
    return window_.isOpen() ? window_.interior() : window_.placement().designed();
  }

 private:
  // Positions counted from 1 inside the interior.
  struct Text {
    int column, row;
    std::string text;
    uint8_t attr;
  };
  struct Frame {
    screen::Rect rect;
    FrameChars chars;
    uint8_t attr;
  };
  struct Field {
    FieldSpec spec;
    TextBinding binding;
    bool required;
    bool yesNo;
  };

  LineEditor editorFor(const Field& field) const;
  void beginField(terminal::Console& console);
  // Puts the edited text into the field's value; false (after the error
  // hook) when the field may not be left that way.
  bool commit(terminal::Command command);
  // Leaves the current field as the move key `move` does and begins the
  // edit of `field`; false when the current field may not be left.
  bool moveTo(size_t field, terminal::Command move, terminal::Console& console);
  // A click on a field moves the editing there and puts the cursor where
  // the click was.
  void click(const terminal::MouseEvent& mouse, terminal::Console& console);
  void reportError(std::string_view message) const;
  // The bytes the field being edited may still take, on the bottom line of
  // the frame, for a field of a record.
  void showBytesLeft(screen::Screen& screen) const;

  Window window_;
  uint8_t textAttr_;
  const terminal::KeyMap& keys_;
  std::vector<Text> texts_;
  std::vector<Frame> frames_;
  std::vector<Field> fields_;
  FieldHook preEdit_, postEdit_;
  ErrorHook error_;
  size_t current_ = 0;
  std::optional<LineEditor> active_;
};

}  // namespace toolkit
