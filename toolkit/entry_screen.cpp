/*
 * Runs a form in which one LineEditor at a time, active_, holds the text being edited, while the
 * other fields are drawn straight from their values. run reads a key, looks it up in the key map
 * and sends it to help, to a move, to the end of the run, to a click or to the editor. Leaving a
 * field goes through commit, which writes the text to the value and empties active_; beginField
 * then fills it for the next field. showBytesLeft, commit and click rely on active_ being filled.
 */
#include "toolkit/entry_screen.h"

#include <algorithm>

#include "screen/text_columns.h"

namespace toolkit {
namespace {

bool IsMove(terminal::Command command) {
  return command == terminal::Command::Up || command == terminal::Command::Down;
}

// The comparison makes every command numbered from FirstUser up end the run, so a command the
// screen handles itself must lie below it.
bool EndsRun(terminal::Command command) {
  return command == terminal::Command::Quit || command >= terminal::Command::FirstUser;
}

// The yes/no fields take t and f as T and F.
terminal::Key YesNoKey(terminal::Key key) {
  // For t: 0x74 - 0x61 + 0x41 = 0x54, which is T.
  if (key.ch == U't' || key.ch == U'f') return terminal::Typed(key.ch - U'a' + U'A');
  return key;
}

}  // namespace

terminal::KeyMap EntryScreenKeys() {
  return {
      {terminal::kbUp, terminal::Command::Up},      {terminal::kbShiftTab, terminal::Command::Up},
      {terminal::kbDown, terminal::Command::Down},  {terminal::kbTab, terminal::Command::Down},
      {terminal::kbEnter, terminal::Command::Down}, {terminal::kbEsc, terminal::Command::Quit},
      {terminal::kbF1, terminal::Command::Help},
  };
}

// keys_ is a reference, so the caller's map must outlive the screen.
EntryScreen::EntryScreen(const screen::Rect& interior, WindowLook look, uint8_t textAttr,
                         const terminal::KeyMap& keys)
    : window_(interior, std::move(look)), textAttr_(textAttr), keys_(keys) {}

void EntryScreen::addText(int row, int column, std::string_view text, uint8_t attr) {
  texts_.push_back({column, row, std::string(text), attr});
}

void EntryScreen::addFrame(int row1, int column1, int row2, int column2, const FrameChars& chars,
                           uint8_t attr) {
  frames_.push_back({{column1, row1, column2, row2}, chars, attr});
}

size_t EntryScreen::addField(int row, int column, FieldSpec spec, TextBinding binding,
                             bool required) {
  spec.placeInside(window_, row, column);
  fields_.push_back({std::move(spec), std::move(binding), required, false});
  return fields_.size() - 1;
}

size_t EntryScreen::addYesNoField(int row, int column, FieldSpec spec, std::function<bool()> get,
                                  std::function<void(bool)> set) {
  spec.width = 1;
  spec.maxLength = 1;
  spec.picture = Picture::OneOf(U"TF");
  // The value behind the field is a bool: any text but "T", an empty one included, sets it to
  // false, and no text is refused.
  TextBinding binding{[get = std::move(get)] { return std::string(get() ? "T" : "F"); },
                      [set = std::move(set)](std::string_view text) {
                        set(text == "T");
                        return true;
                      }};
  const size_t index = addField(row, column, std::move(spec), std::move(binding));
  // addField starts every field with yesNo false, so the flag is set afterwards.
  fields_[index].yesNo = true;
  return index;
}

LineEditor EntryScreen::editorFor(const Field& field) const {
  const std::string value = field.binding.get();
  FieldSpec spec = field.spec;
  // Room for a longer value than the field takes, so that leaving the field
  // never cuts what it was given.
  spec.maxLength = std::max(spec.maxLength, os::Utf8Length(value));
  // Zero means no limit in bytes, so it stays zero; a limit that is set grows to fit the value, as
  // from 10 to 12 for a value of 12 bytes.
  if (spec.maxBytes > 0) spec.maxBytes = std::max(spec.maxBytes, value.size());
  return LineEditor(std::move(spec), value);
}

void EntryScreen::draw(screen::Screen& screen) {
  const screen::Rect& in = interior();
  screen.fill(in, U' ', textAttr_);
  // Positions count from 1, hence the - 1: column 5 in an interior starting at x 10 lands on x 14.
  for (const Text& t : texts_)
    screen.write(in.x1 + t.column - 1, in.y1 + t.row - 1, t.text, t.attr, in.x2);
  for (const Frame& f : frames_)
    DrawFrame(screen,
              {in.x1 + f.rect.x1 - 1, in.y1 + f.rect.y1 - 1, in.x1 + f.rect.x2 - 1,
               in.y1 + f.rect.y2 - 1},
              f.chars, f.attr);
  for (size_t i = 0; i < fields_.size(); ++i) {
    // The field being edited is left to its own editor below, whose text may not have reached the
    // value yet.
    if (active_ && i == current_) continue;
    LineEditor shown = editorFor(fields_[i]);
    shown.handleKey(terminal::kbHome);  // a field not being edited shows its text from the start
    shown.draw(screen, false);
  }
  if (active_) {
    active_->draw(screen, true);
    showBytesLeft(screen);
  }
}

void EntryScreen::showBytesLeft(screen::Screen& screen) const {
  if (!window_.look().frame || active_->spec().maxBytes == 0 || fields_[current_].yesNo) return;
  const size_t left = active_->bytesLeft();
  const std::string text =
      " " + std::to_string(left) + (left == 1 ? " byte left " : " bytes left ");
  // On the bottom line of the frame, towards its right corner.
  const screen::Rect frame = FrameAround(interior());
  // The text stops short of the corner: with x2 = 70, the 13 columns of " 1 byte left " start at
  // 56 and end at 68.
  const int x = frame.x2 - 1 - screen::TextColumns(text);
  screen.write(x, frame.y2, text, window_.look().frameAttr);
}

void EntryScreen::beginField(terminal::Console& console) {
  // The hook runs before the editor reads the value, so a value it changes is the one edited.
  if (preEdit_) preEdit_(current_);
  active_ = editorFor(fields_[current_]);
  active_->begin();
  draw(console.screen());
}

void EntryScreen::reportError(std::string_view message) const {
  if (error_) error_(message);
}

// Returns true once the field is left, with active_ empty; on false the editor and its text stay
// as they were. The check for a required field applies to move keys only, so an empty text can
// still go to set() when the run ends.
bool EntryScreen::commit(terminal::Command command) {
  Field& field = fields_[current_];
  const std::string text = active_->text();
  if (field.required && text.empty() && IsMove(command)) {
    reportError(kFieldRequired);
    return false;
  }
  if (!field.binding.set(text)) {
    // Leaving the screen drops the text and keeps the value as it was; any
    // other key keeps the cursor in the field so that the text can be
    // mended.
    if (command == terminal::Command::Quit) {
      // Post-edit is not called here, since nothing reached the value.
      active_.reset();
      return true;
    }
    reportError(kTextRefused);
    return false;
  }
  // Emptied before the hook, so that a draw from within it shows the field's value and not the old
  // editor.
  active_.reset();
  if (postEdit_) postEdit_(current_);
  return true;
}

terminal::Command EntryScreen::run(terminal::Console& console) {
  screen::Screen& screen = console.screen();
  const screen::Cursor savedCursor = screen.cursor();
  if (!window_.isOpen()) window_.open(console);
  beginField(console);
  for (;;) {
    terminal::Key key = console.readKey(terminal::Console::Typing::Text);
    const terminal::Command command = keys_.lookup(key);
    if (command == terminal::Command::Help) {
      keys_.requestHelp(terminal::ComponentKind::EntryScreen,
                        uint16_t(fields_[current_].spec.helpIndex));
    } else if (EndsRun(command)) {
      // When the field may not be left, the run goes on with the same editor.
      if (commit(command)) {
        // Draws once more without an editor, so that changes made by post-edit show.
        draw(screen);
        screen.setCursor(savedCursor.x, savedCursor.y);
        screen.showCursor(savedCursor.visible);
        return command;
      }
    } else if (IsMove(command)) {
      const size_t count = fields_.size();
      // Adding count before subtracting keeps the unsigned index from going below zero: with 3
      // fields, Up from 0 gives (0 + 3 - 1) % 3 = 2. A single field moves to itself, which still
      // commits it and begins it anew.
      const size_t next = command == terminal::Command::Down ? (current_ + 1) % count
                                                             : (current_ + count - 1) % count;
      // beginField has already drawn the screen after a successful move.
      if (moveTo(next, command, console)) continue;
    } else if (key.isMouse()) {
      click(key.mouse, console);
    } else {
      // Keys of other commands (an arrow bound by the caller) still edit.
      if (fields_[current_].yesNo) key = YesNoKey(key);
      const LineEditor::KeyUse use = active_->handleKey(key);
      if (use == LineEditor::KeyUse::Refused || use == LineEditor::KeyUse::Unstorable)
        console.bell();
      if (use == LineEditor::KeyUse::Unstorable) reportError(LineEditor::UnstorableMessage(key.ch));
    }
    draw(screen);
  }
}

bool EntryScreen::moveTo(size_t field, terminal::Command move, terminal::Console& console) {
  // Must come before current_ changes, because commit uses it to find the value and to tell
  // post-edit which field was left.
  if (!commit(move)) return false;
  current_ = field;
  beginField(console);
  return true;
}

void EntryScreen::click(const terminal::MouseEvent& mouse, terminal::Console& console) {
  if (!mouse.isClick() || mouse.secondClick) return;
  for (size_t i = 0; i < fields_.size(); ++i) {
    if (!fields_[i].spec.covers(mouse.x, mouse.y)) continue;
    // Leaving the field by a click passes the checks of the move keys.
    if (i != current_ && !moveTo(i, terminal::Command::Down, console)) return;
    // After a move active_ is already the clicked field's editor; a click within the current field
    // only places the caret, without a commit.
    active_->placeCaret(mouse.x, true);
    return;
  }
}

// Drops any text still in the editor without writing it to its value. current_ is kept, so a later
// run opens the window again at the same field.
void EntryScreen::close() {
  active_.reset();
  window_.close();
}

}  // namespace toolkit
