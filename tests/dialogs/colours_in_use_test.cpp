#include <gtest/gtest.h>

#include <cstdio>
#include <set>
#include <string>
#include <vector>

#include "dialogs/colour_uses.h"
#include "terminal/readable_colours.h"

namespace dialogs {
namespace {

using terminal::ColourModel;
using terminal::DrawnColours;

std::string Hex(int value, int digits) {
  char text[16];
  std::snprintf(text, sizeof text, "%0*X", digits, value);
  return text;
}

// CGA colours in ANSI order, and as the PC showed them in 256 colours.
constexpr int kAnsi[16] = {0, 4, 2, 6, 1, 5, 3, 7, 8, 12, 10, 14, 9, 13, 11, 15};
constexpr int kPc256[16] = {16,  19, 34, 37, 124, 127, 130, 248,
                            240, 63, 83, 87, 203, 207, 227, 231};

bool OwnColours(ColourModel model) {
  return model == ColourModel::Terminal16 || model == ColourModel::Terminal8;
}

double Contrast(const DrawnColours& drawn, ColourModel model) {
  return terminal::ContrastRatio(terminal::ShownRgb(drawn.fg, drawn.bold, model),
                                 terminal::ShownRgb(drawn.bg, false, model));
}

// How many colours, as drawn (bright ones bold on 8), read on a background.
int ReadableColoursOn(int drawnBg, ColourModel model) {
  int count = 0;
  for (int c = 0; c < 16; ++c) {
    const DrawnColours drawn = model == ColourModel::Terminal8
                                   ? DrawnColours{c & 7, drawnBg, c >= 8}
                                   : DrawnColours{c, drawnBg};
    if (Contrast(drawn, model) >= terminal::kLeastContrast) ++count;
  }
  return count;
}

// The colours the terminal description of a type gives, as tput reads it.
int DescribedColours(const std::string& type) {
  const std::string command = "tput -T '" + type + "' colors 2>/dev/null";
  FILE* tput = ::popen(command.c_str(), "r");
  if (!tput) return -1;
  int colours = -1;
  if (std::fscanf(tput, "%d", &colours) != 1) colours = -1;
  ::pclose(tput);
  return colours;
}

struct Description {
  const char* term;
  bool pcPalette;  // JEVO_PALETTE unset; false: JEVO_PALETTE=terminal
  ColourModel model;
};

class ColoursOnDescription : public ::testing::TestWithParam<Description> {
 protected:
  void SetUp() override {
    const int colours = DescribedColours(GetParam().term);
    ASSERT_EQ(terminal::ChooseColourModel(colours, GetParam().pcPalette), GetParam().model)
        << colours << " colours";
  }
  ColourModel model() const { return GetParam().model; }
  const terminal::ReadableColours drawn{GetParam().model, ColoursInUse()};
};

// Every attribute with a text to read (its colours differ), as drawn on the
// description: on the terminal's own colours (xterm's default palette) the
// text reads at 3:1 or more on the background the attribute names, which
// stays, so that a box keeps one colour; the PC's colours are drawn as the
// PC has them.
TEST_P(ColoursOnDescription, EveryTextReadsOnItsOwnBackground) {
  for (int attr = 0; attr < 256; ++attr) {
    const int fg = attr & 0x0F, bg = attr >> 4;
    if (fg == bg) continue;
    SCOPED_TRACE("attribute " + Hex(attr, 2));
    const DrawnColours d = drawn[uint8_t(attr)];
    if (model() == ColourModel::Pc256) {
      EXPECT_EQ(d, (DrawnColours{kPc256[fg], kPc256[bg]}));
      continue;
    }
    EXPECT_GE(Contrast(d, model()), terminal::kLeastContrast)
        << Hex(terminal::ShownRgb(d.fg, d.bold, model()), 6) << " on "
        << Hex(terminal::ShownRgb(d.bg, false, model()), 6);
    EXPECT_EQ(d.bg, model() == ColourModel::Terminal8 ? kAnsi[bg] & 7 : kAnsi[bg]);
  }
}

// The texts the programs draw on one background come out in as many
// colours as they have, wherever that many read there: on xterm's own
// colours only cyan has too few.
TEST_P(ColoursOnDescription, TextsOnOneBackgroundStayApart) {
  for (int bg = 0; bg < 16; ++bg) {
    std::set<uint8_t> used;
    for (uint8_t attr : ColoursInUse().attributes)
      if (attr >> 4 == bg && (attr & 0x0F) != bg) used.insert(attr);
    if (used.empty()) continue;
    const int drawnBg = drawn[*used.begin()].bg;
    if (OwnColours(model()) && ReadableColoursOn(drawnBg, model()) < int(used.size())) continue;
    for (auto a = used.begin(); a != used.end(); ++a)
      for (auto b = std::next(a); b != used.end(); ++b)
        EXPECT_NE(drawn[*a], drawn[*b]) << Hex(*a, 2) << " and " << Hex(*b, 2) << " alike";
  }
}

// What the screens show by a text's colour alone, kept on every
// description, also where the background has too few readable colours for
// all its texts (xterm's cyan reads only black and blue).
TEST_P(ColoursOnDescription, ATextAndWhatStandsOutInItStayApart) {
  struct Case {
    uint8_t text, standingOut;
    const char* what;
  };
  const Case cases[] = {
      {0x3F, 0x30, "a help line's text and its words between ^A marks"},
      {0x3F, 0x36, "a help line's text and its words between ^B marks"},
      {0x30, 0x3E, "a label of the file dialog and its hot key"},
      {0x70, 0x74, "a menu entry and its select letter, a button and its hot key"},
      {0x0F, 0x0E, "the highlighted menu entry and its select letter"},
      {0x7F, 0x74, "the default button and its hot key"},
      {0x7F, 0x70, "a message and its \"Press Enter.\""},
      {0x70, 0x71, "a list's entry and a marked one on grey"},
      {0x1E, 0x1F, "a list's entry and a marked one on blue"},
  };
  for (const Case& c : cases)
    EXPECT_NE(drawn[c.text], drawn[c.standingOut])
        << c.what << ": " << Hex(c.text, 2) << " and " << Hex(c.standingOut, 2) << " alike";
}

INSTANTIATE_TEST_SUITE_P(
    Descriptions, ColoursOnDescription,
    ::testing::Values(Description{"screen", true, ColourModel::Terminal8},
                      Description{"xterm", false, ColourModel::Terminal8},
                      Description{"xterm-16color", true, ColourModel::Terminal16},
                      Description{"xterm-256color", false, ColourModel::Terminal16},
                      Description{"xterm-256color", true, ColourModel::Pc256}),
    [](const auto& info) {
      std::string name =
          std::string(info.param.term) + (info.param.pcPalette ? "_PcColours" : "_TerminalColours");
      for (char& c : name)
        if (c == '-') c = '_';
      return name;
    });

}  // namespace
}  // namespace dialogs
