/*
 * Drives the prompts AskExtension, AskString, AskYesNo and AskDrive with scripted keys on an 80 x
 * 25 headless terminal. Keys and checks are queued before the call, and a check runs at its place
 * among the keys, while the box is still open, so it sees the screen as the user would at that
 * moment. The tests compare box position, colours and cursor as well as the answer returned.
 * Queueing too few keys or too many is a mistake in a test: the script has to match what the
 * prompt reads.
 */
#include "dialogs/prompts.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "dialogs/boxes.h"
#include "os/drives.h"
#include "terminal/console.h"
#include "terminal/headless_backend.h"
#include "tests/dialogs/no_box_open.h"

namespace dialogs {
namespace {

using terminal::kbBack;
using terminal::kbCtrlY;
using terminal::kbEnter;
using terminal::kbEsc;
using terminal::TheConsole;

class PromptsTest : public ::testing::Test {
 protected:
  // Every key and check of the script was used: no check was skipped.
  void TearDown() override { EXPECT_TRUE(term.scriptDone()); }
  // Mind the argument order: at() takes column then row, while rowText() and row() take the row
  // first and then an inclusive range of columns.
  screen::Screen& screen() { return TheConsole().screen(); }
  std::string row(int y, int x1, int x2) { return screen().rowText(y, x1, x2); }
  // The corners of the frame around an interior, as they stand on screen.
  void expectFrame(int x1, int y1, int x2, int y2) {
    // The frame lies one cell outside the interior, so an interior of 20,6 to 60,8 has its corners
    // at 19,5 and 61,9.
    EXPECT_EQ(screen().at(x1 - 1, y1 - 1).ch, U'╒');
    EXPECT_EQ(screen().at(x2 + 1, y1 - 1).ch, U'╕');
    EXPECT_EQ(screen().at(x1 - 1, y2 + 1).ch, U'╘');
    EXPECT_EQ(screen().at(x2 + 1, y2 + 1).ch, U'╛');
  }

  terminal::HeadlessBackend term{80, 25};
  terminal::ConsoleScope scope{term};
};

TEST_F(PromptsTest, AskExtensionBoxPromptAndField) {
  term.then([&] {
    expectFrame(20, 6, 60, 8);
    // Row 5 is the top line of the frame, so this text is set into the border. Its 16 characters
    // fill columns 32 to 47.
    EXPECT_EQ(row(5, 32, 47), "Enter when done.");
    EXPECT_EQ(screen().at(32, 5).attr, 0x3F);
    EXPECT_EQ(screen().at(21, 6).attr, 0x0F);  // the interior in the plain text colour
    // The prompt is 20 characters, columns 22 to 41, which puts the three-cell field at 42 to 44.
    EXPECT_EQ(row(7, 22, 44), "Extension required: ZIP");
    EXPECT_EQ(screen().at(22, 7).attr, 0x70);  // the grey set's prompt
    EXPECT_EQ(screen().at(42, 7).attr, 0x1F);  // and its field
    EXPECT_EQ(screen().at(45, 7).attr, 0x0F);  // the field is three cells
  });
  term.keys({kbEnter});
  EXPECT_EQ(AskExtension("ZIP"), ".ZIP");
  EXPECT_TRUE(dialogs_test::NoBoxOpen());
}

TEST_F(PromptsTest, AskExtensionAnswers) {
  struct Case {
    const char* name;
    std::string start;
    std::vector<terminal::Key> keys;  // Enter follows
    std::string expected;
  };
  // The answer gets a dot in front, and letters keep the case they were typed in. An empty field
  // becomes ".*", whether Ctrl-Y cleared it or it began empty.
  const std::vector<Case> cases = {
      {"Enter keeps the default", "LZH", {}, ".LZH"},
      {"a cleared field means every file", "LZH", {kbCtrlY}, ".*"},
      {"an empty default means every file", "", {}, ".*"},
      {"typed in place of the default",
       "ZIP",
       {kbBack, kbBack, kbBack, terminal::Typed('a'), terminal::Typed('r'), terminal::Typed('j')},
       ".arj"},
      {"no fourth character", "ZIP", {terminal::Typed('X')}, ".ZIP"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    for (terminal::Key k : c.keys) term.keys({k});
    term.keys({kbEnter});
    EXPECT_EQ(AskExtension(c.start), c.expected);
    // Checked for each case, so a key left unread cannot slip into the next one.
    EXPECT_TRUE(term.scriptDone());
  }
}

// Esc does not leave this prompt. The default was cleared and "AB" typed over it, yet after Esc
// the field holds "ZFG" again in a box at the same place.
TEST_F(PromptsTest, AskExtensionEscAsksAgainWithTheValueRestored) {
  term.keys({kbCtrlY});
  term.type("AB");
  term.keys({kbEsc});
  term.then([&] {
    EXPECT_EQ(row(7, 22, 44), "Extension required: ZFG");
    EXPECT_EQ(TopBoxInterior(), (screen::Rect{20, 6, 60, 8}));
  });
  // The second Esc asks once more, and Enter then accepts the restored default.
  term.keys({kbEsc, kbEnter});
  EXPECT_EQ(AskExtension("ZFG"), ".ZFG");
}

TEST_F(PromptsTest, AskStringBoxIsCentredForPromptAndField) {
  // L = 13, K = 4 + 40: x1 = 40 - 57 div 2 = 12, x2 = 68.
  const Columns cols = CenteredColumns(13, 44);
  // The checks below use literal columns, so the test stops here if the centring differs. The
  // interior's 57 cells are one blank, 13 of prompt, 40 of field and three blanks.
  ASSERT_EQ(cols.x1, 12);
  term.then([&] {
    expectFrame(12, 10, 68, 12);
    EXPECT_EQ(row(11, 13, 25), "Copy to Dir: ");
    EXPECT_EQ(screen().at(26, 11).attr, 0x1F);
    EXPECT_EQ(screen().at(65, 11).attr, 0x1F);  // 40 cells of field
    EXPECT_EQ(screen().at(66, 11).attr, 0x70);
    EXPECT_EQ(screen().cursor().x, 26);
  });
  term.keys({kbEnter});
  EXPECT_EQ(AskString("Copy to Dir: ", 40), "");
}

// Blanks are trimmed at both ends in either mode, while those inside the text stay. AsTyped turns
// off just the change to capitals.
TEST_F(PromptsTest, AskStringTrimsAndUpperCasesUnlessAskedToKeepTheSpelling) {
  term.type("  sub dir  ");
  term.keys({kbEnter});
  EXPECT_EQ(AskString("Virus: ", 30), "SUB DIR");

  term.type("  /tmp/Mixed Case ");
  term.keys({kbEnter});
  EXPECT_EQ(AskString("Copy to Dir: ", 40, AnswerCase::AsTyped), "/tmp/Mixed Case");
}

// What was typed is dropped and the prompt ends, unlike AskExtension, which asks again.
TEST_F(PromptsTest, AskStringEscGivesAnEmptyText) {
  term.type("something");
  term.keys({kbEsc});
  EXPECT_EQ(AskString("Virus: ", 30), "");
  EXPECT_TRUE(dialogs_test::NoBoxOpen());
}

// The text may be longer than the field: 85 keys are sent to a field of 10 cells, 80 are kept, and
// the 5 refused ones ring the bell.
TEST_F(PromptsTest, AskStringTakesEightyCharactersScrollingInTheField) {
  const std::string typed(85, 'k');
  term.type(typed);
  // L = 7, K = 14: x1 = 30; the prompt from 31, the field from 38.
  term.then([&] {
    EXPECT_EQ(row(11, 38, 47), std::string(10, 'k'));
    EXPECT_EQ(screen().cursor().x, 47);
  });
  term.keys({kbEnter});
  EXPECT_EQ(AskString("Virus: ", 10), std::string(80, 'K'));
  EXPECT_EQ(term.bells(), 5);
}

TEST_F(PromptsTest, AskYesNoBoxGeometry) {
  // P = " Deleting File(s), Continue? <Y/N>:" has 35 characters;
  // x1 = 40 - 43 div 2 = 19, x2 = 61.
  const std::string p = " Deleting File(s), Continue? <Y/N>:";
  // AskYesNo puts a blank before the question and " <Y/N>:" after it, so the width is worked out
  // from the finished prompt and not from the text passed in.
  const Columns cols = CenteredColumns(int(p.size()), 8);
  ASSERT_EQ(cols.x1, 19);
  term.then([&] {
    expectFrame(19, 10, 61, 12);
    EXPECT_EQ(row(11, 20, 55), p + " ");
    EXPECT_EQ(screen().at(20, 11).attr, 0x70);
    EXPECT_EQ(screen().at(55, 11).attr, 0x1F);  // the answer cell straight after
    EXPECT_EQ(screen().at(56, 11).attr, 0x70);
    EXPECT_EQ(screen().at(62, 11).ch, U'│');
  });
  term.type("y");
  term.keys({kbEnter});
  EXPECT_EQ(AskYesNo("Deleting File(s), Continue?"), 'Y');
}

TEST_F(PromptsTest, AskYesNoAnswers) {
  struct Case {
    const char* name;
    std::vector<terminal::Key> keys;
    char expected;
  };
  const terminal::Key x = terminal::Typed('x'), y = terminal::Typed('y'), n = terminal::Typed('n');
  // The answer is one cell, so a later letter replaces an earlier one. Enter counts only once the
  // cell holds a letter: after a refused x it is still blank, and the prompt waits on.
  const std::vector<Case> cases = {
      {"y and Enter", {y, kbEnter}, 'Y'},
      {"n and Enter", {n, kbEnter}, 'N'},
      {"capital Y", {terminal::Typed('Y'), kbEnter}, 'Y'},
      {"the last letter typed counts", {y, n, kbEnter}, 'N'},
      {"Esc is no", {kbEsc}, 'N'},
      {"Esc after y is still no", {y, kbEsc}, 'N'},
      {"x cannot be typed", {x, kbEnter, y, kbEnter}, 'Y'},
      {"Enter on a blank answer waits for one", {kbEnter, n, kbEnter}, 'N'},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    for (terminal::Key k : c.keys) term.keys({k});
    EXPECT_EQ(AskYesNo("File Exists, Overwrite?"), c.expected);
    // If Enter on a blank cell ended the prompt, the keys after it would still be queued here.
    EXPECT_TRUE(term.scriptDone());
    EXPECT_TRUE(dialogs_test::NoBoxOpen());
  }
}

TEST_F(PromptsTest, AskYesNoRefusedLetterLeavesTheCellBlank) {
  // " File Exists, Overwrite? <Y/N>:" is 31 long: x1 = 40 - 19 = 21, the
  // prompt from 22 to 52 and the answer cell at 53.
  term.type("x");
  term.then([&] {
    EXPECT_EQ(row(11, 22, 52), " File Exists, Overwrite? <Y/N>:");
    EXPECT_EQ(screen().at(53, 11).ch, U' ');
  });
  // Enter would not end the prompt while the cell is blank, so the script leaves with Esc.
  term.keys({kbEsc});
  AskYesNo("File Exists, Overwrite?");
  EXPECT_EQ(term.bells(), 1);
}

TEST_F(PromptsTest, AskDriveTakesOnlyCapitals) {
  // " Enter New Drive: " is 18 long: x1 = 40 - 13 = 27; the cell at 28 + 18.
  term.type("d");
  term.then([&] {
    // Both edges are 13 from column 40, which makes 27 cells although prompt and margin add up to
    // 18 + 8 = 26.
    expectFrame(27, 10, 53, 12);
    EXPECT_EQ(row(11, 28, 46), " Enter New Drive:  ");
  });
  term.type("D");
  term.then([&] { EXPECT_EQ(screen().at(46, 11).ch, U'D'); });
  term.keys({kbEnter});
  // The small d was refused with one bell and left the cell blank; the capital was taken.
  EXPECT_EQ(AskDrive("Enter New Drive: "), 'D');
  EXPECT_EQ(term.bells(), 1);
}

// The E already typed is ignored after Esc.
TEST_F(PromptsTest, AskDriveEscGivesTheCurrentDrive) {
  term.type("E");
  term.keys({kbEsc});
  EXPECT_EQ(AskDrive("Enter New Drive: "), os::CurrentDriveLetter());
}

// A plain TEST, because the fixture would set up a colour terminal. It therefore checks scriptDone
// itself at the end.
TEST(PromptsMonochromeTest, UseTheMonochromeValuesOfTheGreySet) {
  terminal::HeadlessBackend mono{80, 25, true};
  terminal::ConsoleScope scope{mono};
  // " Sure? <Y/N>:" is 13 long: x1 = 40 - 10 = 30, the answer cell at 44.
  mono.then([&] {
    // The prompt is 07 and the answer cell 70, so the field still stands out from the prompt
    // without colour.
    EXPECT_EQ(TheConsole().screen().at(31, 11).attr, 0x07);
    EXPECT_EQ(TheConsole().screen().at(44, 11).attr, 0x70);
  });
  mono.type("n");
  mono.keys({kbEnter});
  EXPECT_EQ(AskYesNo("Sure?"), 'N');
  EXPECT_TRUE(mono.scriptDone());
}

TEST_F(PromptsTest, NoticeThenPromptLeavesTheScreenAsBefore) {
  // A pattern unlike blank cells, so a cell that is not put back shows up in the comparison.
  screen().fill(screen().bounds(), U'▒', 0x17);
  const std::vector<screen::Cell> before = screen().cells();
  // The prompt opens over the notice and closes before it. The final comparison covers the whole
  // screen, so both must put back what they covered.
  ShowNotice("Deleting files", " Notice ");
  term.type("n");
  term.keys({kbEnter});
  AskYesNo("Deleting File(s), Continue?");
  HideNotice();
  EXPECT_EQ(screen().cells(), before);
}

}  // namespace
}  // namespace dialogs
