#pragma once

#include <initializer_list>

namespace os {

// A descriptor that one thread makes readable to wake another, which waits
// for it beside other descriptors (the terminal's input) with
// WaitForReadable.
class WakeEvent {
 public:
  WakeEvent();
  ~WakeEvent();
  WakeEvent(const WakeEvent&) = delete;
  WakeEvent& operator=(const WakeEvent&) = delete;

  void signal();
  int fd() const { return fd_; }

 private:
  int fd_;
};

// Waits until one of the descriptors (a negative one is left out) can be
// read, or until timeoutMs have passed.
void WaitForReadable(std::initializer_list<int> fds, int timeoutMs);

}  // namespace os
