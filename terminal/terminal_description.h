#pragma once

#include <string_view>
#include <vector>

#include "terminal/key_decoder.h"

namespace terminal {

// What the terminal description of a type says, read before curses takes
// the terminal (nullptr: the type TERM names). The type must exist and
// place the cursor; a terminal without cursor addressing (TERM=dumb)
// cannot show a screen.
enum class DescriptionCheck { Usable, Unknown, NoCursorAddressing };
DescriptionCheck CheckDescription(const char* type, int outputFd);

// The keys the description of a type gives sequences for, in the mode the
// description's keypad_xmit (smkx) sets; none for an unknown type.
std::vector<DescribedKey> DescriptionKeys(const char* type, int outputFd);

// A string capability of the terminal description in use, or "" where it
// has none.
std::string_view Capability(const char* name);

}  // namespace terminal
