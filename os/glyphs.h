#pragma once

namespace os {

// The ASCII stand-in for a character on a terminal whose locale cannot show
// it: box lines become - | +, shades #, anything else outside ASCII ?.
char AsciiFallback(char32_t ch);

// The Unicode character of a byte of the PC character set (code page 437).
char32_t FromPcCharacter(unsigned char byte);

}  // namespace os
