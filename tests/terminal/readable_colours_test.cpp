#include "terminal/readable_colours.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <string>

#include "terminal/terminal_description.h"

namespace terminal {
namespace {

std::string Hex(int value, int digits) {
  char text[16];
  std::snprintf(text, sizeof text, "%0*X", digits, value);
  return text;
}

// CGA colours in ANSI order, and as the PC showed them in 256 colours.
constexpr int kAnsi[16] = {0, 4, 2, 6, 1, 5, 3, 7, 8, 12, 10, 14, 9, 13, 11, 15};
constexpr int kPc256[16] = {16,  19, 34, 37, 124, 127, 130, 248,
                            240, 63, 83, 87, 203, 207, 227, 231};

struct Description {
  const char* term;
  bool pcPalette;  // JEVO_PALETTE unset; false: JEVO_PALETTE=terminal
  ColourModel model;
};

class ColoursOnDescription : public ::testing::TestWithParam<Description> {};

// Every attribute with a text to read (its colours differ), as drawn on the
// description: on the terminal's own colours (xterm's default palette) the
// text reads at 3:1 or more on the background the attribute names, which
// stays, so that a box keeps one colour; the PC's colours are drawn as the
// PC has them.
TEST_P(ColoursOnDescription, EveryTextReadsOnItsOwnBackground) {
  const int devNull = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
  const int colours = DescriptionColours(GetParam().term, devNull);
  ::close(devNull);
  const ColourModel model = ChooseColourModel(colours, GetParam().pcPalette);
  ASSERT_EQ(model, GetParam().model) << colours << " colours";

  for (int attr = 0; attr < 256; ++attr) {
    const int fg = attr & 0x0F, bg = attr >> 4;
    if (fg == bg) continue;
    SCOPED_TRACE("attribute " + Hex(attr, 2));
    const DrawnColours drawn = ColoursOf(uint8_t(attr), model);
    if (model == ColourModel::Pc256) {
      EXPECT_EQ(drawn, (DrawnColours{kPc256[fg], kPc256[bg]}));
      continue;
    }
    const int shownFg = ShownRgb(drawn.fg, drawn.bold, model);
    const int shownBg = ShownRgb(drawn.bg, false, model);
    EXPECT_GE(ContrastRatio(shownFg, shownBg), kLeastContrast)
        << Hex(shownFg, 6) << " on " << Hex(shownBg, 6);
    EXPECT_EQ(drawn.bg, model == ColourModel::Terminal8 ? kAnsi[bg] & 7 : kAnsi[bg]);
  }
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

// Pairs the terminal shows well keep their colours; the ones it hides take
// the nearest that reads: white on xterm's light grey becomes its dark grey.
TEST(ReadableColours, OnlyHiddenTextsChangeTheirColour) {
  struct Case {
    uint8_t attr;
    ColourModel model;
    DrawnColours drawn;
  };
  const Case cases[] = {
      {0x1E, ColourModel::Terminal16, {11, 4}},      // yellow on blue
      {0x70, ColourModel::Terminal8, {0, 7}},        // black on light grey
      {0x1F, ColourModel::Terminal8, {7, 4, true}},  // white on blue, bright by bold
      {0x7F, ColourModel::Terminal8, {0, 7, true}},  // white on light grey: dark grey
      {0x7F, ColourModel::Terminal16, {8, 7}},       // the same in 16 colours
      {0x7F, ColourModel::Pc256, {231, 248}},        // the PC's own
      {0x7F, ColourModel::PcDirect, {0xFFFFFF, 0xAAAAAA}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("attribute " + Hex(c.attr, 2) + ", model " + std::to_string(int(c.model)));
    EXPECT_EQ(ColoursOf(c.attr, c.model), c.drawn);
  }
}

}  // namespace
}  // namespace terminal
