#pragma once

#include <string>
#include <string_view>

namespace os {

// One file-naming argument as a single word of the command interpreter's
// language, so that blanks, quotes, "$(...)", ";", globs and the like in a
// name stay part of the name and run nothing. A name made only of
// characters the interpreter takes literally is returned as it is; an empty
// name gives an empty text, so it adds nothing to a command line.
std::string ShellQuote(std::string_view argument);

}  // namespace os
