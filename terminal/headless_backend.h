#pragma once

#include <deque>
#include <functional>
#include <initializer_list>
#include <stdexcept>
#include <string_view>
#include <variant>

#include "terminal/backend.h"

namespace terminal {

// Thrown when the program waits for a key and the script has none left.
struct ScriptExhausted : std::runtime_error {
  ScriptExhausted() : std::runtime_error("the program waits for a key the script does not give") {}
};

// A terminal for program tests: keys come from a script, the screen is kept
// as cells, time is virtual. A script step is a key or a check; a check runs
// when the program next waits for a key, so it sees the screen as the user
// would at that moment. Mouse events are scripted as keys too (Click,
// SecondClick, WheelUp, WheelDown).
class HeadlessBackend : public Backend {
 public:
  explicit HeadlessBackend(int width = 80, int height = 25, bool monochrome = false);

  void keys(std::initializer_list<Key> keys);
  void type(std::string_view utf8);
  void then(std::function<void()> check);
  // The user waits this long before the next key of the script.
  void pause(int ms);
  // The terminal takes a new size (in a script step: then([&] { resize(...); })).
  void resize(int width, int height);

  const screen::Screen& presented() const { return presented_; }
  int presentCount() const { return presentCount_; }
  int bells() const { return bells_; }
  long long elapsedMs() const { return elapsedMs_; }
  bool suspended() const { return suspended_; }
  bool scriptDone() const { return script_.empty(); }

  int width() const override { return width_; }
  int height() const override { return height_; }
  bool monochrome() const override { return monochrome_; }
  bool altMayComeAsCharacter() const override { return eightBitAlt_; }
  // The terminal sends Alt as a character from A0h on, as one behind a
  // multiplexer may.
  void sendAltAsCharacter() { eightBitAlt_ = true; }
  void present(const screen::Screen& screen) override;
  Key waitKey(int timeoutMs) override;
  int inputFd() const override { return -1; }
  // The next step of the script when it is a key. A check is left for the
  // program's next wait, so a child running meanwhile gets only the keys
  // before it, and the check sees the screen once the run is over.
  Key pendingKey() override;
  void bell() override { ++bells_; }
  void delay(int ms) override { elapsedMs_ += ms; }
  int64_t nowMs() const override { return elapsedMs_; }
  void suspend() override { suspended_ = true; }
  void resume() override { suspended_ = false; }

 private:
  using Step = std::variant<Key, std::function<void()>>;

  int width_, height_;
  bool monochrome_;
  screen::Screen presented_;
  std::deque<Step> script_;
  int presentCount_ = 0;
  int bells_ = 0;
  long long elapsedMs_ = 0;
  bool suspended_ = false;
  bool eightBitAlt_ = false;
};

}  // namespace terminal
