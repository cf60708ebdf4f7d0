#include "terminal/terminal_description.h"

// term.h defines a macro per capability name, so it stays in this file.
#include <ncursesw/curses.h>
#include <ncursesw/term.h>

#include <algorithm>

namespace terminal {
namespace {

// Reads the description of a type, hands it to `ask` and lets it go.
template <class Ask>
auto WithDescription(const char* type, int outputFd, Ask ask, decltype(ask()) unknown) {
  int error = 0;
  if (setupterm(type, outputFd, &error) != OK) return unknown;
  const auto answer = ask();
  del_curterm(cur_term);
  return answer;
}

}  // namespace

DescriptionCheck CheckDescription(const char* type, int outputFd) {
  return WithDescription(
      type, outputFd,
      [] {
        const char* cup = tigetstr(const_cast<char*>("cup"));
        const bool addressable =
            cup != nullptr && cup != reinterpret_cast<char*>(-1) && *cup != '\0';
        return addressable ? DescriptionCheck::Usable : DescriptionCheck::NoCursorAddressing;
      },
      DescriptionCheck::Unknown);
}

int DescriptionColours(const char* type, int outputFd) {
  return WithDescription(
      type, outputFd, [] { return std::max(tigetnum(const_cast<char*>("colors")), 0); }, -1);
}

}  // namespace terminal
