#pragma once

#include <cstdint>

#include "screen/colour_set.h"

namespace dialogs {

// The colour table shared by both programs. Each pair is the value for a
// colour display and for a monochrome one; the console picks.
const screen::ColourSet& PlainColours();   // white on black, light grey on blue frame
const screen::ColourSet& CyanColours();    // black on cyan
const screen::ColourSet& BlueColours();    // yellow on blue, cyan on blue frame
const screen::ColourSet& GreyColours();    // black on light grey, bright white title
const screen::ColourSet& ButtonColours();  // the file dialog's buttons

// Fixed attributes, the same on every display.
inline constexpr uint8_t kHelpLineBlank = 0x30;   // blank help line and text between ^A marks
inline constexpr uint8_t kHelpLineText = 0x3F;    // ordinary help-line text
inline constexpr uint8_t kHelpLineMarkB = 0x36;   // text between ^B marks
inline constexpr uint8_t kMessageText = 0x7F;     // the message of a message box or notice
inline constexpr uint8_t kPressEnterText = 0x70;  // "Press Enter."
inline constexpr char32_t kBackdropChar = U'▒';   // PC character B1

}  // namespace dialogs
