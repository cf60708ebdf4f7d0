#include "toolkit/line_editor.h"

#include <algorithm>

#include "toolkit/utf8.h"

namespace toolkit {
namespace {

// A byte that is not valid UTF-8 is kept as a code point of the low
// surrogate range, which no typed character can be, and written back as
// that byte.
constexpr char32_t kStrayByteBase = 0xDC00;

bool IsStrayByte(char32_t ch) {
  return ch >= kStrayByteBase + 0x80 && ch <= kStrayByteBase + 0xFF;
}

std::u32string ToCharacters(std::string_view utf8) {
  std::u32string out;
  for (size_t pos = 0; pos < utf8.size();) {
    const size_t start = pos;
    const char32_t ch = DecodeUtf8(utf8, pos);
    const auto byte = static_cast<unsigned char>(utf8[start]);
    out += (ch == kReplacementChar && pos - start == 1 && byte >= 0x80)
               ? char32_t(kStrayByteBase + byte)
               : ch;
  }
  return out;
}

std::string ToUtf8(std::u32string_view chars) {
  std::string out;
  for (char32_t ch : chars) {
    if (IsStrayByte(ch)) {
      out += static_cast<char>(ch - kStrayByteBase);
    } else {
      AppendUtf8(out, ch);
    }
  }
  return out;
}

bool IsPrintable(char32_t ch) {
  return ch >= 0x20 && ch != 0x7F && !(ch >= 0x80 && ch < 0xA0) && !(ch >= 0xD800 && ch < 0xE000);
}

}  // namespace

bool FieldSpec::covers(int cellX, int cellY) const {
  return cellY == y && cellX >= x && cellX < x + int(Utf8Length(prompt)) + std::max(width, 1);
}

bool Picture::accepts(char32_t ch) const {
  if (!IsPrintable(ch)) return false;
  return allowed_.empty() || allowed_.find(ch) != std::u32string::npos;
}

LineEditor::LineEditor(FieldSpec spec, std::string_view text) : spec_(std::move(spec)) {
  spec_.width = std::max(spec_.width, 1);
  spec_.maxLength = std::max<size_t>(spec_.maxLength, 1);
  setText(text);
}

std::string LineEditor::text() const {
  return ToUtf8(text_);
}

void LineEditor::setText(std::string_view text) {
  text_ = ToCharacters(text);
  if (text_.size() > spec_.maxLength) text_.resize(spec_.maxLength);
  caretToEnd();
}

void LineEditor::begin() {
  caretToEnd();
  replacePending_ = spec_.firstKeyReplaces;
}

void LineEditor::caretToEnd() {
  caret_ = text_.size();
  offset_ = 0;
  scrollToCaret();
}

size_t LineEditor::shownCaret() const {
  return std::min(caret_, spec_.maxLength - 1);
}

void LineEditor::scrollToCaret() {
  const size_t width = size_t(spec_.width);
  const size_t shown = shownCaret();
  if (shown < offset_) offset_ = shown;
  if (shown >= offset_ + width) offset_ = shown - width + 1;
}

void LineEditor::placeCaret(int x, bool editing) {
  if (!editing) offset_ = 0;
  caret_ = std::min(offset_ + size_t(std::max(x - fieldX(), 0)), text_.size());
  replacePending_ = false;
  scrollToCaret();
}

int LineEditor::fieldX() const {
  return spec_.x + int(Utf8Length(spec_.prompt));
}

LineEditor::KeyUse LineEditor::type(char32_t ch) {
  if (!spec_.picture.accepts(ch)) return KeyUse::Refused;
  if (replacePending_) {
    text_.clear();
    caret_ = 0;
  }
  if (spec_.maxLength == 1) {
    text_.assign(1, ch);
    caret_ = 1;
  } else if (insert_ || caret_ == text_.size()) {
    if (text_.size() >= spec_.maxLength) return KeyUse::Refused;
    text_.insert(text_.begin() + std::ptrdiff_t(caret_), ch);
    ++caret_;
  } else {
    text_[caret_++] = ch;
  }
  return KeyUse::Used;
}

LineEditor::KeyUse LineEditor::handleKey(Key key) {
  KeyUse use = KeyUse::Used;
  if (key.typesCharacter()) {
    use = type(key.ch);
  } else if (key == kbLeft) {
    // From the end of a full field the cursor shows on the last character,
    // so one step left goes to the character before it.
    if (caret_ > shownCaret()) caret_ = shownCaret();
    if (caret_ > 0) --caret_;
  } else if (key == kbRight) {
    if (caret_ < text_.size()) ++caret_;
  } else if (key == kbHome) {
    caret_ = 0;
  } else if (key == kbEnd) {
    caret_ = text_.size();
  } else if (key == kbBack) {
    if (caret_ > 0) text_.erase(--caret_, 1);
  } else if (key == kbDel) {
    if (caret_ < text_.size()) text_.erase(caret_, 1);
  } else if (key == kbIns) {
    insert_ = !insert_;
  } else if (key == kbCtrlY) {
    text_.clear();
    caret_ = 0;
  } else {
    return KeyUse::NotForField;
  }
  replacePending_ = false;
  scrollToCaret();
  return use;
}

void LineEditor::draw(Screen& screen, bool editing) const {
  screen.write(spec_.x, spec_.y, spec_.prompt, spec_.colours.prompt);
  const int x = fieldX();
  const uint8_t attr = editing ? spec_.colours.editing : spec_.colours.field;
  // A field that is not being edited shows its text from the start.
  const size_t first = editing ? offset_ : 0;
  for (int i = 0; i < spec_.width; ++i) {
    const size_t index = first + size_t(i);
    char32_t ch = index < text_.size() ? text_[index] : U' ';
    if (IsStrayByte(ch)) ch = kReplacementChar;
    screen.put(x + i, spec_.y, ch, attr);
  }
  if (editing) {
    screen.setCursor(x + int(shownCaret() - offset_), spec_.y);
    screen.showCursor(true);
  }
}

EditResult LineEditor::run(Console& console) {
  Screen& screen = console.screen();
  const Cursor savedCursor = screen.cursor();
  const std::u32string startText = text_;
  begin();
  EditResult result{EditEnd::Enter, kbNone};
  for (;;) {
    draw(screen, true);
    const Key key = console.readKey();
    if (std::find(commandKeys_.begin(), commandKeys_.end(), key) != commandKeys_.end()) {
      result = {EditEnd::Command, key};
      break;
    }
    if (key == kbEnter) {
      result = {EditEnd::Enter, key};
      break;
    }
    if (key == kbEsc) {
      text_ = startText;
      caretToEnd();
      result = {EditEnd::Esc, key};
      break;
    }
    if (key == kbF1) {
      if (help_) help_(spec_.helpIndex);
      continue;
    }
    if (key.mouse.isClick() && spec_.covers(key.mouse.x, key.mouse.y)) {
      placeCaret(key.mouse.x, true);
      continue;
    }
    if (handleKey(key) == KeyUse::Refused) console.bell();
  }
  draw(screen, false);
  screen.setCursor(savedCursor.x, savedCursor.y);
  screen.showCursor(savedCursor.visible);
  return result;
}

}  // namespace toolkit
