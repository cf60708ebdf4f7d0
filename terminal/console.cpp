/*
 * Draws into a cell buffer in memory and shows it through the backend when present runs, which the
 * key reads do before they wait, so the screen is current when the user answers. Frequent output
 * can go through refreshAtFrameRate instead, which may hold a frame for showHeldFrame or the next
 * present. A size change comes in through the backend's handler, and the registered layers are
 * taken off and put back around the resize. TheConsole needs a live ConsoleScope; scopes nest,
 * each restoring the console before it.
 */
#include "terminal/console.h"

#include <algorithm>
#include <cassert>

#include "screen/text_columns.h"

namespace terminal {
namespace {
Console* current = nullptr;
// Integer division makes this 16666 microseconds, the time refreshAtFrameRate leaves between two
// frames.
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
  // The handler captures this console, so the backend must drop it before the console is gone.
  backend_.setSizeChangeHandler(nullptr);
  for (Layer* layer : layers_) layer->consoleGone();
}

void Console::takeBackendSize() {
  relayout();
  present();
}

namespace {

// The topmost layer whose area passes the test, nullptr when none does.
template <class Test>
Layer* TopmostWhere(const std::vector<Layer*>& layers, Test test) {
  for (auto it = layers.rbegin(); it != layers.rend(); ++it)
    if (test((*it)->area())) return *it;
  return nullptr;
}

screen::Rect ClampedInto(const screen::Rect& r, const screen::Rect& bounds) {
  return {std::clamp(r.x1, bounds.x1, bounds.x2), std::clamp(r.y1, bounds.y1, bounds.y2),
          std::clamp(r.x2, bounds.x1, bounds.x2), std::clamp(r.y2, bounds.y1, bounds.y2)};
}

}  // namespace

// The layers come off from the top down, the screen takes the new size
// with what lies under them all (the backdrop and the help lines), and the
// layers go back from the bottom up. The text window goes with the layer
// whose area it is (the whole screen stays the whole screen); the cursor
// keeps its place in the topmost layer it lies in.
void Console::relayout() {
  // What depends on the old places is read before any layer is lifted, as landing can change the
  // areas.
  const screen::Rect bounds = screen_.bounds();
  const bool wholeScreen = window_ == bounds;
  Layer* windowLayer = TopmostWhere(layers_, [&](const screen::Rect& a) { return a == window_; });
  const screen::Cursor cursor = screen_.cursor();
  Layer* cursorLayer =
      TopmostWhere(layers_, [&](const screen::Rect& a) { return a.contains(cursor.x, cursor.y); });
  const screen::Rect cursorArea = cursorLayer ? cursorLayer->area() : screen::Rect{};

  for (auto it = layers_.rbegin(); it != layers_.rend(); ++it) (*it)->lift(screen_);
  screen_.resize(backend_.width(), backend_.height());
  for (Layer* layer : layers_) layer->land(screen_);

  const screen::Rect newBounds = screen_.bounds();
  // The layer is asked before the whole-screen case, so when a layer covers the full screen the
  // window follows that layer's new area.
  if (windowLayer) {
    window_ = windowLayer->area();
  } else if (wholeScreen) {
    window_ = newBounds;
  } else {
    window_ = ClampedInto(window_, newBounds);
  }
  // Outside every layer the cursor stays as the screen's resize moved it.
  if (!cursorLayer) return;
  if (const std::optional<screen::Cursor> placed = cursorLayer->cursorAfterLanding()) {
    screen_.setCursor(std::clamp(placed->x, 1, newBounds.x2),
                      std::clamp(placed->y, 1, newBounds.y2));
    return;
  }
  const screen::Rect area = ClampedInto(cursorLayer->area(), newBounds);
  // Keeps the offset from the area's corner: column 15 in an area from 10 becomes 25 when the area
  // now starts at 20, or 22 if it ends there.
  screen_.setCursor(std::clamp(area.x1 + cursor.x - cursorArea.x1, area.x1, area.x2),
                    std::clamp(area.y1 + cursor.y - cursorArea.y1, area.y1, area.y2));
}

void Console::removeLayer(Layer& layer) {
  const auto it = std::find(layers_.begin(), layers_.end(), &layer);
  if (it != layers_.end()) layers_.erase(it);
}

void Console::present() {
  backend_.present(screen_);
  lastShown_ = Clock::now();
  frameHeld_ = false;
}

Key Console::readKey(Typing typing) {
  present();
  // Keys put back come first, in their order; the wait without limit can still return kbNone,
  // after a resize, so it is repeated.
  Key key = takePutBack();
  while (key == kbNone) key = backend_.waitKey(-1);
  return stamped(typing == Typing::Commands ? forCommands(key) : key);
}

Key Console::forCommands(Key key) const {
  if (!backend_.altMayComeAsCharacter() || key.code != 0 || key.ch < 0xA0 || key.ch > 0xFF)
    return key;
  // For example E1h less 80h is 61h, the letter a; a character for which AltKey gives kbNone stays
  // itself.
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
  if (putBack_.empty()) return kbNone;
  const Key key = putBack_.front();
  putBack_.pop_front();
  return key;
}

Key Console::stamped(Key key) {
  // A wait that timed out keeps the number and time of the last real key.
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
  // Rounded up so that a wait this long does not end before the frame is due: 5 ms after the last
  // one, 11.666 ms are left and 12 is returned.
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
      // The wrap comes at once after the last column, so text that just fills a row and then sends
      // a newline leaves an empty row below it.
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
  // Scopes must end in the reverse order of their making, or `current` would point at a console
  // already gone.
  current = previous_;
}

}  // namespace terminal
