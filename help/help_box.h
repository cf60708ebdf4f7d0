#pragma once

#include <cstdint>
#include <string_view>

#include "screen/geometry.h"
#include "screen/placement.h"

namespace help {

// The text colour of help boxes.
inline constexpr uint8_t kHelpTextAttr = 0x70;

// Opens the grey framed box of a help screen over screen columns 3 to 78
// and rows top to bottom (as given for 80 x 25, placed by `anchors`),
// titled "Help On " and the title; returns its interior. CloseBox (dialogs)
// removes it.
screen::Rect OpenHelpBox(std::string_view title, int top, int bottom,
                         screen::Anchors anchors = screen::kCentred);

// Writes text centred on a row (from 1) of a help box's interior.
void WriteCentred(const screen::Rect& interior, int row, std::string_view text);

}  // namespace help
