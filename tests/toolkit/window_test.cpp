#include "toolkit/window.h"

#include <gtest/gtest.h>

#include "screen/screen.h"
#include "terminal/console.h"
#include "terminal/headless_backend.h"

namespace toolkit {
namespace {

// A window on a small headless screen, placed where it is given.
class WindowTest : public ::testing::Test {
 protected:
  screen::Screen& screen() { return terminal::TheConsole().screen(); }

  terminal::HeadlessBackend term{20, 10};
  terminal::ConsoleScope scope{term};
};

TEST_F(WindowTest, ShadowRecoloursOnlyItsBandsAndCloseRestores) {
  screen::Screen& s = screen();
  s.fill(s.bounds(), U'x', 0x07);
  const screen::Screen before = s;
  WindowLook look{kSingleFrame, 0x70, 0x7F, uint8_t(0x08), "T"};
  Window w({{5, 3, 9, 5}, screen::kFromTopLeft}, look);  // frame 4..10 x 2..6
  w.open(terminal::TheConsole());
  EXPECT_EQ(s.at(4, 2).ch, U'┌');
  EXPECT_EQ(s.at(10, 6).ch, U'┘');
  EXPECT_EQ(s.at(7, 2).ch, U'T');
  // Right band: columns 11-12, rows 3-6; bottom band: row 7, columns 6-12.
  for (int y = 3; y <= 6; ++y)
    for (int x = 11; x <= 12; ++x)
      EXPECT_EQ(s.at(x, y), (screen::Cell{U'x', 0x08})) << x << "," << y;
  for (int x = 6; x <= 12; ++x) EXPECT_EQ(s.at(x, 7), (screen::Cell{U'x', 0x08})) << x;
  EXPECT_EQ(s.at(11, 2).attr, 0x07);
  EXPECT_EQ(s.at(5, 7).attr, 0x07);
  EXPECT_EQ(s.at(13, 4).attr, 0x07);
  w.close();
  EXPECT_EQ(s.cells(), before.cells());
}

// A title is centred by the columns it takes, so one of wide characters
// shows whole, up to its last blank.
TEST_F(WindowTest, ATitleOfWideCharactersIsCentredByItsColumns) {
  WindowLook look{kSingleFrame, 0x70, 0x7F, uint8_t(0x08), " 漢字/*.* "};
  Window w({{2, 2, 15, 4}, screen::kFromTopLeft}, look);  // 14 columns; the title takes 10
  w.open(terminal::TheConsole());
  EXPECT_EQ(screen().rowText(1, 4, 13), " 漢字/*.* ");
  EXPECT_EQ(screen().at(14, 1).ch, U'─');
}

}  // namespace
}  // namespace toolkit
