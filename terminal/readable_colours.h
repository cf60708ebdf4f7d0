#pragma once

#include <cstdint>

namespace terminal {

// How the terminal shows the 16 CGA colours: the PC's own values where it
// has direct or 256 colours (from the fixed part 16-255 of the palette,
// which every such terminal shares), else its own 16 or 8 colours, a bright
// foreground on 8 being bold.
enum class ColourModel { PcDirect, Pc256, Terminal16, Terminal8 };
ColourModel ChooseColourModel(int terminalColours, bool pcPalette);

// The colours a cell is drawn in: colour numbers as the terminal takes them
// (palette indexes, or 24-bit values in direct colour), and bold for a
// bright foreground on 8 colours.
struct DrawnColours {
  int fg = 0, bg = 0;
  bool bold = false;
  bool operator==(const DrawnColours&) const = default;
};

// The least contrast ratio at which a text reads on its background.
inline constexpr double kLeastContrast = 3.0;

// The colours of an attribute byte. The PC's pairs stay as the PC showed
// them. The terminal's own colours (taken to be xterm's default palette,
// since a terminal does not tell its palette) can hide a text on its
// background, as white on xterm's light grey does: such a text keeps the
// background, which it shares with everything in its box, and takes the
// nearest colour that reads on it. A text in its background's colour stays
// so: nothing is meant to be read there.
DrawnColours ColoursOf(uint8_t attr, ColourModel model);

// The 24-bit value a drawn colour shows as.
int ShownRgb(int colour, bool bold, ColourModel model);
// The contrast ratio of two 24-bit colours, from 1 to 21.
double ContrastRatio(int rgbA, int rgbB);

}  // namespace terminal
