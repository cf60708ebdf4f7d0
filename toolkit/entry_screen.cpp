#include "toolkit/entry_screen.h"

#include <algorithm>

#include "screen/utf8.h"

namespace toolkit {
namespace {

bool IsMove(Command command) {
  return command == Command::Up || command == Command::Down;
}

bool EndsRun(Command command) {
  return command == Command::Quit || command >= Command::FirstUser;
}

// The yes/no fields take t and f as T and F.
Key YesNoKey(Key key) {
  if (key.ch == U't' || key.ch == U'f') return Typed(key.ch - U'a' + U'A');
  return key;
}

}  // namespace

KeyMap EntryScreenKeys() {
  return {
      {kbUp, Command::Up},    {kbShiftTab, Command::Up}, {kbDown, Command::Down},
      {kbTab, Command::Down}, {kbEnter, Command::Down},  {kbEsc, Command::Quit},
      {kbF1, Command::Help},
  };
}

EntryScreen::EntryScreen(const Rect& interior, WindowLook look, uint8_t textAttr,
                         const KeyMap& keys)
    : window_(interior, std::move(look)), textAttr_(textAttr), keys_(keys) {}

void EntryScreen::addText(int row, int column, std::string_view text, uint8_t attr) {
  const Rect& in = interior();
  texts_.push_back({in.x1 + column - 1, in.y1 + row - 1, std::string(text), attr});
}

void EntryScreen::addFrame(int row1, int column1, int row2, int column2, const FrameChars& chars,
                           uint8_t attr) {
  const Rect& in = interior();
  frames_.push_back({{in.x1 + column1 - 1, in.y1 + row1 - 1, in.x1 + column2 - 1, in.y1 + row2 - 1},
                     chars,
                     attr});
}

size_t EntryScreen::addField(int row, int column, FieldSpec spec, TextBinding binding,
                             bool required) {
  spec.placeInside(interior(), row, column);
  fields_.push_back({std::move(spec), std::move(binding), required, false});
  return fields_.size() - 1;
}

size_t EntryScreen::addYesNoField(int row, int column, FieldSpec spec, std::function<bool()> get,
                                  std::function<void(bool)> set) {
  spec.width = 1;
  spec.maxLength = 1;
  spec.picture = Picture::OneOf(U"TF");
  TextBinding binding{[get = std::move(get)] { return std::string(get() ? "T" : "F"); },
                      [set = std::move(set)](std::string_view text) {
                        set(text == "T");
                        return true;
                      }};
  const size_t index = addField(row, column, std::move(spec), std::move(binding));
  fields_[index].yesNo = true;
  return index;
}

LineEditor EntryScreen::editorFor(const Field& field) const {
  const std::string value = field.binding.get();
  FieldSpec spec = field.spec;
  // Room for a longer value than the field takes, so that leaving the field
  // never cuts what it was given.
  spec.maxLength = std::max(spec.maxLength, Utf8Length(value));
  return LineEditor(std::move(spec), value);
}

void EntryScreen::draw(Screen& screen) {
  screen.fill(interior(), U' ', textAttr_);
  for (const Text& t : texts_) screen.write(t.x, t.y, t.text, t.attr, interior().x2);
  for (const Frame& f : frames_) DrawFrame(screen, f.rect, f.chars, f.attr);
  for (size_t i = 0; i < fields_.size(); ++i) {
    if (active_ && i == current_) continue;
    LineEditor shown = editorFor(fields_[i]);
    shown.handleKey(kbHome);  // a field not being edited shows its text from the start
    shown.draw(screen, false);
  }
  if (active_) active_->draw(screen, true);
}

void EntryScreen::beginField(Console& console) {
  if (preEdit_) preEdit_(current_);
  active_ = editorFor(fields_[current_]);
  active_->begin();
  draw(console.screen());
}

void EntryScreen::reportError(std::string_view message) const {
  if (error_) error_(message);
}

bool EntryScreen::commit(Command command) {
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
    if (command == Command::Quit) {
      active_.reset();
      return true;
    }
    reportError(kTextRefused);
    return false;
  }
  active_.reset();
  if (postEdit_) postEdit_(current_);
  return true;
}

Command EntryScreen::run(Console& console) {
  Screen& screen = console.screen();
  const Cursor savedCursor = screen.cursor();
  if (!window_.isOpen()) window_.open(screen);
  beginField(console);
  for (;;) {
    Key key = console.readKey();
    const Command command = keys_.lookup(key);
    if (command == Command::Help) {
      keys_.requestHelp(ComponentKind::EntryScreen, uint16_t(fields_[current_].spec.helpIndex));
    } else if (EndsRun(command)) {
      if (commit(command)) {
        draw(screen);
        screen.setCursor(savedCursor.x, savedCursor.y);
        screen.showCursor(savedCursor.visible);
        return command;
      }
    } else if (IsMove(command)) {
      const size_t count = fields_.size();
      const size_t next =
          command == Command::Down ? (current_ + 1) % count : (current_ + count - 1) % count;
      if (moveTo(next, command, console)) continue;
    } else if (key.isMouse()) {
      click(key.mouse, console);
    } else {
      // Keys of other commands (an arrow bound by the caller) still edit.
      if (fields_[current_].yesNo) key = YesNoKey(key);
      if (active_->handleKey(key) == LineEditor::KeyUse::Refused) console.bell();
    }
    draw(screen);
  }
}

bool EntryScreen::moveTo(size_t field, Command move, Console& console) {
  if (!commit(move)) return false;
  current_ = field;
  beginField(console);
  return true;
}

void EntryScreen::click(const MouseEvent& mouse, Console& console) {
  if (!mouse.isClick() || mouse.secondClick) return;
  for (size_t i = 0; i < fields_.size(); ++i) {
    if (!fields_[i].spec.covers(mouse.x, mouse.y)) continue;
    // Leaving the field by a click passes the checks of the move keys.
    if (i != current_ && !moveTo(i, Command::Down, console)) return;
    active_->placeCaret(mouse.x, true);
    return;
  }
}

void EntryScreen::close(Screen& screen) {
  active_.reset();
  window_.close(screen);
}

}  // namespace toolkit
