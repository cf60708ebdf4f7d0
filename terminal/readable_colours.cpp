#include "terminal/readable_colours.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <utility>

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

bool Reads(const DrawnColours& d, ColourModel model) {
  return ContrastRatio(ShownRgb(d.fg, d.bold, model), ShownRgb(d.bg, false, model)) >=
         kLeastContrast;
}

// A text whose colour differs from its background's is there to be read.
bool TextToRead(uint8_t attr) {
  return (attr & 0x0F) != (attr >> 4 & 0x0F);
}

// How unlike the colour a text was meant to have the one it is drawn in
// looks, as the terminal shows both.
double Unlikeness(const DrawnColours& drawn, const DrawnColours& wanted, ColourModel model) {
  return Unlikeness(ShownRgb(drawn.fg, drawn.bold, model), ShownRgb(wanted.fg, wanted.bold, model));
}

// A colour a text may be drawn in, and how unlike its own that looks.
struct Choice {
  DrawnColours drawn;
  double unlikeness = 0;
};

// The colours a text may take: its own where it reads, else those that read
// on its background; on 8 colours the bright ones come with bold.
std::vector<Choice> ChoicesFor(const DrawnColours& wanted, ColourModel model) {
  if (Reads(wanted, model)) return {{wanted, 0}};
  std::vector<Choice> choices;
  for (int candidate = 0; candidate < 16; ++candidate) {
    const DrawnColours c = model == ColourModel::Terminal8
                               ? DrawnColours{candidate & 7, wanted.bg, candidate >= 8}
                               : DrawnColours{candidate, wanted.bg};
    if (Reads(c, model)) choices.push_back({c, Unlikeness(c, wanted, model)});
  }
  return choices;
}

// The colours nearest to `wanted` that read: `wanted` itself where it does.
DrawnColours NearestReadable(const DrawnColours& wanted, ColourModel model) {
  const std::vector<Choice> choices = ChoicesFor(wanted, model);
  const auto nearest = std::min_element(
      choices.begin(), choices.end(), [](auto& a, auto& b) { return a.unlikeness < b.unlikeness; });
  return nearest == choices.end() ? wanted : nearest->drawn;
}

// How well the texts of one background were drawn, in order of weight: the
// distinctions kept, each outweighing all after it; the fewest texts alike;
// the nearest colours.
struct Score {
  std::vector<bool> kept;
  int alike = 0;
  double unlikeness = 0;

  bool betterThan(const Score& other) const {
    if (kept != other.kept) return kept > other.kept;
    if (alike != other.alike) return alike < other.alike;
    return unlikeness < other.unlikeness;
  }
};

// Draws the texts used on one background, each from its choices, in the
// way that scores best. `apart` are the distinctions among them, as pairs
// of their indexes, the most important first.
class FittingTogether {
 public:
  FittingTogether(std::vector<std::vector<Choice>> choices,
                  std::vector<std::pair<size_t, size_t>> apart)
      : choices_(std::move(choices)), apart_(std::move(apart)), taken_(choices_.size()) {
    search(0);
  }
  const std::vector<DrawnColours>& best() const { return best_; }

 private:
  // Every way of drawing the texts from `at` on; the ones before keep
  // what they were given.
  void search(size_t at) {
    if (at < choices_.size()) {
      for (const Choice& choice : choices_[at]) {
        taken_[at] = &choice;
        search(at + 1);
      }
      return;
    }
    Score score;
    for (const auto& [a, b] : apart_) score.kept.push_back(!(taken_[a]->drawn == taken_[b]->drawn));
    for (size_t a = 0; a < taken_.size(); ++a) {
      score.unlikeness += taken_[a]->unlikeness;
      for (size_t b = a + 1; b < taken_.size(); ++b)
        score.alike += taken_[a]->drawn == taken_[b]->drawn ? 1 : 0;
    }
    if (!best_.empty() && !score.betterThan(bestScore_)) return;
    bestScore_ = std::move(score);
    best_.clear();
    for (const Choice* choice : taken_) best_.push_back(choice->drawn);
  }

  std::vector<std::vector<Choice>> choices_;
  std::vector<std::pair<size_t, size_t>> apart_;
  std::vector<const Choice*> taken_;
  std::vector<DrawnColours> best_;
  Score bestScore_;
};

// The attributes with a text to read on background `bg` that the programs
// use, each once.
std::vector<uint8_t> UsedOn(int bg, const ColourUses& uses) {
  std::vector<uint8_t> used;
  for (uint8_t attr : uses.attributes)
    if (attr >> 4 == bg && TextToRead(attr) &&
        std::find(used.begin(), used.end(), attr) == used.end())
      used.push_back(attr);
  return used;
}

// The distinctions among `used`, as pairs of their indexes, in the order of
// `uses`.
std::vector<std::pair<size_t, size_t>> DistinctionsAmong(const std::vector<uint8_t>& used,
                                                         const ColourUses& uses) {
  std::vector<std::pair<size_t, size_t>> apart;
  const auto indexOf = [&](uint8_t attr) {
    return size_t(std::find(used.begin(), used.end(), attr) - used.begin());
  };
  for (const Distinction& d : uses.distinctions) {
    const size_t a = indexOf(d.text), b = indexOf(d.standingOut);
    if (a < used.size() && b < used.size() && a != b) apart.emplace_back(a, b);
  }
  return apart;
}

}  // namespace

ReadableColours::ReadableColours(ColourModel model, const ColourUses& uses) {
  for (int attr = 0; attr < 256; ++attr)
    table_[size_t(attr)] = AsThePcShowsIt(uint8_t(attr), model);
  if (model != ColourModel::Terminal16 && model != ColourModel::Terminal8) return;
  for (int attr = 0; attr < 256; ++attr)
    if (TextToRead(uint8_t(attr)))
      table_[size_t(attr)] = NearestReadable(table_[size_t(attr)], model);
  for (int bg = 0; bg < 16; ++bg) {
    const std::vector<uint8_t> used = UsedOn(bg, uses);
    std::vector<std::vector<Choice>> choices;
    for (uint8_t attr : used) choices.push_back(ChoicesFor(AsThePcShowsIt(attr, model), model));
    const FittingTogether fitting(std::move(choices), DistinctionsAmong(used, uses));
    for (size_t i = 0; i < used.size(); ++i) table_[used[i]] = fitting.best()[i];
  }
}

ColourModel ChooseColourModel(int terminalColours, bool pcPalette) {
  if (terminalColours >= 0x1000000)
    return pcPalette ? ColourModel::PcDirect : ColourModel::Terminal8;
  if (terminalColours >= 256) return pcPalette ? ColourModel::Pc256 : ColourModel::Terminal16;
  return terminalColours >= 16 ? ColourModel::Terminal16 : ColourModel::Terminal8;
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
