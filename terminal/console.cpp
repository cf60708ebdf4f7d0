#include "terminal/console.h"

#include <algorithm>
#include <cassert>

#include "screen/text_columns.h"

namespace terminal {
namespace {
Console* current = nullptr;
constexpr std::chrono::microseconds kFrame(1'000'000 / 60);
}  // namespace

Console::Console(Backend& backend)
    : backend_(backend),
      screen_(backend.width(), backend.height()),
      monochrome_(backend.monochrome()),
      window_(screen_.bounds()) {
  backend_.setSizeChangeHandler([this] { takeBackendSize(); });
}

Console::~Console() {
  backend_.setSizeChangeHandler(nullptr);
}

// The screen follows the terminal's size; a text window that was the whole
// screen stays the whole screen.
void Console::takeBackendSize() {
  const bool wholeScreen = window_ == screen_.bounds();
  screen_.resize(backend_.width(), backend_.height());
  if (wholeScreen) window_ = screen_.bounds();
  ++sizeChanges_;
  present();
}

void Console::present() {
  backend_.present(screen_);
  lastShown_ = Clock::now();
  frameHeld_ = false;
}

Key Console::readKey(Typing typing) {
  return waitForKey(false, typing);
}

Key Console::readKeyUnlessResized() {
  return waitForKey(true, Typing::Commands);
}

Key Console::waitForKey(bool untilResized, Typing typing) {
  present();
  const uint64_t sizeChanges = sizeChanges_;
  Key key = takePutBack();
  while (key == kbNone && !(untilResized && sizeChanges_ != sizeChanges))
    key = backend_.waitKey(-1);
  return stamped(typing == Typing::Commands ? forCommands(key) : key);
}

Key Console::forCommands(Key key) const {
  if (!backend_.altMayComeAsCharacter() || key.code != 0 || key.ch < 0xA0 || key.ch > 0xFF)
    return key;
  const Key alt = AltKey(key.ch - 0x80);
  return alt != kbNone ? alt : key;
}

Key Console::readAnyKey() {
  for (;;) {
    const Key key = readKey();
    if (!key.isMouse() || (key.mouse.action == MouseEvent::Action::Click && !key.mouse.secondClick))
      return key;
  }
}

Key Console::pollKey(int timeoutMs) {
  present();
  const Key key = takePutBack();
  return stamped(forCommands(key != kbNone ? key : backend_.waitKey(timeoutMs)));
}

Key Console::takePutBack() {
  const Key key = putBack_.value_or(kbNone);
  putBack_.reset();
  return key;
}

Key Console::stamped(Key key) {
  if (key != kbNone) lastKey_ = {lastKey_.number + 1, backend_.nowMs()};
  return key;
}

void Console::refresh() {
  present();
}

void Console::delay(int ms) {
  present();
  backend_.delay(ms);
}

void Console::refreshAtFrameRate() {
  frameHeld_ = true;
  if (msUntilHeldFrame() == 0) present();
}

int Console::msUntilHeldFrame() const {
  if (!frameHeld_) return -1;
  const auto due = std::chrono::ceil<std::chrono::milliseconds>(lastShown_ + kFrame - Clock::now());
  return int(std::max<decltype(due.count())>(due.count(), 0));
}

void Console::showHeldFrame() {
  const int wait = msUntilHeldFrame();
  if (wait < 0) return;
  if (wait > 0) backend_.delay(wait);
  present();
}

void Console::bell() {
  backend_.bell();
}

void Console::setTextWindow(const screen::Rect& r) {
  window_ = r;
  screen_.setCursor(r.x1, r.y1);
}

void Console::clearTextWindow() {
  screen_.fill(window_, U' ', textAttr_);
  screen_.setCursor(window_.x1, window_.y1);
}

void Console::newLine() {
  const screen::Cursor& c = screen_.cursor();
  if (c.y < window_.y2) {
    screen_.setCursor(c.x, c.y + 1);
  } else {
    screen_.scrollUp(window_, textAttr_);
  }
}

void Console::writeText(std::string_view utf8) {
  for (size_t pos = 0; pos < utf8.size();) {
    const char32_t ch = os::DecodeUtf8(utf8, pos);
    const screen::Cursor c = screen_.cursor();
    switch (ch) {
      case U'\r':
        screen_.setCursor(window_.x1, c.y);
        continue;
      case U'\n':
        screen_.setCursor(window_.x1, c.y);
        newLine();
        continue;
      case U'\b':
        if (c.x > window_.x1) screen_.setCursor(c.x - 1, c.y);
        continue;
      case U'\a':
        bell();
        continue;
      default:
        break;
    }
    screen_.put(c.x, c.y, ch < 0x20 ? os::kReplacementChar : ch, textAttr_);
    if (c.x < window_.x2) {
      screen_.setCursor(c.x + 1, c.y);
    } else {
      screen_.setCursor(window_.x1, c.y);
      newLine();
    }
  }
}

Console& TheConsole() {
  assert(current && "no console: create a ConsoleScope first");
  return *current;
}

ConsoleScope::ConsoleScope(Backend& backend) : console_(backend), previous_(current) {
  current = &console_;
}

ConsoleScope::~ConsoleScope() {
  current = previous_;
}

}  // namespace terminal
