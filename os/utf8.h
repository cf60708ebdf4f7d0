#pragma once

#include <string>

namespace os {

// Appends the UTF-8 form of a code point (up to 10FFFFh).
void AppendUtf8(std::string& out, char32_t ch);

}  // namespace os
