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

bool IsBlank(char c) {
  return c == ' ' || c == '\t';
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

std::optional<std::vector<std::string>> QuotedWords(std::string_view line) {
  std::vector<std::string> words;
  size_t i = 0;
  for (;;) {
    while (i < line.size() && IsBlank(line[i])) ++i;
    if (i == line.size()) return words;
    std::string word;
    while (i < line.size() && !IsBlank(line[i])) {
      const char c = line[i];
      if (c == '\'') {
        const size_t close = line.find('\'', i + 1);
        if (close == std::string_view::npos) return std::nullopt;
        word.append(line.substr(i + 1, close - i - 1));
        i = close + 1;
      } else if (c == '\\' && i + 1 < line.size() && line[i + 1] == '\'') {
        word += '\'';
        i += 2;
      } else if (IsLiteral(c) || (c == '=' && !words.empty())) {
        word += c;
        ++i;
      } else {
        return std::nullopt;
      }
    }
    words.push_back(std::move(word));
  }
}

}  // namespace os
