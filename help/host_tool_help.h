#pragma once

#include <string_view>
#include <vector>

namespace help {

// A tool of the host that the sample configurations run, and the arguments
// that make it print its own usage text.
struct HostTool {
  std::string_view program;
  std::vector<std::string_view> helpArguments;
};

// The tools, in the order "Select Program" lists them after its own
// entries.
const std::vector<HostTool>& HostTools();

// Shows the usage text the tool prints now, found as a run would find it
// (on the tools' PATH of the program directory), in a help box that
// scrolls; Esc closes it. A tool that is not there, cannot be run or
// prints nothing is reported in a message box instead.
void ShowHostToolHelp(const HostTool& tool);

}  // namespace help
