#pragma once

#include <chrono>
#include <cstdint>
#include <functional>

#include "screen/screen.h"
#include "terminal/keys.h"

namespace terminal {

// What a program needs of a terminal: its size at start, whether it shows
// colours, drawing the cell buffer, keys, the bell, and handing the
// terminal to a child program for a while.
class Backend {
 public:
  virtual ~Backend() = default;

  // The size of the screen the program draws: the terminal's, now.
  virtual int width() const = 0;
  virtual int height() const = 0;
  // Called when width() and height() changed, as the terminal was resized;
  // the program's screen takes the new size before the next present().
  void setSizeChangeHandler(std::function<void()> handler) { onSizeChange_ = std::move(handler); }
  virtual bool monochrome() const = 0;
  // Whether Alt and a letter or digit may come as one character from A0h to
  // FFh, the key's character with its high bit set.
  virtual bool altMayComeAsCharacter() const { return false; }

  // Brings the terminal up to date with the screen, drawing only cells that
  // changed since the last call.
  virtual void present(const screen::Screen& screen) = 0;
  // Waits up to timeoutMs milliseconds (negative: without limit) for a key;
  // kbNone when none came, or at once after the screen's size changed.
  virtual Key waitKey(int timeoutMs) = 0;
  // The descriptor that becomes readable when a key may be waiting, for
  // callers that also wait on other descriptors; -1 when there is none.
  virtual int inputFd() const = 0;
  // A key typed already, without waiting; kbNone when none is waiting. A
  // child program running on a pty takes the keys typed meanwhile through
  // this, between its waits on inputFd().
  virtual Key pendingKey() { return waitKey(0); }
  virtual void bell() = 0;
  // Waits without reading keys: keys typed meanwhile stay for later reads.
  virtual void delay(int ms) = 0;
  // Milliseconds on a clock that only goes forward, for telling how long
  // the user paused between keys.
  virtual int64_t nowMs() const {
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
  }

  // Hands the real terminal to a child in its normal modes, and takes it
  // back with a full repaint.
  virtual void suspend() = 0;
  virtual void resume() = 0;

  // Asks that the terminal be left empty when the program lets it go, as
  // at a program's normal end, where the terminal has no alternate screen
  // (leaving one shows the shell's text again, which stays). Otherwise it
  // shows again what it showed before the program took it, so that a line
  // the program writes then follows the shell's own output.
  virtual void leaveEmptyOnClose() {}

 protected:
  void tellSizeChanged() {
    if (onSizeChange_) onSizeChange_();
  }

 private:
  std::function<void()> onSizeChange_;
};

}  // namespace terminal
