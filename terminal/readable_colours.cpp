#include "terminal/readable_colours.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

namespace terminal {
namespace {

// CGA colour numbers in ANSI order: CGA 1 is blue where ANSI 1 is red.
constexpr int kAnsiFromCga[16] = {0, 4, 2, 6, 1, 5, 3, 7, 8, 12, 10, 14, 9, 13, 11, 15};
// The PC's own colours, as 24-bit values and as the nearest entries of the
// fixed part of a 256-colour palette.
constexpr int kPcRgb[16] = {0x000000, 0x0000AA, 0x00AA00, 0x00AAAA, 0xAA0000, 0xAA00AA,
                            0xAA5500, 0xAAAAAA, 0x555555, 0x5555FF, 0x55FF55, 0x55FFFF,
                            0xFF5555, 0xFF55FF, 0xFFFF55, 0xFFFFFF};
constexpr int kPc256[16] = {16,  19, 34, 37, 124, 127, 130, 248,
                            240, 63, 83, 87, 203, 207, 227, 231};
// xterm's default 16 colours, in ANSI order.
constexpr int kXtermRgb[16] = {0x000000, 0xCD0000, 0x00CD00, 0xCDCD00, 0x0000EE, 0xCD00CD,
                               0x00CDCD, 0xE5E5E5, 0x7F7F7F, 0xFF0000, 0x00FF00, 0xFFFF00,
                               0x5C5CFF, 0xFF00FF, 0x00FFFF, 0xFFFFFF};

// Entries 16-255 of a 256-colour palette: a 6 x 6 x 6 cube, then 24 greys.
int Palette256Rgb(int index) {
  if (index < 16) return kXtermRgb[index];
  if (index >= 232) {
    const int v = 8 + 10 * (index - 232);
    return v << 16 | v << 8 | v;
  }
  static constexpr int kLevels[6] = {0x00, 0x5F, 0x87, 0xAF, 0xD7, 0xFF};
  const int i = index - 16;
  return kLevels[i / 36] << 16 | kLevels[i / 6 % 6] << 8 | kLevels[i % 6];
}

double Linear(int channel) {
  const double c = channel / 255.0;
  return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

double Luminance(int rgb) {
  return 0.2126 * Linear(rgb >> 16 & 0xFF) + 0.7152 * Linear(rgb >> 8 & 0xFF) +
         0.0722 * Linear(rgb & 0xFF);
}

// CIELAB, in which the distance of two colours is about how unlike they look.
std::array<double, 3> Lab(int rgb) {
  const double r = Linear(rgb >> 16 & 0xFF), g = Linear(rgb >> 8 & 0xFF), b = Linear(rgb & 0xFF);
  const auto f = [](double t) {
    return t > 216.0 / 24389.0 ? std::cbrt(t) : (24389.0 / 27.0 * t + 16.0) / 116.0;
  };
  const double x = f((0.4124 * r + 0.3576 * g + 0.1805 * b) / 0.95047);
  const double y = f(0.2126 * r + 0.7152 * g + 0.0722 * b);
  const double z = f((0.0193 * r + 0.1192 * g + 0.9505 * b) / 1.08883);
  return {116.0 * y - 16.0, 500.0 * (x - y), 200.0 * (y - z)};
}

double Unlikeness(int rgbA, int rgbB) {
  const auto a = Lab(rgbA), b = Lab(rgbB);
  return std::hypot(a[0] - b[0], a[1] - b[1], a[2] - b[2]);
}

DrawnColours AsThePcShowsIt(uint8_t attr, ColourModel model) {
  const int fg = attr & 0x0F, bg = attr >> 4 & 0x0F;
  switch (model) {
    case ColourModel::PcDirect:
      return {kPcRgb[fg], kPcRgb[bg]};
    case ColourModel::Pc256:
      return {kPc256[fg], kPc256[bg]};
    case ColourModel::Terminal16:
      return {kAnsiFromCga[fg], kAnsiFromCga[bg]};
    case ColourModel::Terminal8:
      break;
  }
  return {kAnsiFromCga[fg] & 7, kAnsiFromCga[bg] & 7, (fg & 8) != 0};
}

// The foreground nearest to `wanted` that reads on the background; on 8
// colours the bright ones come with bold.
DrawnColours NearestReadable(const DrawnColours& wanted, ColourModel model) {
  const int shownBg = ShownRgb(wanted.bg, false, model);
  const int shownFg = ShownRgb(wanted.fg, wanted.bold, model);
  DrawnColours best = wanted;
  double bestDistance = std::numeric_limits<double>::infinity();
  for (int candidate = 0; candidate < 16; ++candidate) {
    const DrawnColours c = model == ColourModel::Terminal8
                               ? DrawnColours{candidate & 7, wanted.bg, candidate >= 8}
                               : DrawnColours{candidate, wanted.bg};
    const int shown = ShownRgb(c.fg, c.bold, model);
    if (ContrastRatio(shown, shownBg) < kLeastContrast) continue;
    const double distance = Unlikeness(shown, shownFg);
    if (distance < bestDistance) best = c, bestDistance = distance;
  }
  return best;
}

std::array<DrawnColours, 256> Table(ColourModel model) {
  std::array<DrawnColours, 256> table;
  for (int attr = 0; attr < 256; ++attr) {
    table[size_t(attr)] = AsThePcShowsIt(uint8_t(attr), model);
    const bool ownColours = model == ColourModel::Terminal16 || model == ColourModel::Terminal8;
    const bool textToRead = (attr & 0x0F) != (attr >> 4 & 0x0F);
    const DrawnColours& d = table[size_t(attr)];
    if (ownColours && textToRead &&
        ContrastRatio(ShownRgb(d.fg, d.bold, model), ShownRgb(d.bg, false, model)) < kLeastContrast)
      table[size_t(attr)] = NearestReadable(d, model);
  }
  return table;
}

}  // namespace

ColourModel ChooseColourModel(int terminalColours, bool pcPalette) {
  if (terminalColours >= 0x1000000)
    return pcPalette ? ColourModel::PcDirect : ColourModel::Terminal8;
  if (terminalColours >= 256) return pcPalette ? ColourModel::Pc256 : ColourModel::Terminal16;
  return terminalColours >= 16 ? ColourModel::Terminal16 : ColourModel::Terminal8;
}

DrawnColours ColoursOf(uint8_t attr, ColourModel model) {
  static const std::array<DrawnColours, 256> kTables[] = {
      Table(ColourModel::PcDirect), Table(ColourModel::Pc256), Table(ColourModel::Terminal16),
      Table(ColourModel::Terminal8)};
  return kTables[int(model)][attr];
}

int ShownRgb(int colour, bool bold, ColourModel model) {
  switch (model) {
    case ColourModel::PcDirect:
      return colour;
    case ColourModel::Pc256:
      return Palette256Rgb(colour);
    case ColourModel::Terminal16:
      return kXtermRgb[colour & 0x0F];
    case ColourModel::Terminal8:
      break;
  }
  return kXtermRgb[(colour & 7) + (bold ? 8 : 0)];
}

double ContrastRatio(int rgbA, int rgbB) {
  const double a = Luminance(rgbA), b = Luminance(rgbB);
  return (std::max(a, b) + 0.05) / (std::min(a, b) + 0.05);
}

}  // namespace terminal
