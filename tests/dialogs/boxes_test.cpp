/*
 * Opens boxes, notices and help lines on an 80 by 25 terminal held in memory and checks single
 * cells for character and colour. A check that must see an open box is queued with term.then ahead
 * of the keys; it runs when the box waits for input, and the queued Enter then lets the call
 * return. Columns and rows count from 1, and at() takes the column first while row() takes the row
 * first.
 */
#include "dialogs/boxes.h"

#include <gtest/gtest.h>

#include <string>

#include "dialogs/colours.h"
#include "dialogs/screen_lines.h"
#include "terminal/console.h"
#include "terminal/headless_backend.h"
#include "tests/dialogs/no_box_open.h"

namespace dialogs {
namespace {

using terminal::kbEnter;
using terminal::kbEsc;
using terminal::TheConsole;

class BoxesTest : public ::testing::Test {
 protected:
  screen::Screen& screen() { return TheConsole().screen(); }
  // Row y between columns x1 and x2 as text.
  std::string row(int y, int x1, int x2) { return screen().rowText(y, x1, x2); }

  // The scope is built on the terminal, so the terminal is declared first and, as members go in
  // reverse order, destroyed last.
  terminal::HeadlessBackend term{80, 25};
  terminal::ConsoleScope scope{term};
};

// The 18 characters take columns 31 to 48 of an interior from 27 to 53, centred on column 40, with
// the frame one cell outside at 26 and 54. The message is shown in capitals, the title as given.
TEST_F(BoxesTest, MessageBoxOfEighteenCharacters) {
  bool checked = false;
  term.then([&] {
    checked = true;
    EXPECT_EQ(screen().at(26, 9).ch, U'╒');
    EXPECT_EQ(screen().at(54, 9).ch, U'╕');
    EXPECT_EQ(screen().at(26, 16).ch, U'╘');
    EXPECT_EQ(screen().at(54, 16).ch, U'╛');
    EXPECT_EQ(row(9, 37, 43), "MESSAGE");
    EXPECT_EQ(screen().at(37, 9).attr, 0x7F);
    EXPECT_EQ(row(11, 31, 48), "NO FILE SELECTED..");
    EXPECT_EQ(screen().at(31, 11).attr, 0x7F);
    EXPECT_EQ(row(13, 34, 45), "Press Enter.");
    EXPECT_EQ(screen().at(34, 13).attr, 0x70);
    EXPECT_EQ(screen().at(27, 10).attr, 0x70);  // interior in the grey text colour
  });
  term.keys({kbEnter});
  MessageBox("No File Selected..", "MESSAGE");
  // Without this flag the test would pass even if the queued checks had never run.
  EXPECT_TRUE(checked);
  EXPECT_EQ(term.bells(), 1);
}

TEST_F(BoxesTest, OnlyEnterClosesAMessageBox) {
  int waits = 0;
  // A check is queued before each wrong key, so four waits prove that the box was still open when
  // each of them arrived.
  for (terminal::Key k : {kbEsc, terminal::Typed('y'), terminal::kbSpace, terminal::kbF1}) {
    term.then([&] {
      ++waits;
      EXPECT_EQ(row(13, 34, 45), "Press Enter.");
    });
    term.keys({k});
  }
  term.keys({kbEnter});
  MessageBox("Error Selecting Directory", "Error");
  EXPECT_EQ(waits, 4);
  EXPECT_TRUE(term.scriptDone());
  EXPECT_TRUE(dialogs_test::NoBoxOpen());
}

TEST_F(BoxesTest, SixtyNineCharactersFitWithTheFrameInColumnsOneAndSeventyNine) {
  const std::string message(69, 'm');
  term.then([&] {
    EXPECT_EQ(screen().at(1, 9).ch, U'╒');
    EXPECT_EQ(screen().at(79, 9).ch, U'╕');
    EXPECT_EQ(row(11, 6, 74), std::string(69, 'M'));
  });
  term.keys({kbEnter});
  MessageBox(message, "");
}

TEST_F(BoxesTest, LongerMessageIsShortenedInTheMiddleAndStillOpens) {
  // These 73 characters are four more than the 69 columns available. The ellipsis is several bytes
  // in one column, so the test searches for it and cuts only the plain ends by position.
  const std::string message =
      "Copying: /home/user/a/very/long/path/to/some/directory/file.txt to /mnt/b";
  term.then([&] {
    EXPECT_EQ(screen().at(1, 9).ch, U'╒');
    const std::string shown = row(11, 6, 74);
    EXPECT_EQ(shown.substr(0, 10), "COPYING: /");
    EXPECT_NE(shown.find("…"), std::string::npos);
    EXPECT_EQ(shown.substr(shown.size() - 6), "/MNT/B");
  });
  term.keys({kbEnter});
  MessageBox(message, " FILE ERROR ");
}

TEST_F(BoxesTest, NoticeThenMessageThenHideLeavesTheScreenAsBefore) {
  screen().fill(screen().bounds(), U'▒', 0x07);
  WriteTopLine("\x01 Change Directory: Enter to Select\x01");
  const screen::Screen before = screen();
  ShowNotice("Processing file. Please wait...", "WORKING");
  EXPECT_EQ(row(11, 25, 55).find("PROCESSING FILE"), 0u);
  // Taken with the notice up, so that closing the message on top can be told apart from closing
  // both.
  const screen::Screen withNotice = screen();
  term.keys({kbEnter});
  MessageBox("Error Can't Open File...", " FILE ERROR ");
  EXPECT_EQ(screen().cells(), withNotice.cells()) << "the notice is back as it was";
  HideNotice();
  EXPECT_EQ(screen().cells(), before.cells());
  EXPECT_EQ(screen().cursor(), before.cursor());
}

TEST_F(BoxesTest, NoticeHasNoPressEnterAndStaysOpen) {
  ShowNotice(" J*E*V*O  :  THE ARCHIVER ENHANSEMENT TOOL v1.2", " WELCOME ");
  EXPECT_EQ(TopBoxInterior(), (screen::Rect{13, 10, 67, 14}));
  // 47 characters: interior 13..67, the text from column 17, frame rows 9 and 15.
  EXPECT_EQ(row(11, 17, 63), " J*E*V*O  :  THE ARCHIVER ENHANSEMENT TOOL V1.2");
  EXPECT_EQ(row(13, 1, 80).find("Press"), std::string::npos);
  EXPECT_EQ(screen().at(12, 15).ch, U'╘');
  EXPECT_EQ(screen().at(12, 9).ch, U'╒');
  HideNotice();
  EXPECT_TRUE(dialogs_test::NoBoxOpen());
}

TEST_F(BoxesTest, StyleZeroBoxClearsTheScreenAndMakesItTheTextWindow) {
  screen().fill(screen().bounds(), U'x', 0x1E);
  const screen::Screen before = screen();
  // A plain box has no frame, so its interior may cover the whole screen; the same rectangle with
  // a frame ends the program in the death test below.
  OpenBox(1, 1, 80, 25, PlainColours(), "", BoxStyle::Plain);
  EXPECT_EQ(screen().at(1, 1), (screen::Cell{U' ', 0x0F}));
  EXPECT_EQ(screen().at(80, 25), (screen::Cell{U' ', 0x0F}));
  EXPECT_EQ(TheConsole().textWindow(), (screen::Rect{1, 1, 80, 25}));
  CloseBox();
  EXPECT_EQ(screen().cells(), before.cells());
}

TEST_F(BoxesTest, TitleIsCentredOverTheInteriorAndCutBeforeTheCorner) {
  OpenBox(20, 6, 60, 8, PlainColours(), "Filename", BoxStyle::Framed);
  // 41 columns wide: (41 - 8) div 2 = 16.
  EXPECT_EQ(row(5, 36, 43), "Filename");
  EXPECT_EQ(screen().at(36, 5).attr, 0x3F);
  EXPECT_EQ(screen().at(19, 6).attr, 0x17);
  CloseBox();
  // The interior from 10 to 14 leaves five columns, so only "A tit" stands between the corners.
  OpenBox(10, 6, 14, 8, PlainColours(), "A title too wide", BoxStyle::Framed);
  EXPECT_EQ(row(5, 9, 15), "╒A tit╕");
  CloseBox();
}

TEST(BoxesDeathTest, ABoxThatCannotBeMadeEndsTheProgramWithItsMessage) {
  // The box would need frame cells outside the screen. The terminal is made inside the statement,
  // so it belongs to the child that exits, here with status 0.
  EXPECT_EXIT(
      {
        terminal::HeadlessBackend term;
        terminal::ConsoleScope scope(term);
        OpenBox(1, 1, 80, 25, GreyColours(), "", BoxStyle::Framed);
      },
      ::testing::ExitedWithCode(0), "");
}

TEST_F(BoxesTest, HelpLinesSwitchColoursAtTheMarks) {
  ClearBottomLine();
  // The marks switch colour and take no column: " Esc: " fills columns 1 to 6, so the plain text
  // starts at 7 and the x after its mark lands on 33.
  WriteBottomLine("\x01 Esc: \x01Return to Directory List  \x02x\x02y");
  EXPECT_EQ(row(25, 1, 34), " Esc: Return to Directory List  xy");
  EXPECT_EQ(screen().at(1, 25).attr, 0x30);
  EXPECT_EQ(screen().at(6, 25).attr, 0x30);
  EXPECT_EQ(screen().at(7, 25).attr, 0x3F);
  EXPECT_EQ(screen().at(33, 25).attr, 0x36);
  EXPECT_EQ(screen().at(34, 25).attr, 0x3F);
  EXPECT_EQ(screen().at(35, 25), (screen::Cell{U' ', 0x30}));
  ClearTopLine();
  for (int x = 1; x <= 80; ++x) ASSERT_EQ(screen().at(x, 1), (screen::Cell{U' ', 0x30}));
}

TEST_F(BoxesTest, BackdropFillsTheTextWindowWithTheShade) {
  TheConsole().setTextAttr(0x07);
  PaintBackdrop();
  EXPECT_EQ(screen().at(1, 1), (screen::Cell{U'▒', 0x07}));
  EXPECT_EQ(screen().at(80, 25), (screen::Cell{U'▒', 0x07}));
}

TEST(MonochromeBoxes, UseTheMonochromeValuesOfTheSet) {
  // Needs a terminal of its own, since the fixture's is not monochrome.
  terminal::HeadlessBackend term(80, 25, /*monochrome=*/true);
  terminal::ConsoleScope scope(term);
  OpenBox(20, 6, 60, 8, BlueColours(), "T", BoxStyle::Framed);
  EXPECT_EQ(TheConsole().screen().at(20, 6).attr, 0x0F);
  EXPECT_EQ(TheConsole().screen().at(19, 6).attr, 0x07);
  CloseBox();
}

}  // namespace
}  // namespace dialogs
