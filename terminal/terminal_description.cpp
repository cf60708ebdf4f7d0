#include "terminal/terminal_description.h"

// term.h defines a macro per capability name, so it stays in this file.
#include <ncursesw/curses.h>
#include <ncursesw/term.h>

namespace terminal {

DescriptionCheck CheckDescription(const char* type, int outputFd) {
  int error = 0;
  if (setupterm(type, outputFd, &error) != OK) return DescriptionCheck::Unknown;
  const char* cup = tigetstr(const_cast<char*>("cup"));
  const bool addressable = cup != nullptr && cup != reinterpret_cast<char*>(-1) && *cup != '\0';
  del_curterm(cur_term);
  return addressable ? DescriptionCheck::Usable : DescriptionCheck::NoCursorAddressing;
}

}  // namespace terminal
