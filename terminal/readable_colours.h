#pragma once

#include <array>
#include <cstdint>
#include <vector>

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

// Two attributes that the screen tells apart by their text's colour: a text
// and what stands out in it (a select letter, a hot key, a marked word).
struct Distinction {
  uint8_t text = 0, standingOut = 0;
};

// The attributes the programs draw, and the distinctions among them, the
// most important first (a distinction of an attribute not among them counts
// for nothing).
struct ColourUses {
  std::vector<uint8_t> attributes;
  std::vector<Distinction> distinctions;
};

// The least contrast ratio at which a text reads on its background.
inline constexpr double kLeastContrast = 3.0;

// The colours of every attribute byte. The PC's pairs stay as the PC showed
// them. The terminal's own colours (taken to be xterm's default palette,
// since a terminal does not tell its palette) can hide a text on its
// background, as white on xterm's light grey does: such a text keeps the
// background, which it shares with everything in its box, and takes a
// colour that reads on it. The texts the programs use on one background
// take theirs together: each stays apart from the others where the
// background has readable colours enough, else the more important
// distinctions are kept; of the ways that do so, the one with the nearest
// colours (CIELAB) is taken. A text in its background's colour stays so:
// nothing is meant to be read there.
class ReadableColours {
 public:
  ReadableColours(ColourModel model, const ColourUses& uses);
  const DrawnColours& operator[](uint8_t attr) const { return table_[attr]; }

 private:
  std::array<DrawnColours, 256> table_;
};

// The 24-bit value a drawn colour shows as.
int ShownRgb(int colour, bool bold, ColourModel model);
// The contrast ratio of two 24-bit colours, from 1 to 21.
double ContrastRatio(int rgbA, int rgbB);

}  // namespace terminal
