/*
 * Feeds characters one at a time to the run window's output routine and compares the screen and
 * the cursor with written-out pictures. A case from the table goes through Draw, which prepares
 * the screen, places the cursor, draws and gives back the window's rows; the remaining tests set
 * up their own windows for attributes, very wide or narrow windows and cursor clamping. The window
 * state counts columns and rows from 0, while the screen's rowText and at count from 1.
 */
#include "runner/run_window.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace runner {
namespace {

// A 12 x 5 screen of dots with a run window in columns 2..11 and rows 2..4
// (0-based 1..10 and 1..3): ten columns, three rows.
constexpr int kScreenWidth = 12, kScreenHeight = 5;

RunWindowState Window() {
  RunWindowState s;
  // The edges are inclusive: columns 1 to 10 make ten. The attribute differs from the 0x07 around
  // the window, so the two can be told apart.
  s.WinLeft = 1, s.WinTop = 1, s.WinRight = 10, s.WinBottom = 3, s.WinAttr = 0x1E;
  return s;
}

struct Case {
  const char* name;
  uint8_t startCol, startRow;  // 0-based screen position
  std::u32string output;
  std::vector<std::string> rows;  // screen rows 2..4, columns 1..12
  uint8_t endCol, endRow;
};

std::vector<std::string> Draw(const Case& c, RunWindowState& s, screen::Screen& screen) {
  // Dots differ from blanks, so a picture shows which cells the output wrote to, even when it
  // wrote a space.
  screen.fill(screen.bounds(), U'.', 0x07);
  s.CurCol = c.startCol, s.CurRow = c.startRow;
  WindowCells cells(screen, s);
  for (char32_t ch : c.output) DrawOutputChar(s, cells, ch);
  // DrawOutputChar changes cells; the screen has the result only after this copy.
  cells.copyTo(screen);
  return {screen.rowText(2), screen.rowText(3), screen.rowText(4)};
}

// Rows are screen rows 2..4 in full: columns 1 and 12 lie outside the window.
// clang-format off
const Case kCases[] = {
    {"PlainTextAdvances", 1, 1, U"abc",
     {".abc........",
      "............",
      "............"}, 4, 1},
    {"TabStopsEveryEightColumnsFromTheLeftEdge", 1, 1, U"ab\tc",
     {".ab      c..",
      "............",
      "............"}, 10, 1},
    {"TabAtAStopWritesEightBlanks", 1, 1, U"\tx",
     {".        x..",
      "............",
      "............"}, 10, 1},
    {"TabBlanksWrapLikeCharacters", 9, 1, U"ab\tc",
     {".........ab.",
      ".        c..",
      "............"}, 10, 2},
    {"LongLineWraps", 1, 1, U"abcdefghijkl",
     {".abcdefghij.",
      ".kl.........",
      "............"}, 3, 2},
    {"BottomRightCellScrolls", 1, 3, U"0123456789x",
     {"............",
      ".0123456789.",
      ".x         ."}, 2, 3},
    {"LineFeedKeepsTheColumn", 1, 1, U"ab\ncd",
     {".ab.........",
      "...cd.......",
      "............"}, 5, 2},
    {"LineFeedOnTheBottomRowScrolls", 1, 3, U"ab\ncd",
     {"............",
      ".ab.........",
      ".  cd      ."}, 5, 3},
    {"CarriageReturnGoesToTheLeftEdge", 1, 1, U"abc\rX",
     {".Xbc........",
      "............",
      "............"}, 2, 1},
    {"BackspaceBlanksTheCellItMovesTo", 1, 1, U"abc\b",
     {".ab ........",
      "............",
      "............"}, 3, 1},
    {"BackspaceAtTheLeftEdgeDoesNothing", 1, 2, U"\bX",
     {"............",
      ".X..........",
      "............"}, 2, 2},
    {"BellDoesNothing", 1, 1, U"a\ab",
     {".ab.........",
      "............",
      "............"}, 3, 1},
    {"OtherControlCodesShowAsPcGlyphs", 1, 1, U"\x01\x7f",
     {".☺⌂.........",
      "............",
      "............"}, 3, 1},
    {"NoOutputDrawsNothing", 3, 2, U"",
     {"............",
      "............",
      "............"}, 3, 2},
};
// clang-format on

class DrawOutputCharCase : public ::testing::TestWithParam<Case> {};

TEST_P(DrawOutputCharCase, DrawsAndMovesTheCursor) {
  const Case& c = GetParam();
  screen::Screen screen(kScreenWidth, kScreenHeight);
  RunWindowState s = Window();
  const std::vector<std::string> rows = Draw(c, s, screen);
  for (size_t i = 0; i < rows.size(); ++i) EXPECT_EQ(rows[i], c.rows[i]) << "screen row " << i + 2;
  EXPECT_EQ(s.CurCol, c.endCol);
  EXPECT_EQ(s.CurRow, c.endRow);
  // Rows 1 and 5 lie above and below the window and must keep their dots, also after scrolling.
  EXPECT_EQ(screen.rowText(1), "............");
  EXPECT_EQ(screen.rowText(5), "............");
}

// The case names become test names, so each must be unique and free of blanks and dashes.
INSTANTIATE_TEST_SUITE_P(Cases, DrawOutputCharCase, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(DrawOutputChar, DrawsInTheWindowAttributeAndScrollsBlankLinesInIt) {
  screen::Screen screen(kScreenWidth, kScreenHeight);
  RunWindowState s = Window();
  // Starts on the bottom row, so the line feed after "a" scrolls it from screen row 4 to row 3.
  s.CurCol = 1, s.CurRow = 3;
  WindowCells cells(screen, s);
  // A bare literal would also yield its terminating zero as a character; the string does not.
  for (char32_t ch : std::u32string(U"a\n")) DrawOutputChar(s, cells, ch);
  cells.copyTo(screen);
  EXPECT_EQ(screen.at(2, 3).attr, 0x1E);  // "a", scrolled up a row
  EXPECT_EQ(screen.at(2, 4).attr, 0x1E);  // the blank line scrolled in
  EXPECT_EQ(screen.at(1, 4).attr, 0x07);  // outside the window
}

TEST(DrawOutputChar, TabWidthIsComputedInEightBits) {
  // A window as wide as 8-bit columns go: a tab six columns before the
  // window's 256th column writes six blanks, wrapping the last.
  screen::Screen screen(255, 3);
  RunWindowState s;
  s.WinLeft = 0, s.WinTop = 0, s.WinRight = 254, s.WinBottom = 2;
  s.CurCol = 250, s.CurRow = 0;
  WindowCells cells(screen, s);
  // 250 is two past the stop at 248, so 8 - 2 = 6 blanks are due: five fill columns 250 to 254 and
  // the sixth goes to column 0 of the next row, leaving the cursor at 1.
  DrawOutputChar(s, cells, U'\t');
  EXPECT_EQ(s.CurCol, 1);
  EXPECT_EQ(s.CurRow, 1);
}

TEST(DrawOutputChar, OneColumnWindowWrapsEveryCharacter) {
  screen::Screen screen(3, 3);
  screen.fill(screen.bounds(), U'.', 0x07);
  RunWindowState s;
  s.WinLeft = 1, s.WinTop = 0, s.WinRight = 1, s.WinBottom = 2;
  s.CurCol = 1, s.CurRow = 0;
  WindowCells cells(screen, s);
  // Each character fills its row and moves the cursor down: "a" in row 0, "b" in row 1, "c" in row
  // 2. The wrap after "c" scrolls, so "a" is lost and the others move up one.
  for (char32_t ch : std::u32string(U"abc")) DrawOutputChar(s, cells, ch);
  cells.copyTo(screen);
  // "c" went into the bottom-right cell, which scrolled the window.
  EXPECT_EQ(screen.rowText(1), ".b.");
  EXPECT_EQ(screen.rowText(2), ".c.");
  EXPECT_EQ(screen.rowText(3), ". .");
  EXPECT_EQ(s.CurCol, 1);
  EXPECT_EQ(s.CurRow, 2);
}

// The fields are int so that a failure message prints numbers; a uint8_t would be streamed as a
// character.
struct ClampCase {
  int col, row, endCol, endRow;
};

TEST(ClampCursorToWindow, MovesTheCursorIntoTheWindowOnly) {
  const ClampCase cases[] = {
      {5, 2, 5, 2},    // inside: stays
      {0, 0, 1, 1},    // above and left
      {11, 4, 10, 3},  // below and right
      {0, 4, 1, 3},    // below and left
      {7, 0, 7, 1},    // above
  };
  // Each axis is limited by itself: (0,4) becomes (1,3), while (7,0) keeps its column and becomes
  // (7,1).
  for (const ClampCase& c : cases) {
    RunWindowState s = Window();
    s.CurCol = uint8_t(c.col), s.CurRow = uint8_t(c.row);
    ClampCursorToWindow(s);
    EXPECT_EQ(s.CurCol, c.endCol) << c.col << "," << c.row;
    EXPECT_EQ(s.CurRow, c.endRow) << c.col << "," << c.row;
  }
}

}  // namespace
}  // namespace runner
