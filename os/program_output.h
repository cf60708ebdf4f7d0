#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "os/environment.h"

namespace os {

// How a program run for its output ended.
struct OutputRun {
  enum class End {
    Ended,       // by itself, whatever its exit status
    TimedOut,    // still running at the time limit, and killed
    NotStarted,  // could not be started; execError tells why
  };
  End end = End::NotStarted;
  int execError = 0;  // an errno value
};

// Runs a program only for what it prints, such as its usage text: argv[0]
// (a path) with `environment`, in a session of its own without a
// terminal, reading /dev/null, with its standard output and error both
// going to the file open at outFd, which may not grow past maxBytes (the
// system stops a program that writes more). Waits until it ends, at most
// timeoutMs; then kills its process group.
OutputRun RunForOutput(const std::vector<std::string>& argv, const Environment& environment,
                       int outFd, uint64_t maxBytes, int timeoutMs);

}  // namespace os
