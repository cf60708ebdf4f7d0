/*
 * Pins down the help texts and the screens that show them. The topic tests compare the topic list
 * with a table kept here; the screen tests draw on an 80 by 25 headless terminal. Each of those
 * queues its checks and keys first and then makes the call that waits for a key, so the checks run
 * while the box or list is open. Once the call returns, what lay beneath is often compared with a
 * copy taken before.
 */
#include "help/help.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "dialogs/boxes.h"
#include "help/help_topics.h"
#include "help/host_tool_help.h"
#include "screen/text_columns.h"
#include "terminal/console.h"
#include "terminal/headless_backend.h"
#include "tests/dialogs/no_box_open.h"

namespace help {
namespace {

using terminal::ComponentKind;
using terminal::TheConsole;

// The topic table: numbers, title, top row and number of lines.
struct Expected {
  // Several numbers may lead to one screen, so each is looked up by itself.
  std::vector<uint16_t> numbers;
  std::string title;
  // The screen row of the first text line, counted from 1; the frame's top line lies one row above
  // it, so 2 puts the frame on row 1.
  int top, lines;
};
// Titles are compared exactly, the blank at the end of "FILE UTILITIES " included.
const std::vector<Expected> kTable = {
    {{0, 1, 2, 40}, "MAIN MENU Help", 3, 3},
    {{4, 3003}, "SELECT FILES to ARCHIVE", 2, 17},
    {{5, 8008}, "Name of Archive file", 3, 4},
    {{7, 22}, "Create NEW SETUP", 2, 17},
    {{8}, "START ARCHIVING", 3, 17},
    {{9, 5005}, "CHANGE DIRECTORY", 3, 5},
    {{10, 12, 13, 14, 31}, "Select SETUP", 3, 5},
    {{11}, "Exit JEVO", 3, 3},
    {{15, 6006}, "Dos Command Line", 3, 5},
    {{16}, "FILE UTILITIES ", 3, 2},
    {{19}, "Archive File to DeCompress", 3, 5},
    {{20, 7007}, "FILE(s) to DeArchive", 2, 14},
    {{23}, "Run DeCompress Program", 3, 12},
    {{24}, "VIEW ARCHIVE File", 3, 5},
    {{28}, "PKPAK", 2, 10},
    {{29}, "PKUNPAK", 3, 5},
    {{30}, "SCAN Program", 2, 16},
    {{32}, "JEVO Program", 2, 18},
    {{33}, "PKZIP", 3, 5},
    {{34}, "PKUNZIP", 3, 5},
    {{35}, "LHARC(1.13)/LHA(2.10)", 2, 17},
    {{36}, "ARCE", 3, 5},
    {{37}, "PKARC", 3, 5},
    {{38}, "PKXARC", 3, 5},
    {{39}, "Zoo", 3, 5},
    {{41, 1001}, "VIEW TEXT FILE", 3, 5},
    {{42}, "Make Exe Archive", 3, 5},
    {{43}, "RUN SCAN Program", 3, 1},
    {{44}, "RUN CLEAN Program", 3, 1},
    {{101}, "CLEAN Program", 2, 12},
    {{102}, "PKLITE", 2, 18},
    {{2002}, "DIRECTORY UTILITIES HELP", 2, 11},
    {{4004}, "List of Selected files", 3, 5},
};

TEST(HelpTopics, EveryTopicHasItsTitleTopRowAndLineCount) {
  // The loop looks up just the numbers in the table, so a topic added without a row here shows up
  // by this count alone.
  EXPECT_EQ(HelpTopics().size(), kTable.size());
  for (const Expected& e : kTable) {
    for (uint16_t n : e.numbers) {
      const HelpTopic* t = FindHelpTopic(n);
      // Stops the test here, since the next lines read through the pointer.
      ASSERT_NE(t, nullptr) << n;
      EXPECT_EQ(t->title, e.title) << n;
      EXPECT_EQ(t->topRow, e.top) << n;
      EXPECT_EQ(int(t->lines.size()), e.lines) << n;
    }
  }
}

TEST(HelpTopics, LinesFitTheBoxAndEachNumberIsListedOnce) {
  // A multiset keeps repeats, so a number listed by two topics, or twice by one, counts 2 below.
  std::multiset<uint16_t> numbers;
  for (const HelpTopic& t : HelpTopics()) {
    numbers.insert(t.numbers.begin(), t.numbers.end());
    // Text starts in column 4, so 75 characters end in column 78, the last one inside the frame at
    // column 79.
    for (std::string_view line : t.lines)
      EXPECT_LE(os::Utf8Length(line), 75u) << t.title << ": " << line;
  }
  for (uint16_t n : numbers) EXPECT_EQ(numbers.count(n), 1u) << n;
  EXPECT_EQ(FindHelpTopic(103), nullptr);
}

// Gives each test a console of its own, filled with dots, so that whatever a box covers, leaves
// alone or fails to put back can be told apart.
class HelpScreenTest : public ::testing::Test {
 protected:
  HelpScreenTest() { screen().fill(screen().bounds(), U'.', 0x07); }
  screen::Screen& screen() { return TheConsole().screen(); }
  std::string row(int y, int x1 = 1, int x2 = 80) { return screen().rowText(y, x1, x2); }
  // The text on the top frame line between its corners, without the frame.
  std::string title(int frameRow) {
    // The corners stand in columns 2 and 79. Each bar is three bytes in UTF-8, so the whole
    // sequence is erased at once, and what is left is the title.
    std::string t = row(frameRow, 3, 78);
    for (const std::string_view bar : {"═"}) {
      for (size_t at; (at = t.find(bar)) != std::string::npos;) t.erase(at, bar.size());
    }
    return t;
  }

  // The title of the help box, whose frame is on row 1 or row 2.
  std::string boxTitle() { return title(screen().at(2, 1).ch == U'╒' ? 1 : 2); }

  // Must stay declared before scope, which is built from it: members are constructed in this order
  // and destroyed in reverse.
  terminal::HeadlessBackend term{80, 25};
  terminal::ConsoleScope scope{term};
};

TEST_F(HelpScreenTest, MainMenuScreenFillsRowsThreeToSevenInsideAFrameOnTwoAndEight) {
  const screen::Screen before = screen();
  // Queued now, run when ShowHelp waits for its key.
  term.then([&] {
    EXPECT_EQ(row(1), std::string(80, '.'));
    EXPECT_EQ(row(2, 2, 2), "╒");
    EXPECT_EQ(row(2, 79, 79), "╕");
    // 22 characters from column 30 to 51 leave 29 columns on either side, so the title is centred
    // on the screen.
    EXPECT_EQ(row(2, 30, 51), "Help On MAIN MENU Help");
    EXPECT_EQ(screen().at(30, 2).attr, 0x7F);
    // The line has 72 characters: one blank in column 3, the text in 4 to 75, and three blanks up
    // to column 78.
    EXPECT_EQ(row(3, 3, 78), " " + std::string(FindHelpTopic(0)->lines[0]) + "   ");
    EXPECT_EQ(row(4, 4, 75),
              "│            Select a Menu option or Quit with ESC/ALTX                │");
    EXPECT_EQ(screen().at(4, 4).attr, 0x70);
    EXPECT_EQ(row(5, 4, 4), "└");
    EXPECT_EQ(row(6, 6, 74),
              "------------ Check Documentation For Further Information ------------");
    EXPECT_EQ(row(7, 33, 47), "Press Any Key..");
    EXPECT_EQ(screen().at(33, 7).attr, 0x70);
    EXPECT_EQ(row(8, 2, 2), "╘");
    EXPECT_EQ(row(9, 2, 2), ".");
    EXPECT_EQ(screen().at(4, 9).attr, 0x08);  // the box's shadow
  });
  term.keys({terminal::Typed('q')});
  ShowHelp(2);
  // Shows that the queued checks really ran; had ShowHelp returned without waiting, they would
  // have been skipped unnoticed.
  EXPECT_TRUE(term.scriptDone());
  EXPECT_EQ(screen().cells(), before.cells());
  EXPECT_TRUE(dialogs_test::NoBoxOpen());
}

// A frame on the top line takes all of it: no character of what the line
// showed stays beside the frame, and all of it comes back.
TEST_F(HelpScreenTest, BoxHeightFollowsTheNumberOfLines) {
  const screen::Screen before = screen();
  struct Case {
    uint16_t topic;
    int frameTop, frameBottom;
    std::string title;
  };
  // The bottom frame row is the top text row plus the line count plus 2, for the two closing rows.
  // Topic 4 has top 2 and 17 lines, giving 21; topic 43 has top 3 and 1 line, giving 6.
  for (const Case& c :
       {Case{4, 1, 21, "Help On SELECT FILES to ARCHIVE"}, Case{102, 1, 22, "Help On PKLITE"},
        Case{43, 2, 6, "Help On RUN SCAN Program"}, Case{33, 2, 10, "Help On PKZIP"}}) {
    term.then([&] {
      EXPECT_EQ(row(c.frameTop, 2, 2), "╒") << c.topic;
      EXPECT_EQ(title(c.frameTop), c.title) << c.topic;
      EXPECT_EQ(row(c.frameBottom, 2, 2), "╘") << c.topic;
      EXPECT_EQ(row(c.frameBottom - 1, 33, 47), "Press Any Key..") << c.topic;
      const HelpTopic& t = *FindHelpTopic(c.topic);
      EXPECT_EQ(row(c.frameTop + 1, 4, 3 + int(os::Utf8Length(t.lines[0]))), t.lines[0]) << c.topic;
      // Columns 1 and 80 lie outside the frame: blanked when the frame is on row 1, still dots
      // when it starts on row 2.
      EXPECT_EQ(row(1, 1, 1) + row(1, 80, 80), c.frameTop == 1 ? "  " : "..") << c.topic;
    });
    term.keys({terminal::kbEnter});
    ShowHelp(c.topic);
    EXPECT_EQ(screen().cells(), before.cells()) << c.topic;
  }
}

TEST_F(HelpScreenTest, ATopicThatNoScreenListsShowsTheMenusGeneralScreen) {
  for (uint16_t topic : {uint16_t(103), terminal::kNoHelpIndex}) {
    term.then([&] { EXPECT_EQ(boxTitle(), "Help On MAIN MENU Help") << topic; });
    term.keys({terminal::kbEsc});
    ShowHelp(topic);
  }
  EXPECT_TRUE(term.scriptDone());
}

TEST_F(HelpScreenTest, RequestsFromListsPromptsAndTheViewerShowTheirIndexsScreen) {
  // For an entry screen the index is not a topic number: 5 shows "Create NEW SETUP", while topic 5
  // is "Name of Archive file". For the other kinds here it is the topic number itself.
  for (auto [kind, index, expected] :
       {std::tuple{ComponentKind::Menu, 28, "Help On PKPAK"},
        std::tuple{ComponentKind::PickList, 3003, "Help On SELECT FILES to ARCHIVE"},
        std::tuple{ComponentKind::DirectoryList, 5005, "Help On CHANGE DIRECTORY"},
        std::tuple{ComponentKind::Prompt, 6006, "Help On Dos Command Line"},
        std::tuple{ComponentKind::Viewer, 1001, "Help On VIEW TEXT FILE"},
        std::tuple{ComponentKind::EntryScreen, 5, "Help On Create NEW SETUP"}}) {
    // The copy by name is needed because a structured binding cannot be captured by reference
    // before C++20.
    term.then([&, expected = expected] { EXPECT_EQ(boxTitle(), expected); });
    term.keys({terminal::kbEnter});
    HelpRequestHandler(kind, uint16_t(index));
  }
  EXPECT_TRUE(term.scriptDone());
}

TEST_F(HelpScreenTest, AnEntryScreensOtherFieldsAskForNothing) {
  const screen::Screen before = screen();
  // All four are topic numbers in the table, yet as indexes of an entry screen they open nothing.
  for (uint16_t index : {0, 7, 8, 3003})
    HelpRequestHandler(ComponentKind::EntryScreen, index);  // no key is waited for
  EXPECT_EQ(screen().cells(), before.cells());
}

TEST_F(HelpScreenTest, TheOptionsFieldOpensSelectProgramAndShowsTheChosenProgramsScreen) {
  // Nine entries fill rows 4 to 12, in columns 10 to 20 inside the frame.
  term.then([&] {
    EXPECT_EQ(row(3, 9, 21), "╔Select Prog╗");
    EXPECT_EQ(row(4, 10, 20), "PKZIP      ");
    EXPECT_EQ(row(5, 10, 20), "PKUNZIP    ");
    EXPECT_EQ(row(12, 10, 20), "ARCE       ");
    EXPECT_EQ(row(13, 9, 21), "╚═══════════╝");
    EXPECT_EQ(screen().at(10, 4).attr, 0x0F);  // the focused entry
    EXPECT_EQ(screen().at(20, 4).attr, 0x70);  // beyond the entry width
    EXPECT_EQ(screen().at(10, 5).attr, 0x70);
    // The bottom line says what typing does in the list.
    EXPECT_NE(row(25).find("Letters: go to a name"), std::string::npos) << row(25);
    EXPECT_NE(row(25).find("Esc: MAIN MENU Help"), std::string::npos) << row(25);
  });
  // PKUNARC, the seventh entry, shows the PKXARC screen.
  term.keys({terminal::kbDown, terminal::kbDown, terminal::kbDown, terminal::kbDown,
             terminal::kbDown, terminal::kbDown});
  // Six steps down from row 4 reach row 10, still without scrolling.
  term.then([&] { EXPECT_EQ(row(10, 10, 16), "PKUNARC"); });
  term.keys({terminal::kbEnter});
  term.then([&] {
    EXPECT_EQ(boxTitle(), "Help On PKXARC");
    // The PKXARC box ends on row 10 (3 + 5 + 2) with its shadow below, so it cannot hide row 13:
    // dots there mean the list closed before the help opened.
    EXPECT_EQ(row(13, 9, 21), std::string(13, '.'));  // the list is gone
    EXPECT_EQ(row(25), std::string(80, '.'));         // and its bottom line
  });
  term.keys({terminal::kbEnter});
  HelpRequestHandler(ComponentKind::EntryScreen, 3);
  EXPECT_TRUE(term.scriptDone());
}

// Down n times, then the key (none for kbNone).
std::vector<terminal::Key> Downs(int n, terminal::Key then) {
  std::vector<terminal::Key> keys(size_t(n), terminal::kbDown);
  if (then != terminal::kbNone) keys.push_back(then);
  return keys;
}

TEST_F(HelpScreenTest, SelectProgramGivesTheTopicOfTheChosenEntryAndZeroForEsc) {
  using terminal::kbDown;
  struct Case {
    std::vector<terminal::Key> keys;
    uint16_t topic;
  };
  // The number of Downs is the entry's position counted from 0, so 11 picks the twelfth, PKLITE.
  // The last case moves to PKUNZIP first, to show that Esc gives 0 and not the focused entry's 34.
  const std::vector<Case> cases = {
      {{terminal::kbEnter}, 33},
      {{kbDown, terminal::kbEnter}, 34},
      {{kbDown, kbDown, kbDown, terminal::kbEnter}, 28},
      {Downs(11, terminal::kbEnter), 102},
      {Downs(10, terminal::kbEnter), 101},
      {{kbDown, terminal::kbEsc}, 0},
  };
  const screen::Screen before = screen();
  for (const Case& c : cases) {
    for (terminal::Key k : c.keys) term.keys({k});
    const ProgramHelp choice = ChooseProgramHelp();
    EXPECT_EQ(choice.topic, c.topic);
    EXPECT_EQ(choice.hostTool, nullptr);
    // Each round must leave the screen as it found it, as the next one opens the list over it
    // again.
    EXPECT_EQ(screen().cells(), before.cells());
  }
}

// After the twelve programs of the help screens come the host's tools.
TEST_F(HelpScreenTest, SelectProgramListsTheHostsToolsAfterItsOwnPrograms) {
  const std::vector<HostTool>& tools = HostTools();
  ASSERT_FALSE(tools.empty());
  // Twelve steps focus the thirteenth entry, the first host tool. It shows on the last row, 12,
  // with PKLITE just above it.
  for (terminal::Key k : Downs(12, terminal::kbNone)) term.keys({k});
  term.then([&] {
    EXPECT_EQ(row(11, 10, 20), "PKLITE     ");
    EXPECT_EQ(row(12, 10, 20), "zip        ");
  });
  term.keys({terminal::kbEnd});
  term.then([&] { EXPECT_EQ(row(12, 10, 20), "gzexe      "); });
  term.keys({terminal::kbEsc});
  EXPECT_EQ(ChooseProgramHelp().hostTool, nullptr);
  // The list opens at its first entry each time, so tool i always takes 12 + i steps.
  for (size_t i = 0; i < tools.size(); ++i) {
    for (terminal::Key k : Downs(int(12 + i), terminal::kbEnter)) term.keys({k});
    // Compares addresses, not contents: the choice must point into the very list that HostTools()
    // returns, which therefore has to be the same object on every call.
    EXPECT_EQ(ChooseProgramHelp().hostTool, &tools[i]) << tools[i].program;
  }
  EXPECT_TRUE(term.scriptDone());
}

TEST_F(HelpScreenTest, TheLastProgramsScrollIntoTheNineRows) {
  // The focus on the twelfth entry scrolls three entries off the top, so rows 4 to 12 show the
  // fourth, PKPAK, to the twelfth, PKLITE.
  for (terminal::Key k : Downs(11, terminal::kbNone)) term.keys({k});
  term.then([&] {
    EXPECT_EQ(row(4, 10, 20), "PKPAK      ");
    EXPECT_EQ(row(12, 10, 20), "PKLITE     ");
    EXPECT_EQ(screen().at(10, 12).attr, 0x0F);
  });
  term.keys({terminal::kbEsc});
  ChooseProgramHelp();
}

}  // namespace
}  // namespace help
