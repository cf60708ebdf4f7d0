#include "os/pty_run.h"

#include <fcntl.h>
#include <stdlib.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>

namespace os {
namespace {

// The slave side's modes: the usual cooked terminal (or the modes given),
// UTF-8 aware, and with no suspend key: nothing here could bring a stopped
// run back.
void SetSlaveModes(int slave, const termios* given) {
  termios modes{};
  if (given) {
    modes = *given;
  } else if (tcgetattr(slave, &modes) != 0) {
    return;
  }
  modes.c_iflag |= IUTF8;
  modes.c_cc[VSUSP] = _POSIX_VDISABLE;
  tcsetattr(slave, TCSANOW, &modes);
}

}  // namespace

std::optional<PtyChild> PtyChild::Start(const std::vector<std::string>& argv,
                                        const Environment& environment, int columns, int rows,
                                        const termios* modes) {
  FileHandle master(posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC));
  if (!master || grantpt(master.fd()) != 0 || unlockpt(master.fd()) != 0) return std::nullopt;
  char name[128];
  if (ptsname_r(master.fd(), name, sizeof name) != 0) return std::nullopt;
  FileHandle slave(::open(name, O_RDWR | O_NOCTTY | O_CLOEXEC));
  if (!slave) return std::nullopt;
  winsize size{};
  size.ws_col = static_cast<unsigned short>(columns);
  size.ws_row = static_cast<unsigned short>(rows);
  ioctl(slave.fd(), TIOCSWINSZ, &size);
  SetSlaveModes(slave.fd(), modes);

  const int slaveFd = slave.fd();
  std::optional<StartedChild> child = StartChild(argv, environment, [slaveFd]() -> int {
    if (setsid() < 0 || ioctl(slaveFd, TIOCSCTTY, 0) != 0) return errno;
    for (int fd = 0; fd <= 2; ++fd)
      if (dup2(slaveFd, fd) < 0) return errno;
    return 0;
  });
  if (!child) return std::nullopt;
  // Only the child may hold the slave side now, so that its end (and that
  // of everything it started on the pty) shows as end of output.
  slave.close();
  const int flags = fcntl(master.fd(), F_GETFL);
  fcntl(master.fd(), F_SETFL, flags | O_NONBLOCK);
  return PtyChild(std::move(master), std::move(*child));
}

}  // namespace os
