#include "runner/output_interpreter.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

namespace runner {
namespace {

// A 20 x 6 screen of dots; the run window is its columns 3..18, rows 2..5.
class OutputInterpreterTest : public ::testing::Test {
 protected:
  OutputInterpreterTest() : screen_(20, 6) {
    screen_.fill(screen_.bounds(), U'.', 0x07);
    state_.WinLeft = 2, state_.WinTop = 1, state_.WinRight = 17, state_.WinBottom = 4;
    state_.CurCol = 2, state_.CurRow = 1;
  }

  // Feeds the pieces in order and returns the window's top row.
  std::string feed(const std::vector<std::string>& pieces) {
    WindowCells cells(screen_, state_);
    OutputInterpreter output(state_, cells);
    for (const std::string& p : pieces) output.feed(p);
    cells.copyTo(screen_);
    return screen_.rowText(2, 3, 18);
  }

  screen::Screen screen_;
  RunWindowState state_;
};

struct Case {
  const char* name;
  std::string bytes;
  std::string topRow;
};

TEST_F(OutputInterpreterTest, CharactersAndEscapeSequences) {
  const Case cases[] = {
      {"utf-8 makes one cell each, two when wide", "é€😀x", "é€😀x..........."},
      {"a combining mark joins the character before it", "e\u0301a\u0308\u0323!",
       "e\u0301a\u0308\u0323!............."},
      {"a mark joins a wide character", "字\u0301x", "字\u0301x............."},
      {"CJK fills the window two cells a character", "漢字かな漢字かなX", "漢字かな漢字かな"},
      {"a broken sequence is one replacement", "a\xC3(b", "a�(b............"},
      {"a stray continuation byte", "a\x80z", "a�z............."},
      {"an overlong encoding", "\xC0\xAFk", "��k............."},
      {"colours (CSI) draw nothing", "\x1b[1;31mred\x1b[0m!", "red!............"},
      {"cursor keys mode and private CSI", "\x1b[?1h\x1b[?25lok", "ok.............."},
      {"a title (OSC) ended by BEL", "\x1b]0;a title\x07x", "x..............."},
      {"a title ended by ST", "\x1b]2;t\x1b\\y", "y..............."},
      {"a device control string", "\x1bPq#0;2;0;0;0\x1b\\z", "z..............."},
      {"charset selection", "\x1b(Bw", "w..............."},
      {"two-byte escapes",
       "\x1b"
       "7\x1b"
       "8\x1b=v",
       "v..............."},
      {"CR inside a sequence still acts", "ab\x1b[\r1mX", "Xb.............."},
      {"CAN abandons a sequence", "\x1b[12\x18q", "q..............."},
      // A sequence never ended hides only so much.
      {"a string never ended ends at the line end", "\x1b]0;no end\rX", "X..............."},
      {"a device control string too", "\x1bPq#0;2\rY", "Y..............."},
      {"a string ends at the bound",
       "\x1b_" + std::string(OutputInterpreter::kMaxSequenceBytes - 1, 'a') + "shown",
       "shown..........."},
      {"a control sequence too",
       "\x1b[" + std::string(OutputInterpreter::kMaxSequenceBytes - 1, '1') + "drawn",
       "drawn..........."},
  };
  for (const Case& c : cases) {
    screen_.fill(screen_.bounds(), U'.', 0x07);
    state_.CurCol = 2, state_.CurRow = 1;
    EXPECT_EQ(feed({c.bytes}), c.topRow) << c.name;
    // Split byte by byte, the result is the same.
    screen_.fill(screen_.bounds(), U'.', 0x07);
    state_.CurCol = 2, state_.CurRow = 1;
    std::vector<std::string> bytes;
    for (char b : c.bytes) bytes.emplace_back(1, b);
    EXPECT_EQ(feed(bytes), c.topRow) << c.name << ", byte by byte";
  }
}

// Where the cells of wide characters fall, and what happens at the right
// edge: a wide character that does not fit goes to the next row.
TEST_F(OutputInterpreterTest, WideCharactersTakeTwoCellsAndNeverSplit) {
  WindowCells cells(screen_, state_);
  OutputInterpreter output(state_, cells);
  output.feed("123456789012345漢x");
  cells.copyTo(screen_);
  EXPECT_EQ(screen_.rowText(2, 3, 18), "123456789012345 ");
  EXPECT_EQ(screen_.rowText(3, 3, 18), "漢x.............");
  EXPECT_EQ(screen_.at(3, 3).ch, U'漢');
  EXPECT_EQ(screen_.at(4, 3).ch, screen::kWideTail);
}

// Output of many lines, some longer than the window, with tabs, backspaces,
// bare line feeds and carriage returns in the middle of lines.
std::string Burst(unsigned seed, int lines) {
  std::mt19937 random(seed);
  const std::string pieces[] = {"word", " ", "\t", "\b", "é", "long-long-long-long", "\r", "x"};
  std::string out;
  for (int i = 0; i < lines; ++i) {
    const int n = int(random() % 8);
    for (int j = 0; j < n; ++j) out += pieces[random() % std::size(pieces)];
    out += random() % 5 == 0 ? "\n" : "\r\n";
  }
  return out;
}

TEST_F(OutputInterpreterTest, BurstsThatScrollAwayEndAsIfDrawnByteByByte) {
  for (unsigned seed = 1; seed <= 20; ++seed) {
    const std::string burst = Burst(seed, 40 + int(seed));
    for (uint8_t startRow : {uint8_t(1), uint8_t(4)}) {
      // At once: most of it is passed over undrawn.
      screen_.fill(screen_.bounds(), U'.', 0x07);
      state_.CurCol = 5, state_.CurRow = startRow;
      feed({burst, "tail"});
      const std::vector<screen::Cell> atOnce = screen_.cells();
      const RunWindowState endAtOnce = state_;

      screen_.fill(screen_.bounds(), U'.', 0x07);
      state_.CurCol = 5, state_.CurRow = startRow;
      std::vector<std::string> bytes;
      for (char b : burst + "tail") bytes.emplace_back(1, b);
      feed(bytes);

      EXPECT_EQ(atOnce, screen_.cells()) << "seed " << seed;
      EXPECT_EQ(endAtOnce.CurCol, state_.CurCol) << "seed " << seed;
      EXPECT_EQ(endAtOnce.CurRow, state_.CurRow) << "seed " << seed;
    }
  }
}

}  // namespace
}  // namespace runner
