#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace os {

// One file-naming argument as a single word of the command interpreter's
// language, so that blanks, quotes, "$(...)", ";", globs and the like in a
// name stay part of the name and run nothing. A name made only of
// characters the interpreter takes literally is returned as it is; an empty
// name gives an empty text, so it adds nothing to a command line.
std::string ShellQuote(std::string_view argument);

// The words of a line made only of what ShellQuote makes: words of
// characters the interpreter takes literally ("=" too, after the first
// word) and single-quoted parts (a quote itself as \'), separated by
// blanks, each word as the interpreter would pass it on. Empty when the line holds anything else (a variable, a
// redirection, a glob, a double quote, a line end, ...), which only the
// interpreter can read.
std::optional<std::vector<std::string>> QuotedWords(std::string_view line);

}  // namespace os
