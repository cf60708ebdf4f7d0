#pragma once

namespace shell {

// "Dos Command": asks for one command line and runs it on the whole screen,
// pausing for a key before the shell's screen comes back.
void DosCommand();

}  // namespace shell
