// Boxes and the message box of the dialogs library, drawn through the ncurses
// backend on a real terminal (box_demo): glyphs, colours as the terminal
// shows them, keys, restoring what boxes covered, and the terminal after exit.

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "tests/e2e/terminal.h"
#include "tests/test_name.h"

namespace e2e {
namespace {

// The rectangle rows row1..row2, columns col1..col2 as text, one line per row.
std::string Picture(const Terminal& t, int row1, int col1, int row2, int col2) {
  std::string out;
  for (int row = row1; row <= row2; ++row) out += t.textAt(row, col1, col2 - col1 + 1) + "\n";
  return out;
}

// The same rectangle as DOS attribute bytes in hex ("--": not a palette colour).
std::string Attributes(const Terminal& t, int row1, int col1, int row2, int col2) {
  std::string out;
  for (int row = row1; row <= row2; ++row) {
    for (int col = col1; col <= col2; ++col) {
      const int attr = t.attrAt(row, col);
      char hex[4];
      std::snprintf(hex, sizeof hex, "%02X", attr);
      if (col > col1) out += ' ';
      out += attr < 0 ? "--" : hex;
    }
    out += '\n';
  }
  return out;
}

// box_demo names its step on row 25, which is drawn last.
bool WaitForStep(Terminal& t, const std::string& step) {
  const std::string line = "step: " + step;
  return t.waitForTextAt(25, 1, line + std::string(size_t(t.cols()) - line.size(), ' '));
}

// Where box_demo's message box and its shadow are, with a column either side.
constexpr int kTop = 9, kLeft = 27, kBottom = 17, kRight = 55;

// --- The message step, in each way of showing colour ------------------------

class BoxColours : public testing::TestWithParam<const char*> {
 protected:
  Terminal t{{BOX_DEMO_PATH}, Options{.term = GetParam()}};
};

TEST_P(BoxColours, MessageBoxOverNestedBoxes) {
  ASSERT_TRUE(WaitForStep(t, "message")) << t.dump();
  EXPECT_EQ(t.screenText(),
            R"(▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒
▒▒▒╒══════════════════════════════OUTER═══════════════════════════════╕▒▒▒▒▒▒▒▒▒
▒▒▒│outer text                                                        │▒▒▒▒▒▒▒▒▒
▒▒▒│                                                                  │▒▒▒▒▒▒▒▒▒
▒▒▒│              ╒═════════════INNER═════════════╕                   │▒▒▒▒▒▒▒▒▒
▒▒▒│              │inner text                     │                   │▒▒▒▒▒▒▒▒▒
▒▒▒│              │                               │                   │▒▒▒▒▒▒▒▒▒
▒▒▒│              │                               │                   │▒▒▒▒▒▒▒▒▒
▒▒▒│              │        ╒════════MESSAGE════════╕                  │▒▒▒▒▒▒▒▒▒
▒▒▒│              │        │                       │                  │▒▒▒▒▒▒▒▒▒
▒▒▒│              │        │    BOXES ARE OPEN     │                  │▒▒▒▒▒▒▒▒▒
▒▒▒│              │        │                       │                  │▒▒▒▒▒▒▒▒▒
▒▒▒│              ╘════════│     Press Enter.      │                  │▒▒▒▒▒▒▒▒▒
▒▒▒│                       │                       │                  │▒▒▒▒▒▒▒▒▒
▒▒▒│                       │                       │  plain           │▒▒▒▒▒▒▒▒▒
▒▒▒│                       ╘═══════════════════════╛                  │▒▒▒▒▒▒▒▒▒
▒▒▒│                                                                  │▒▒▒▒▒▒▒▒▒
▒▒▒│                                                                  │▒▒▒▒▒▒▒▒▒
▒▒▒│                                                                  │▒▒▒▒▒▒▒▒▒
▒▒▒│                                                                  │▒▒▒▒▒▒▒▒▒
▒▒▒╘══════════════════════════════════════════════════════════════════╛▒▒▒▒▒▒▒▒▒
▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒
▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒
▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒
step: message)");

  // Grey frame, bright white title and message, dark grey shadow two columns
  // wide over the inner box (cyan, blue shadow), the outer box (yellow on
  // blue) and the plain box (bright white on black). xterm's own 8 colours
  // hide white on its light grey and on its cyan, and blue on black: those
  // texts come in a colour that reads there and keeps them apart from the
  // programs' other texts on that background: bright blue (black, blue, red
  // and dark grey are the other texts' on grey), blue, bright blue.
  std::string attributes =
      "30 70 70 70 70 70 70 70 70 70 7F 7F 7F 7F 7F 7F 7F 70 70 70 70 70 70 70 70 70 01 1E 1E\n"
      "30 70 70 70 70 70 70 70 70 70 70 70 70 70 70 70 70 70 70 70 70 70 70 70 70 70 08 08 1E\n"
      "30 70 70 70 70 70 7F 7F 7F 7F 7F 7F 7F 7F 7F 7F 7F 7F 7F 7F 70 70 70 70 70 70 08 08 1E\n"
      "30 70 70 70 70 70 70 70 70 70 70 70 70 70 70 70 70 70 70 70 70 70 70 70 70 70 08 08 1E\n"
      "30 70 70 70 70 70 70 70 70 70 70 70 70 70 70 70 70 70 70 70 70 70 70 70 70 70 08 08 1E\n"
      "01 70 70 70 70 70 70 70 70 70 70 70 70 70 70 70 70 70 70 70 70 70 70 70 70 70 08 08 1E\n"
      "1E 70 70 70 70 70 70 70 70 70 70 70 70 70 70 70 70 70 70 70 70 70 70 70 70 70 08 08 0F\n"
      "1E 70 70 70 70 70 70 70 70 70 70 70 70 70 70 70 70 70 70 70 70 70 70 70 70 70 08 08 0F\n"
      "1E 1E 1E 08 08 08 08 08 08 08 08 08 08 08 08 08 08 08 08 08 08 08 08 08 08 08 08 08 0F\n";
  const bool pcColours = std::string(GetParam()) == "xterm-256color";
  const std::pair<std::string, std::string> readableOnXterm8[] = {
      {"7F", "79"}, {"3F", "31"}, {"01", "09"}};
  if (!pcColours)
    for (const auto& [hidden, readable] : readableOnXterm8)
      for (size_t at = attributes.find(hidden); at != std::string::npos;
           at = attributes.find(hidden, at))
        attributes.replace(at, 2, readable);
  EXPECT_EQ(Attributes(t, kTop, kLeft, kBottom, kRight), attributes);

  // The same colours as the terminal's palette indexes. With 256 colours
  // they are the PC's own values, from the palette's fixed part (grey
  // AAAAAA is 248, white FFFFFF 231). With 8, CGA blue and brown come out
  // as ANSI 4 and 3, bright ones 8 higher.
  struct Case {
    int row, col, attr, fg, bg;
  };
  const Case cases[] = {
      {3, 5, 0x1E, 11, 4},   // outer text
      {2, 4, 0x13, 6, 4},    // outer frame
      {10, 30, 0x70, 0, 7},  // message box interior
      {10, 53, 0x08, 8, 0},  // shadow
      {1, 1, 0x07, 7, 0},    // backdrop
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "row " << c.row << ", column " << c.col);
    EXPECT_EQ(t.attrAt(c.row, c.col), c.attr);
    const int fg = c.attr & 0x0F, bg = c.attr >> 4;
    EXPECT_EQ(t.fgIndex(c.row, c.col), pcColours ? PcPaletteFromCga(fg) : c.fg);
    EXPECT_EQ(t.bgIndex(c.row, c.col), pcColours ? PcPaletteFromCga(bg) : c.bg);
  }
}

// xterm-256color has 256 colours; xterm has 8, and bright foregrounds come
// out as bold.
INSTANTIATE_TEST_SUITE_P(Terms, BoxColours, testing::Values("xterm-256color", "xterm"),
                         [](const auto& info) { return test_support::TestName(info.param); });

TEST(BoxMonochrome, MonochromeTerminalShowsVideoAttributesOnly) {
  Terminal t({BOX_DEMO_PATH}, Options{.term = "xterm-mono"});
  ASSERT_TRUE(WaitForStep(t, "message")) << t.dump();
  EXPECT_EQ(Picture(t, 9, 28, 16, 52),
            "╒════════MESSAGE════════╕\n"
            "│                       │\n"
            "│    BOXES ARE OPEN     │\n"
            "│                       │\n"
            "│     Press Enter.      │\n"
            "│                       │\n"
            "│                       │\n"
            "╘═══════════════════════╛\n");
  for (int row = 1; row <= t.rows(); ++row)
    for (int col = 1; col <= t.cols(); ++col) {
      const Cell c = t.cell(row, col);
      ASSERT_TRUE(c.fg == kDefaultColour && c.bg == kDefaultColour)
          << "colour at row " << row << ", column " << col << "\n"
          << t.dump();
    }
  EXPECT_TRUE(t.cell(9, 37).reverse) << "title";
  EXPECT_TRUE(t.cell(11, 33).bold) << "message";
  EXPECT_FALSE(t.cell(9, 28).reverse || t.cell(9, 28).bold) << "frame";
}

// --- Keys and closing -------------------------------------------------------

class BoxDemo : public testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(WaitForStep(t, "message")) << t.dump(); }

  Terminal t{{BOX_DEMO_PATH}};
};

TEST_F(BoxDemo, OnlyEnterClosesTheMessageBox) {
  t.sendKey(Key::Esc);
  t.sendKey(Key::F1);
  t.sendAlt('x');
  t.sendCtrl('c');  // the terminal is raw: a key, not an interrupt
  t.sendKey(Key::Esc);
  t.send(" z");
  // Typed characters echo in the box; once " z" shows, every key before it
  // has been handled.
  ASSERT_TRUE(t.waitForTextAt(10, 29, " z")) << t.dump();
  EXPECT_EQ(t.textAt(13, 34, 12), "Press Enter.");
  EXPECT_TRUE(t.running());
  EXPECT_TRUE(WaitForStep(t, "message"));

  t.sendKey(Key::Enter);
  ASSERT_TRUE(WaitForStep(t, "message closed")) << t.dump();
  EXPECT_EQ(Picture(t, 5, 19, 17, 56),
            "╒═════════════INNER═════════════╕     \n"
            "│inner text                     │     \n"
            "│                               │     \n"
            "│                               │     \n"
            "│                               │     \n"
            "│                               │     \n"
            "│                               │     \n"
            "│                               │     \n"
            "╘═══════════════════════════════╛     \n"
            "                                      \n"
            "                                    pl\n"
            "                                      \n"
            "                                      \n");
  EXPECT_EQ(
      Attributes(t, kTop, kLeft, kBottom, kRight),
      "30 30 30 30 30 30 30 30 30 30 30 30 30 30 30 30 30 30 30 30 30 30 30 30 30 01 01 1E 1E\n"
      "30 30 30 30 30 30 30 30 30 30 30 30 30 30 30 30 30 30 30 30 30 30 30 30 30 01 01 1E 1E\n"
      "30 30 30 30 30 30 30 30 30 30 30 30 30 30 30 30 30 30 30 30 30 30 30 30 30 01 01 1E 1E\n"
      "30 30 30 30 30 30 30 30 30 30 30 30 30 30 30 30 30 30 30 30 30 30 30 30 30 01 01 1E 1E\n"
      "30 30 30 30 30 30 30 30 30 30 30 30 30 30 30 30 30 30 30 30 30 30 30 30 30 01 01 1E 1E\n"
      "01 01 01 01 01 01 01 01 01 01 01 01 01 01 01 01 01 01 01 01 01 01 01 01 01 01 01 1E 1E\n"
      "1E 1E 1E 1E 1E 1E 1E 1E 1E 1E 1E 1E 1E 1E 1E 1E 1E 1E 1E 1E 1E 1E 1E 1E 1E 1E 1E 1E 0F\n"
      "1E 1E 1E 1E 1E 1E 1E 1E 1E 1E 1E 1E 1E 1E 1E 1E 1E 1E 1E 1E 1E 1E 1E 1E 1E 1E 1E 1E 0F\n"
      "1E 1E 1E 1E 1E 1E 1E 1E 1E 1E 1E 1E 1E 1E 1E 1E 1E 1E 1E 1E 1E 1E 1E 1E 1E 1E 1E 1E 0F\n");
}

TEST_F(BoxDemo, ClosingBoxesPutsBackWhatTheyCovered) {
  t.sendKey(Key::Enter);
  ASSERT_TRUE(WaitForStep(t, "message closed")) << t.dump();

  t.sendKey(Key::Enter);
  ASSERT_TRUE(WaitForStep(t, "inner closed")) << t.dump();
  EXPECT_EQ(t.textAt(3, 4, 68), "│outer text" + std::string(56, ' ') + "│");
  for (int row = 3; row <= 20; ++row)
    for (int col = 5; col <= 70; ++col) {
      const bool text = row == 3 && col < 15;
      ASSERT_TRUE(text || t.charAt(row, col) == U' ') << row << "," << col << "\n" << t.dump();
      ASSERT_EQ(t.attrAt(row, col), 0x1E) << row << "," << col;
    }

  t.sendKey(Key::Enter);
  ASSERT_TRUE(WaitForStep(t, "outer closed")) << t.dump();
  for (int row = 1; row <= 24; ++row)
    for (int col = 1; col <= 80; ++col) {
      ASSERT_EQ(t.charAt(row, col), U'▒') << row << "," << col << "\n" << t.dump();
      ASSERT_EQ(t.attrAt(row, col), 0x07) << row << "," << col;
    }

  t.sendKey(Key::Enter);
  EXPECT_EQ(t.waitForExit(), 0) << "boxes left open";
}

// --- The terminal around the program ----------------------------------------

TEST(BoxTerminal, TerminalIsAsBeforeAfterTheProgramEnds) {
  // The shell compares the terminal modes before and after, then prints in
  // whatever colours the terminal is left in.
  Terminal t({"/bin/sh", "-c",
              R"(before=$(stty -g); "$0"; status=$?; after=$(stty -g)
                 [ "$before" = "$after" ] && same=same || same=changed
                 echo "modes $same, exit $status"; read x)",
              BOX_DEMO_PATH});
  ASSERT_TRUE(WaitForStep(t, "message")) << t.dump();
  EXPECT_TRUE(t.altScreen());
  for (const char* step : {"message closed", "inner closed", "outer closed"}) {
    t.sendKey(Key::Enter);
    ASSERT_TRUE(WaitForStep(t, step)) << t.dump();
  }
  t.sendKey(Key::Enter);
  ASSERT_TRUE(t.waitForText("modes same, exit 0")) << t.dump();
  EXPECT_FALSE(t.altScreen());
  EXPECT_TRUE(t.cursorVisible());
  int row = 1;
  while (row < t.rows() && t.rowText(row).find("modes same") == std::string::npos) ++row;
  const Cell after = t.cell(row, 1);
  EXPECT_EQ(after.fg, kDefaultColour);
  EXPECT_EQ(after.bg, kDefaultColour);
  EXPECT_FALSE(after.bold || after.reverse);
}

TEST(BoxTerminal, SmallTerminalWaitsUntilItIsLargeEnough) {
  Terminal t({BOX_DEMO_PATH}, Options{.cols = 70, .rows = 20});
  ASSERT_TRUE(t.waitForText("at least 80 x 25")) << t.dump();
  EXPECT_TRUE(t.running());

  t.resize(25, 80);
  ASSERT_TRUE(WaitForStep(t, "message")) << t.dump();
  EXPECT_EQ(t.textAt(9, 28, 25), "╒════════MESSAGE════════╕");
  t.sendKey(Key::Enter);
  EXPECT_TRUE(WaitForStep(t, "message closed")) << t.dump();
}

}  // namespace
}  // namespace e2e
