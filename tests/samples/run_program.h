#pragma once

#include <sys/wait.h>

#include <cstdio>
#include <string>
#include <vector>

#include "os/shell_quote.h"

namespace samples_test {

struct ProgramResult {
  int exitCode = -1;
  std::string output;  // standard output and standard error, interleaved
};

// Runs the program with its arguments and the extra NAME=value settings
// through the shell, every word quoted, and waits for it.
inline ProgramResult RunProgram(const std::vector<std::string>& argv,
                                const std::vector<std::string>& environment = {}) {
  std::string command = "env";
  for (const std::string& setting : environment) command += " " + os::ShellQuote(setting);
  for (const std::string& word : argv) command += " " + os::ShellQuote(word);
  command += " 2>&1 </dev/null";
  ProgramResult result;
  FILE* pipe = ::popen(command.c_str(), "r");
  if (pipe == nullptr) return result;
  char buffer[4096];
  for (size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;)
    result.output.append(buffer, n);
  const int status = ::pclose(pipe);
  result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return result;
}

}  // namespace samples_test
