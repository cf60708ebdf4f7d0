#include "toolkit/line_editor.h"

#include <algorithm>

#include "os/glyphs.h"
#include "screen/text_columns.h"

namespace toolkit {
namespace {

// In the PC reading each byte is kept as a code point of the low surrogate
// range, which no typed character can be, and written back as that byte.
constexpr char32_t kPcByteBase = 0xDC00;

bool IsPcByte(char32_t ch) {
  return ch >= kPcByteBase && ch <= kPcByteBase + 0xFF;
}

std::u32string ToCharacters(std::string_view text, os::TextReading reading) {
  std::u32string out;
  if (reading == os::TextReading::Pc) {
    for (const char c : text) out += kPcByteBase + static_cast<unsigned char>(c);
    return out;
  }
  for (size_t pos = 0; pos < text.size();) out += os::DecodeUtf8(text, pos);
  return out;
}

std::string ToBytes(std::u32string_view chars) {
  std::string out;
  for (char32_t ch : chars) {
    if (IsPcByte(ch)) {
      out += static_cast<char>(ch - kPcByteBase);
    } else {
      os::AppendUtf8(out, ch);
    }
  }
  return out;
}

// What a character of the text shows as: a byte of the PC reading and a
// control byte as their PC characters, a C1 control as U+FFFD.
char32_t Shown(char32_t ch) {
  if (IsPcByte(ch)) return os::FromPcCharacter(static_cast<unsigned char>(ch - kPcByteBase));
  if (ch < 0x20 || ch == 0x7F) return os::FromPcCharacter(static_cast<unsigned char>(ch));
  return os::IsControl(ch) ? os::kReplacementChar : ch;
}

// The columns a character of the text takes: a combining mark joins the
// character before it.
int Columns(char32_t ch) {
  return os::CharWidth(Shown(ch));
}

bool IsPrintable(char32_t ch) {
  return ch >= 0x20 && ch != 0x7F && !(ch >= 0x80 && ch < 0xA0) && !(ch >= 0xD800 && ch < 0xE000);
}

}  // namespace

bool FieldSpec::covers(int cellX, int cellY) const {
  const int left = screenX();
  return cellY == screenY() && cellX >= left &&
         cellX < left + screen::TextColumns(prompt) + std::max(width, 1);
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
  return ToBytes(text_);
}

void LineEditor::setText(std::string_view text) {
  reading_ = os::ReadingOf(text);
  text_ = ToCharacters(text, reading_);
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

size_t LineEditor::nextCharacter(size_t i) const {
  if (i < text_.size()) ++i;
  while (i < text_.size() && Columns(text_[i]) == 0) ++i;
  return i;
}

size_t LineEditor::previousCharacter(size_t i) const {
  if (i > 0) --i;
  while (i > 0 && Columns(text_[i]) == 0) --i;
  return i;
}

int LineEditor::columnsBetween(size_t from, size_t to) const {
  int columns = 0;
  for (size_t i = from; i < to && i < text_.size(); ++i) columns += Columns(text_[i]);
  return columns;
}

void LineEditor::scrollToCaret() {
  const size_t shown = shownCaret();
  if (shown < offset_) offset_ = previousCharacter(shown + 1);
  // The character under the cursor, or the blank after the text, in sight.
  const int under = shown < text_.size() ? std::max(Columns(text_[shown]), 1) : 1;
  while (offset_ < shown && columnsBetween(offset_, shown) + under > spec_.width)
    offset_ = nextCharacter(offset_);
}

void LineEditor::placeCaret(int x, bool editing) {
  if (!editing) offset_ = 0;
  const int target = std::max(x - fieldX(), 0);
  caret_ = text_.size();
  int column = 0;
  for (size_t i = offset_; i < text_.size(); i = nextCharacter(i)) {
    column += columnsBetween(i, nextCharacter(i));
    if (column > target) {
      caret_ = i;
      break;
    }
  }
  replacePending_ = false;
  scrollToCaret();
}

void LineEditor::setWidth(int width) {
  spec_.width = width;
  scrollToCaret();
}

int LineEditor::fieldX() const {
  return spec_.screenX() + screen::TextColumns(spec_.prompt);
}

std::optional<char32_t> LineEditor::held(char32_t ch) const {
  if (reading_ == os::TextReading::Utf8) return ch;
  const std::optional<unsigned char> byte = os::ToPcCharacter(ch);
  if (!byte) return std::nullopt;
  return kPcByteBase + *byte;
}

size_t LineEditor::bytesOf(char32_t ch) const {
  if (IsPcByte(ch)) return 1;
  std::string utf8;
  os::AppendUtf8(utf8, ch);
  return utf8.size();
}

size_t LineEditor::bytes() const {
  size_t total = 0;
  for (const char32_t ch : text_) total += bytesOf(ch);
  return total;
}

size_t LineEditor::bytesLeft() const {
  const size_t used = bytes();
  return spec_.maxBytes > used ? spec_.maxBytes - used : 0;
}

std::string LineEditor::UnstorableMessage(char32_t ch) {
  std::string message;
  os::AppendUtf8(message, ch);
  return message + " is not in code page 437, the PC characters this text is in";
}

LineEditor::KeyUse LineEditor::type(char32_t ch) {
  if (!spec_.picture.accepts(ch)) return KeyUse::Refused;
  if (replacePending_) {
    text_.clear();
    caret_ = 0;
  }
  // An empty text has no reading of its own yet: what is typed is UTF-8.
  if (text_.empty()) reading_ = os::TextReading::Utf8;
  const std::optional<char32_t> c = held(ch);
  if (!c) return KeyUse::Unstorable;
  // The bytes the text takes with the character in, in place of `replaced`.
  auto fits = [&](size_t replaced) {
    return spec_.maxBytes == 0 || bytes() - replaced + bytesOf(*c) <= spec_.maxBytes;
  };
  if (spec_.maxLength == 1) {
    if (!fits(text_.empty() ? 0 : bytes())) return KeyUse::Refused;
    text_.assign(1, *c);
    caret_ = 1;
  } else if (insert_ || caret_ == text_.size()) {
    if (text_.size() >= spec_.maxLength || !fits(0)) return KeyUse::Refused;
    text_.insert(text_.begin() + std::ptrdiff_t(caret_), *c);
    ++caret_;
  } else {
    if (!fits(bytesOf(text_[caret_]))) return KeyUse::Refused;
    text_[caret_++] = *c;
  }
  return KeyUse::Used;
}

LineEditor::KeyUse LineEditor::handleKey(terminal::Key key) {
  KeyUse use = KeyUse::Used;
  if (key.typesCharacter()) {
    use = type(key.ch);
  } else if (key == terminal::kbLeft) {
    // From the end of a full field the cursor shows on the last character,
    // so one step left goes to the character before it.
    if (caret_ > shownCaret()) caret_ = shownCaret();
    caret_ = previousCharacter(caret_);
  } else if (key == terminal::kbRight) {
    caret_ = nextCharacter(caret_);
  } else if (key == terminal::kbHome) {
    caret_ = 0;
  } else if (key == terminal::kbEnd) {
    caret_ = text_.size();
  } else if (key == terminal::kbBack) {
    // A character goes with the marks that join it.
    const size_t from = previousCharacter(caret_);
    text_.erase(from, caret_ - from);
    caret_ = from;
  } else if (key == terminal::kbDel) {
    text_.erase(caret_, nextCharacter(caret_) - caret_);
  } else if (key == terminal::kbIns) {
    insert_ = !insert_;
  } else if (key == terminal::kbCtrlY) {
    text_.clear();
    caret_ = 0;
  } else {
    return KeyUse::NotForField;
  }
  replacePending_ = false;
  scrollToCaret();
  return use;
}

void LineEditor::draw(screen::Screen& screen, bool editing) const {
  const int y = spec_.screenY();
  screen.write(spec_.screenX(), y, spec_.prompt, spec_.colours.prompt);
  const int x = fieldX();
  const uint8_t attr = editing ? spec_.colours.editing : spec_.colours.field;
  // A field that is not being edited shows its text from the start.
  const size_t first = editing ? offset_ : 0;
  int column = 0;
  for (size_t i = first; i < text_.size(); ++i) {
    char32_t ch = text_[i];
    const int columns = Columns(ch);
    if (columns == 0) {  // a combining mark joins the character before it
      screen.joinMark(x + column, y, ch, x);
      continue;
    }
    if (column + columns > spec_.width) break;  // a wide character that does not fit shows as blank
    ch = Shown(ch);
    screen.put(x + column++, y, ch, attr);
    if (columns == 2) screen.put(x + column++, y, screen::kWideTail, attr);
  }
  for (; column < spec_.width; ++column) screen.put(x + column, y, U' ', attr);
  if (editing) {
    screen.setCursor(x + columnsBetween(offset_, shownCaret()), y);
    screen.showCursor(true);
  }
}

EditResult LineEditor::run(terminal::Console& console) {
  screen::Screen& screen = console.screen();
  const screen::Cursor savedCursor = screen.cursor();
  const std::u32string startText = text_;
  begin();
  EditResult result{EditEnd::Enter, terminal::kbNone};
  for (;;) {
    draw(screen, true);
    const terminal::Key key = console.readKey(terminal::Console::Typing::Text);
    if (std::find(commandKeys_.begin(), commandKeys_.end(), key) != commandKeys_.end()) {
      result = {EditEnd::Command, key};
      break;
    }
    if (key == terminal::kbEnter) {
      result = {EditEnd::Enter, key};
      break;
    }
    if (key == terminal::kbEsc) {
      text_ = startText;
      caretToEnd();
      result = {EditEnd::Esc, key};
      break;
    }
    if (key == terminal::kbF1) {
      if (help_) help_(spec_.helpIndex);
      continue;
    }
    if (key.mouse.isClick() && spec_.covers(key.mouse.x, key.mouse.y)) {
      placeCaret(key.mouse.x, true);
      continue;
    }
    const KeyUse use = handleKey(key);
    if (use == KeyUse::Refused || use == KeyUse::Unstorable) console.bell();
    if (use == KeyUse::Unstorable && error_) error_(UnstorableMessage(key.ch));
  }
  draw(screen, false);
  screen.setCursor(savedCursor.x, savedCursor.y);
  screen.showCursor(savedCursor.visible);
  return result;
}

}  // namespace toolkit
