#pragma once

#include <string>
#include <vector>

namespace bench {

struct ReferenceResult {
  bool ran = false;  // false when the program could not be started
  double ms = 0;     // the fastest of the runs
  std::string output;
};

// Runs a program (found on PATH) `runs` times with its standard output
// caught, and keeps the fastest time and the output of the last run.
ReferenceResult RunReference(const std::vector<std::string>& argv, int runs);

// Runs a program that draws on a terminal (a pager, a viewer) on a pty of
// 80 x 25 `runs` times and times it as a user meets it: from its start
// until its screen shows `shown`, typing `keys` once it shows `first`
// (when given) and timing from there. The screen is read as the text the
// program writes, escape sequences and line ends left out. A run that does
// not show it within `limitMs` counts as not run.
ReferenceResult RunOnTerminal(const std::vector<std::string>& argv, const std::string& first,
                              const std::string& keys, const std::string& shown, int runs,
                              int limitMs = 20000);

}  // namespace bench
