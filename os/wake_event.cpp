/*
 * Wakes a thread blocked in poll by adding to an eventfd counter, which makes its descriptor
 * readable.
 */
#include "os/wake_event.h"

#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <cstdint>
#include <vector>

namespace os {

WakeEvent::WakeEvent() : fd_(::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK)) {}

WakeEvent::~WakeEvent() {
  if (fd_ >= 0) ::close(fd_);
}

void WakeEvent::signal() {
  const uint64_t one = 1;
  // The descriptor is non-blocking, so a full counter fails the write instead of stalling the
  // caller.
  [[maybe_unused]] const ssize_t written = ::write(fd_, &one, sizeof one);
}

void WaitForReadable(std::initializer_list<int> fds, int timeoutMs) {
  std::vector<pollfd> waits;
  for (const int fd : fds)
    if (fd >= 0) waits.push_back({fd, POLLIN, 0});
  ::poll(waits.data(), nfds_t(waits.size()), timeoutMs);
}

}  // namespace os
