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

}  // namespace bench
