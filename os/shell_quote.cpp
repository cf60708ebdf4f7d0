#include "os/shell_quote.h"

#include <algorithm>

namespace os {
namespace {

// Characters that mean nothing special to the interpreter anywhere in a word
// after the first ('=' is left out: a leading word "a=b" is an assignment).
bool IsLiteral(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' ||
         c == '-' || c == '.' || c == '/' || c == '+' || c == ',' || c == ':' || c == '@' ||
         c == '%';
}

}  // namespace

std::string ShellQuote(std::string_view argument) {
  if (std::all_of(argument.begin(), argument.end(), IsLiteral)) return std::string(argument);
  // Inside single quotes every character is literal; a quote itself is
  // closed, escaped and reopened.
  std::string word = "'";
  for (char c : argument) {
    if (c == '\'') {
      word += "'\\''";
    } else {
      word += c;
    }
  }
  word += '\'';
  return word;
}

}  // namespace os
