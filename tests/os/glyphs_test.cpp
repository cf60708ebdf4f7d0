/*
 * Checks that PC character codes for frames and shading turn into the matching Unicode glyphs and
 * a plain letter into itself, and that frame glyphs have ASCII substitutes: '+' for a corner, '-'
 * or '|' for a line.
 */
#include "os/glyphs.h"

#include <gtest/gtest.h>

namespace os {
namespace {

TEST(PcCharacters, FramesAndShadeShowAsTheirGlyphs) {
  const struct {
    unsigned char code;
    char32_t glyph;
  } cases[] = {{0xC4, U'─'}, {0xB3, U'│'}, {0xDA, U'┌'}, {0xBF, U'┐'}, {0xC0, U'└'},
               {0xD9, U'┘'}, {0xC3, U'├'}, {0xB4, U'┤'}, {0xCD, U'═'}, {0xBA, U'║'},
               {0xC9, U'╔'}, {0xBB, U'╗'}, {0xC8, U'╚'}, {0xBC, U'╝'}, {0xD5, U'╒'},
               {0xD4, U'╘'}, {0xB8, U'╕'}, {0xBE, U'╛'}, {0xB1, U'▒'}, {'A', U'A'}};
  for (const auto& c : cases) EXPECT_EQ(FromPcCharacter(c.code), c.glyph) << int(c.code);
  EXPECT_EQ(AsciiFallback(U'╒'), '+');
  EXPECT_EQ(AsciiFallback(U'═'), '-');
  EXPECT_EQ(AsciiFallback(U'│'), '|');
}

}  // namespace
}  // namespace os
