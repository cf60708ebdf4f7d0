#include "terminal/readable_colours.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

namespace terminal {
namespace {

std::string Hex(int value) {
  char text[8];
  std::snprintf(text, sizeof text, "%02X", value);
  return text;
}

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
    SCOPED_TRACE("attribute " + Hex(c.attr) + ", model " + std::to_string(int(c.model)));
    EXPECT_EQ(ReadableColours(c.model, {})[c.attr], c.drawn);
  }
}

// The texts used on one background take their colours together: white on
// light grey takes xterm's dark grey, the nearest that reads, unless other
// texts there have it, as in a grey box whose black texts have blue, red
// and dark grey ones beside them: then it takes bright blue.
TEST(ReadableColours, ATextKeepsApartFromTheOthersOnItsBackground) {
  struct Case {
    ColourModel model;
    DrawnColours withDarkGrey, alone;
  };
  const Case cases[] = {
      {ColourModel::Terminal16, {12, 7}, {8, 7}},
      {ColourModel::Terminal8, {4, 7, true}, {0, 7, true}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("model " + std::to_string(int(c.model)));
    const ReadableColours withDarkGrey(c.model, {{0x70, 0x71, 0x74, 0x78, 0x7F}, {}});
    EXPECT_EQ(withDarkGrey[0x7F], c.withDarkGrey);
    EXPECT_EQ(withDarkGrey[0x78], (ReadableColours(c.model, {})[0x78])) << "dark grey reads";
    EXPECT_EQ(ReadableColours(c.model, {{0x70, 0x7F}, {}})[0x7F], c.alone);
  }
}

// On xterm's cyan only black and blue read. Black on cyan keeps its
// colours, so white and yellow there cannot both stay apart from it and
// from each other: the distinctions named first are kept.
TEST(ReadableColours, WhereTooFewColoursReadTheFirstDistinctionsAreKept) {
  constexpr int kBlack = 0, kBlue = 4;
  struct Case {
    const char* what;
    std::vector<Distinction> distinctions;
    int white, yellow;
  };
  const Case cases[] = {
      {"yellow apart from black first", {{0x3F, 0x30}, {0x30, 0x3E}, {0x3F, 0x3E}}, kBlue, kBlue},
      {"yellow apart from white first", {{0x3F, 0x30}, {0x3F, 0x3E}, {0x30, 0x3E}}, kBlue, kBlack},
      {"white and yellow apart only", {{0x3F, 0x3E}}, kBlue, kBlack},
  };
  for (ColourModel model : {ColourModel::Terminal16, ColourModel::Terminal8})
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.what) + ", model " + std::to_string(int(model)));
      const ReadableColours colours(model, {{0x30, 0x3E, 0x3F}, c.distinctions});
      EXPECT_EQ(colours[0x30], (DrawnColours{kBlack, 6}));
      EXPECT_EQ(colours[0x3F], (DrawnColours{c.white, 6}));
      EXPECT_EQ(colours[0x3E], (DrawnColours{c.yellow, 6}));
    }
}

}  // namespace
}  // namespace terminal
