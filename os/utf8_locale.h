#pragma once

#include <locale.h>

namespace os {

// A UTF-8 character-type locale of the program's own, for case mapping,
// character widths and decoding, whatever locale the program runs in (the
// "C" locale when the host has no UTF-8 one).
locale_t Utf8Locale();

}  // namespace os
