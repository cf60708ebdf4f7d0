#pragma once

#include <optional>
#include <string_view>

namespace os {

// The ASCII stand-in for a character on a terminal whose locale cannot show
// it: box lines become - | +, shades #, anything else outside ASCII ?.
char AsciiFallback(char32_t ch);

// The Unicode character a byte of the PC character set (code page 437)
// shows as on a PC screen, the control bytes included: a blank for 00h, ☺
// for 01h ... ▼ for 1Fh, ⌂ for 7Fh.
char32_t FromPcCharacter(unsigned char byte);
// The byte of the PC character set that shows as `ch`; none for a character
// the set does not have. A blank is 20h.
std::optional<unsigned char> ToPcCharacter(char32_t ch);

// How the bytes of a text are read: as UTF-8 when all of them are valid
// UTF-8, else as the PC character set, a byte a character, since such a
// text was written on DOS. A text has one reading, never a mix, so that
// the box drawings of a DOS text line up.
enum class TextReading { Utf8, Pc };
TextReading ReadingOf(std::string_view text);

}  // namespace os
