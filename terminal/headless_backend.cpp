/*
 * Plays a queue of scripted steps to the program and keeps a copy of the last screen it showed.
 * Keys and checks join the queue at the back, and a wait takes them from the front, running the
 * checks it meets until it reaches a key. Time is a counter that pauses, delays and timed-out
 * waits move forward.
 */
#include "terminal/headless_backend.h"

#include "screen/text_columns.h"
#include "terminal/key_decoder.h"

namespace terminal {

HeadlessBackend::HeadlessBackend(int width, int height, bool monochrome)
    : width_(width), height_(height), monochrome_(monochrome), presented_(width, height) {}

void HeadlessBackend::keys(std::initializer_list<Key> keys) {
  for (Key k : keys) script_.emplace_back(k);
}

void HeadlessBackend::type(std::string_view utf8) {
  for (size_t pos = 0; pos < utf8.size();) {
    const char32_t ch = os::DecodeUtf8(utf8, pos);
    script_.emplace_back(ch == U' ' ? kbSpace : Typed(ch));
  }
}

void HeadlessBackend::then(std::function<void()> check) {
  script_.push_back(std::move(check));
}

void HeadlessBackend::pause(int ms) {
  then([this, ms] { elapsedMs_ += ms; });
}

void HeadlessBackend::resize(int width, int height) {
  width_ = width, height_ = height;
  tellSizeChanged();
}

void HeadlessBackend::present(const screen::Screen& screen) {
  presented_ = screen;
  ++presentCount_;
}

Key HeadlessBackend::waitKey(int timeoutMs) {
  while (!script_.empty()) {
    // The step leaves the queue before it runs, so a check may itself add steps.
    Step step = std::move(script_.front());
    script_.pop_front();
    if (auto* key = std::get_if<Key>(&step)) return *key;
    // A check sees the screen as it stands while the program waits.
    const int width = width_, height = height_;
    std::get<std::function<void()>>(step)();
    // A new size ends even a wait without a timeout; the later steps stay for the next wait.
    if (width_ != width || height_ != height) return kbNone;
  }
  if (timeoutMs >= 0) {
    elapsedMs_ += timeoutMs;
    return kbNone;
  }
  throw ScriptExhausted();
}

Key HeadlessBackend::pendingKey() {
  if (script_.empty() || !std::holds_alternative<Key>(script_.front())) return kbNone;
  const Key key = std::get<Key>(script_.front());
  script_.pop_front();
  return key;
}

}  // namespace terminal
