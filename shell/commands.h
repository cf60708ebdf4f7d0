#pragma once

#include <cstdint>

namespace shell {

// Carries out the command of a chosen menu entry; a number that no command
// has does nothing.
void RunShellCommand(uint16_t command);

}  // namespace shell
