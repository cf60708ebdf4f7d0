#pragma once

#include <termios.h>

#include <optional>
#include <string>
#include <vector>

#include "os/environment.h"
#include "os/files.h"
#include "os/process.h"

namespace os {

// A child program on a pseudo-terminal of its own: the pty is its
// controlling terminal and its standard input, output and error, so it
// behaves as on a terminal (line editing, echo, Ctrl-C as an interrupt) and
// all it writes arrives at the master side, which this program reads and
// writes. The master is non-blocking and closes on exec.
class PtyChild {
 public:
  // Starts argv (argv[0] a path) with environment on a new pty of the given
  // size, in a session of its own; the pty has the usual cooked modes, or
  // `modes` (those of a terminal it stands in for). Empty (errno set) when
  // no pty or no child could be made.
  static std::optional<PtyChild> Start(const std::vector<std::string>& argv,
                                       const Environment& environment, int columns, int rows,
                                       const termios* modes = nullptr);

  int master() const { return master_.fd(); }
  ChildProcess& process() { return child_.process; }
  // 0 when the program runs; else why it could not be executed.
  int execError() const { return child_.execError; }

 private:
  PtyChild(FileHandle master, StartedChild child)
      : master_(std::move(master)), child_(std::move(child)) {}

  FileHandle master_;
  StartedChild child_;
};

}  // namespace os
