#pragma once

// A parameterized test's name made of a case's text, as GoogleTest takes
// it: letters and digits kept, every run of other characters one '_'.

#include <cctype>
#include <string>
#include <string_view>

namespace test_support {

inline std::string TestName(std::string_view text) {
  std::string name;
  for (const char c : text) {
    if (std::isalnum(static_cast<unsigned char>(c))) {
      name += c;
    } else if (!name.empty() && name.back() != '_') {
      name += '_';
    }
  }
  while (!name.empty() && name.back() == '_') name.pop_back();
  return name;
}

}  // namespace test_support
