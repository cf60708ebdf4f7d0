#include "toolkit/text_browser.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <deque>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "terminal/console.h"
#include "terminal/headless_backend.h"
#include "tests/dialogs/scratch_dir.h"

namespace toolkit {
namespace {

using Lines = std::vector<std::string>;

constexpr BrowserColours kColours{0x1E, 0x3E, 0x70, 0x71};
// A 24 x 8 screen; the window's interior is 20 columns by 5 rows.
constexpr screen::Rect kInterior{2, 2, 21, 6};
constexpr size_t kEnoughMemory = 1 << 20;

std::string Numbered(int count) {
  std::string text;
  for (int n = 1; n <= count; ++n) text += "line " + std::to_string(n) + "\n";
  return text;
}

std::string ReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// A browser on a headless screen, with recording hooks: answers to its
// questions come from queues, and what it asked, reported and printed is
// kept.
class Browser : public ::testing::Test {
 protected:
  Browser() : term_(24, 8), scope_(term_) {
    hooks_.prompt = [this](BrowserQuestion question, std::string_view prompt, int length,
                           std::string& answer) {
      prompts_.push_back(std::string(prompt) + "/" + std::to_string(length));
      questions_.push_back(question);
      commandsAsking_.push_back(browser_->currentCommand());
      if (answers_.empty()) return false;
      answer = answers_.front();
      answers_.pop_front();
      return !answer.empty();
    };
    hooks_.fileName = [this](std::string_view mask, std::string& name) {
      masks_.push_back(std::string(mask));
      commandsAsking_.push_back(browser_->currentCommand());
      if (names_.empty()) return false;
      name = names_.front();
      names_.pop_front();
      return !name.empty();
    };
    hooks_.error = [this](std::string_view message, std::string_view file) {
      errors_.emplace_back(file.empty() ? std::string(message)
                                        : std::string(message) + ": " + std::string(file));
    };
    hooks_.status = [this](const BrowserStatus& s) {
      status_ = s;
      statusName_ = s.fileName;
    };
    hooks_.print = [this](std::string_view block) {
      printed_ += block;
      return printFailure_;
    };
  }

  void make(size_t memory = kEnoughMemory) {
    browser_ = TextBrowser::Create(terminal::TheConsole(), kInterior,
                                   {kSingleSideDoubleTopFrame, 0x13, 0x3F, std::nullopt, ""},
                                   kColours, memory, hooks_);
    ASSERT_TRUE(browser_);
  }

  void show(const std::string& text, const std::string& name = "shown.txt") {
    std::ofstream(dir_ / name, std::ios::binary) << text;
    make();
    ASSERT_EQ(browser_->open(dir_ / name), 0);
  }

  // Runs the browser through the keys given so far and then Esc.
  void run() {
    term_.keys({terminal::kbEsc});
    EXPECT_EQ(browser_->run(), BrowserCommand::Quit);
  }

  // Checks, when the browser next waits for a key, the rows of its
  // interior (blanks at their ends, and rows left blank at the bottom, left
  // off) and the cursor's line and column.
  void expect(Lines rows, uint64_t line, uint64_t column) {
    rows.resize(size_t(kInterior.height()));
    term_.then([this, rows, line, column] {
      EXPECT_EQ(shownRows(), rows);
      EXPECT_EQ(status_.line, line);
      EXPECT_EQ(status_.column, column);
    });
  }

  Lines shownRows() const {
    Lines rows;
    for (int y = kInterior.y1; y <= kInterior.y2; ++y) {
      std::string row = terminal::TheConsole().screen().rowText(y, kInterior.x1, kInterior.x2);
      row.erase(row.find_last_not_of(' ') + 1);
      rows.push_back(row);
    }
    return rows;
  }

  // The attributes of a row of the interior from its first column.
  std::vector<uint8_t> attrs(int row, int count) const {
    std::vector<uint8_t> a;
    for (int x = kInterior.x1; x < kInterior.x1 + count; ++x)
      a.push_back(terminal::TheConsole().screen().at(x, kInterior.y1 + row - 1).attr);
    return a;
  }

  test_support::ScratchDir dir_;
  terminal::HeadlessBackend term_;
  terminal::ConsoleScope scope_;
  BrowserHooks hooks_;
  std::unique_ptr<TextBrowser> browser_;

  std::deque<std::string> answers_, names_;
  Lines prompts_, masks_, errors_;
  std::vector<BrowserCommand> commandsAsking_;
  std::vector<BrowserQuestion> questions_;
  BrowserStatus status_;
  std::string statusName_;
  std::string printed_;
  std::string printFailure_;
};

TEST_F(Browser, ShowsLinesEndedByLfCrLfOrCrInItsFrame) {
  show("one\r\ntwo\nthree\rfour");
  expect({"one", "two", "three", "four", ""}, 1, 1);
  term_.then([&] {
    const screen::Screen& screen = terminal::TheConsole().screen();
    EXPECT_EQ(screen.rowText(1, 1, 22), "╒════════════════════╕");
    EXPECT_EQ(screen.at(1, 2).ch, U'│');
    EXPECT_EQ(screen.at(1, 2).attr, 0x13);
    EXPECT_EQ(attrs(1, 4), (std::vector<uint8_t>(4, 0x1E)));
    EXPECT_EQ(statusName_, dir_ / "shown.txt");
    EXPECT_EQ(screen.cursor().x, kInterior.x1);
    EXPECT_EQ(screen.cursor().y, kInterior.y1);
  });
  run();
}

TEST_F(Browser, ExpandsTabsAndScrollsLongLinesSideways) {
  show("a\tb\n" + std::string(25, 'x') + "END\n");
  expect({"a       b", std::string(20, 'x')}, 1, 1);
  term_.keys({terminal::kbRight, terminal::kbRight});  // over "a", then over the tab
  expect({"a       b", std::string(20, 'x')}, 1, 9);
  term_.keys({terminal::kbDown, terminal::kbEnd});
  expect({"", "xxxxxxxxxxxxxxxxEND"}, 2, 29);
  term_.keys({terminal::kbHome});
  expect({"a       b", std::string(20, 'x')}, 2, 1);
  run();
}

// Wide characters take two columns, a combining mark joins the character
// before it and takes none, also on a line scrolled sideways.
TEST_F(Browser, WideCharactersAndCombiningMarksTakeTheColumnsTheyShowIn) {
  show("cafe\u0301 漢字 x\n");
  expect({"cafe\u0301 漢字 x"}, 1, 1);
  term_.then([&] {
    EXPECT_EQ(terminal::TheConsole().screen().at(kInterior.x1 + 3, kInterior.y1).marks[0],
              U'\u0301');
    EXPECT_EQ(terminal::TheConsole().screen().at(kInterior.x1 + 4, kInterior.y1).ch, U' ');
  });
  term_.keys({terminal::kbEnd});
  expect({"cafe\u0301 漢字 x"}, 1, 12);
  run();
}

// A text has one reading: a DOS text shows every byte as its PC character,
// so its box drawings, shades and tables line up even where two of their
// bytes would pair as UTF-8; a UTF-8 text shows as UTF-8; one whose first
// 64 KiB are ASCII and whose end is not UTF-8 shows in the PC reading as
// soon as that end is seen. Alt-R reads a text the other way.
TEST_F(Browser, ATextShowsInItsOneReading) {
  const std::string ascii(70 * 1024, 'a');
  const struct {
    const char* name;
    std::string text;
    terminal::Key key;  // before the look
    Lines rows;
    os::TextReading reading;
  } cases[] = {
      {"DOS box drawings, shades and a table",
       "\xDA\xC4\xC4\xC4\xBF \xC9\xCD\xCD\xCD\xBB\r\n\xB3 1 \xB3 \xBA\xB0\xB1\xB2\xBA\r\n"
       "\xC0\xC4\xC4\xC4\xD9 \xC8\xCD\xCD\xCD\xBC caf\x82",
       terminal::kbNone,
       {"┌───┐ ╔═══╗", "│ 1 │ ║░▒▓║", "└───┘ ╚═══╝ café"},
       os::TextReading::Pc},
      {"UTF-8", "┌───┐ Ŀͻ\ncafé", terminal::kbNone, {"┌───┐ Ŀͻ", "café"}, os::TextReading::Utf8},
      {"UTF-8 for 64 KiB, then not",
       ascii + "\n\xC4\xBF caf\x82\n",
       terminal::kbCtrlPgDn,
       {"aaaaaaaaaaaaaaaaaaaa", "─┐ café"},
       os::TextReading::Pc},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    show(c.text);
    if (c.key != terminal::kbNone) term_.keys({c.key});
    term_.then([&] {
      Lines rows = c.rows;
      rows.resize(size_t(kInterior.height()));
      EXPECT_EQ(shownRows(), rows);
      EXPECT_EQ(status_.reading, c.reading);
    });
    run();
  }
}

TEST_F(Browser, AltRReadsTheTextTheOtherWay) {
  show("\xDA\xC4\xBF \xCD\xBB\n");
  expect({"┌─┐ ═╗"}, 1, 1);
  term_.keys({terminal::kbEnd, terminal::AltKey('r')});
  expect({"┌Ŀ ͻ"}, 1, 5);  // as UTF-8, C4 BF and CD BB pair
  term_.then([&] { EXPECT_EQ(status_.reading, os::TextReading::Utf8); });
  term_.keys({terminal::AltKey('r')});
  expect({"┌─┐ ═╗"}, 1, 7);
  term_.then([&] { EXPECT_EQ(status_.reading, os::TextReading::Pc); });
  run();
}

// A text read as the PC character set is searched for what it shows.
TEST_F(Browser, ASearchFindsWhatThePcReadingShows) {
  show(
      "line one\nSTRASSE und Stra\xE1"
      "e, CAF\x90\n");
  answers_ = {"straße", "gu", "café", "gu"};
  term_.keys({terminal::Ctrl('Q'), terminal::Ctrl('F')});
  term_.then([&] {
    EXPECT_EQ(status_.line, 2u);
    EXPECT_EQ(status_.column, 1u);
  });
  term_.keys({terminal::Ctrl('L')});
  term_.then([&] { EXPECT_EQ(status_.column, 13u); });
  term_.keys({terminal::Ctrl('Q'), terminal::Ctrl('F')});
  term_.then([&] {
    EXPECT_EQ(status_.column, 21u);
    EXPECT_TRUE(errors_.empty());
  });
  run();
}

TEST_F(Browser, PagingKeysMoveTheWindowAndTheCursor) {
  show(Numbered(30));
  const struct {
    terminal::Key key;
    const char* top;
    uint64_t line;
  } steps[] = {
      {terminal::kbPgDn, "line 6", 6},       {terminal::kbDown, "line 6", 7},
      {terminal::kbCtrlPgDn, "line 26", 30}, {terminal::kbUp, "line 26", 29},
      {terminal::kbPgUp, "line 21", 24},     {terminal::kbCtrlPgUp, "line 1", 1},
      {terminal::kbUp, "line 1", 1},         {terminal::Ctrl('C'), "line 6", 6},
      {terminal::Ctrl('X'), "line 6", 7},    {terminal::Ctrl('Z'), "line 7", 7},
      {terminal::Ctrl('W'), "line 6", 7},    {terminal::kbCtrlEnd, "line 6", 10},
      {terminal::kbCtrlHome, "line 6", 6},
  };
  for (const auto& step : steps) {
    term_.keys({step.key});
    term_.then([this, step] {
      EXPECT_EQ(shownRows().front(), step.top) << "after key " << step.key.code;
      EXPECT_EQ(status_.line, step.line) << "after key " << step.key.code;
    });
  }
  // Past the end the window still shows a full page.
  term_.keys({terminal::kbCtrlPgDn, terminal::kbPgDn});
  expect({"line 26", "line 27", "line 28", "line 29", "line 30"}, 30, 8);
  run();
}

// The interior's columns 2 to 21, rows 2 to 6.
TEST_F(Browser, TheWheelScrollsTheTextAndAClickPutsTheCursorOnTheCharacterClicked) {
  show(Numbered(30));
  term_.keys({terminal::WheelDown(5, 4)});  // the cursor's line went out of view: it follows
  expect({"line 4", "line 5", "line 6", "line 7", "line 8"}, 4, 1);
  term_.keys({terminal::Click(4, 5)});
  expect({"line 4", "line 5", "line 6", "line 7", "line 8"}, 7, 3);
  term_.keys({terminal::WheelUp(5, 4)});  // the cursor keeps to the lines in view
  expect({"line 1", "line 2", "line 3", "line 4", "line 5"}, 5, 3);
  term_.keys({terminal::Click(15, 2)});  // past the end of the text
  expect({"line 1", "line 2", "line 3", "line 4", "line 5"}, 1, 14);
  // Off the text, other buttons and a second click move nothing.
  term_.keys({terminal::Click(1, 4), terminal::Click(5, 7),
              terminal::Click(5, 4, terminal::MouseEvent::Button::Right),
              terminal::SecondClick(5, 4), terminal::WheelDown(23, 4)});
  expect({"line 1", "line 2", "line 3", "line 4", "line 5"}, 1, 14);
  run();
}

TEST_F(Browser, AClickOnAWideCharacterOrBelowTheTextFindsItsCharacterAndLine) {
  show("漢字x\nend\n");
  term_.keys({terminal::Click(3, 2)});  // the right half of 漢
  expect({"漢字x", "end"}, 1, 1);
  term_.keys({terminal::Click(6, 2)});
  expect({"漢字x", "end"}, 1, 5);
  term_.keys({terminal::Click(3, 6)});  // below the last line, "end": on it
  expect({"漢字x", "end"}, 2, 2);
  run();
}

TEST_F(Browser, GoesToALineAndRefusesWhatIsNotAPositiveNumber) {
  show(Numbered(30));
  answers_ = {"0", "abc", "12", "", "999"};
  term_.keys({terminal::Ctrl('J'), terminal::Ctrl('L')});
  expect({"line 10", "line 11", "line 12", "line 13", "line 14"}, 12, 1);
  term_.keys({terminal::Ctrl('J'), terminal::Ctrl('L')});  // cancelled by the empty answer
  expect({"line 10", "line 11", "line 12", "line 13", "line 14"}, 12, 1);
  term_.keys({terminal::Ctrl('J'), terminal::Ctrl('L')});
  expect({"line 26", "line 27", "line 28", "line 29", "line 30"}, 30, 1);
  run();
  EXPECT_EQ(errors_, (Lines{"Invalid number", "Invalid number"}));
  EXPECT_EQ(prompts_, Lines(5, "Line number: /6"));
  EXPECT_EQ(questions_, std::vector<BrowserQuestion>(5, BrowserQuestion::LineNumber));
}

TEST_F(Browser, TheLineNumberFieldTakesTheDigitsOfTheLastLine) {
  show(std::string(1234567, '\n') + "end");
  answers_ = {"1234567"};
  term_.keys({terminal::Ctrl('J'), terminal::Ctrl('L')});
  expect({"", "", "", "", "end"}, 1234567, 1);
  run();
  EXPECT_EQ(prompts_, Lines{"Line number: /8"});  // the digits and the cursor after them
}

TEST_F(Browser, SearchesWithTheOptionsAndRepeatsFromTheCursor) {
  show("alpha\nFind me\nfind ME\nnothing\nfind me\n");
  // Asked for the text (30 wide) and the options (5 wide), then shown found.
  answers_ = {"find me", "g"};
  term_.keys({terminal::Ctrl('Q'), terminal::Ctrl('F')});
  term_.then([&] {
    EXPECT_EQ(status_.line, 5u);
    EXPECT_EQ(status_.column, 1u);
    EXPECT_EQ(attrs(5, 8), (std::vector<uint8_t>{0x70, 0x70, 0x70, 0x70, 0x70, 0x70, 0x70, 0x1E}));
  });
  answers_.insert(answers_.end(), {"find me", "u"});  // from the cursor, ignoring case
  term_.keys({terminal::Ctrl('Q'), terminal::Ctrl('F')});
  term_.then([&] { EXPECT_EQ(errors_, Lines{"Search string not found"}); });
  answers_.insert(answers_.end(), {"FIND ME", "GU"});
  term_.keys({terminal::Ctrl('Q'), terminal::Ctrl('F')});
  expect({"alpha", "Find me", "find ME", "nothing", "find me"}, 2, 1);
  term_.keys({terminal::Ctrl('L')});
  expect({"alpha", "Find me", "find ME", "nothing", "find me"}, 3, 1);
  term_.keys({terminal::Ctrl('L')});
  expect({"alpha", "Find me", "find ME", "nothing", "find me"}, 5, 1);
  // Backwards over the whole file starts at its end; a repeat goes on back.
  answers_.insert(answers_.end(), {"ind", "bg"});
  term_.keys({terminal::Ctrl('Q'), terminal::Ctrl('F')});
  expect({"alpha", "Find me", "find ME", "nothing", "find me"}, 5, 2);
  term_.keys({terminal::Ctrl('L')});
  expect({"alpha", "Find me", "find ME", "nothing", "find me"}, 3, 2);
  run();
  EXPECT_EQ(prompts_.front(), "Search for: /30");
  EXPECT_EQ(prompts_[1], "Options: /5");
  EXPECT_EQ(questions_[0], BrowserQuestion::SearchText);
  EXPECT_EQ(questions_[1], BrowserQuestion::SearchOptions);
}

// Esc or Ctrl-\ typed while a search runs stops it: the viewer stays where
// it was, nothing is reported and the status says so until the next key;
// any other key typed meanwhile acts once the search is done.
TEST_F(Browser, EscOrCtrlBackslashStopsASearchAndOtherKeysWaitForIt) {
  show(Numbered(30));
  for (const terminal::Key stop : {terminal::kbEsc, terminal::Ctrl('\\')}) {
    answers_.insert(answers_.end(), {"line 29", "g"});
    term_.keys({terminal::kbDown, terminal::Ctrl('Q'), terminal::Ctrl('F'), stop});
    term_.then([&] {
      EXPECT_EQ(status_.notice, "Search stopped");
      EXPECT_EQ(shownRows().front(), "line 1");
      EXPECT_EQ(status_.line, 2u);
      EXPECT_TRUE(errors_.empty());
    });
    term_.keys({terminal::kbUp});
    term_.then([&] {
      EXPECT_EQ(status_.notice, "");
      EXPECT_EQ(status_.line, 1u);
    });
  }
  answers_.insert(answers_.end(), {"line 29", "g"});
  term_.keys({terminal::Ctrl('Q'), terminal::Ctrl('F'), terminal::kbDown});
  term_.then([&] { EXPECT_EQ(status_.line, 30u); });
  run();
}

// The window is 20 columns wide: a found text that ends past its right
// edge scrolls it so that all of the text shows, or its start when it is
// wider than the window.
TEST_F(Browser, AFoundTextPastTheRightEdgeShowsWhole) {
  const struct {
    const char* what;
    const char* shown;  // the row after the search
    uint64_t column;
  } cases[] = {
      {"needle", "..............needle", 31},
      {"needle and a long thread", "needle and a long th", 31},
      {"k", "and a long thread, \xE2\x84\xAA", 57},  // found as the Kelvin sign
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    show(std::string(30, '.') + "needle and a long thread, \xE2\x84\xAA\n");
    answers_ = {c.what, "gu"};
    term_.keys({terminal::Ctrl('Q'), terminal::Ctrl('F')});
    expect({c.shown}, 1, c.column);
    run();
    EXPECT_TRUE(errors_.empty());
  }
}

// A line several scan chunks long, with a tab and a wide character near
// its end: End and Home lay it out at once, and the end shows as a layout
// from the line's start would show it.
TEST_F(Browser, EndAndHomeOnALineOfMegabytes) {
  const std::string line = std::string(5 << 20, 'x') +
                           "\tmid\xE4\xB8\xAD"
                           "end";
  show("first\n" + line + "\nlast\n");
  const uint64_t endColumn = (5 << 20) + 8 + 3 + 2 + 3;  // the tab, "mid", 中, "end"
  term_.keys({terminal::kbDown, terminal::kbEnd});
  expect({"",
          "xxx        mid\xE4\xB8\xAD"
          "end",
          "", "", ""},
         2, endColumn + 1);
  term_.keys({terminal::kbUp});  // the column is kept where the line is shorter
  expect({"",
          "xxx        mid\xE4\xB8\xAD"
          "end"},
         1, endColumn + 1);
  term_.keys({terminal::kbDown, terminal::kbHome});
  expect({"first", std::string(20, 'x'), "last"}, 2, 1);
  run();
}

// A first line of megabytes shows at once, without its end looked for;
// the rows after it show at the next draw, whether or not the count has
// passed its end by then (here, after a key that does nothing).
TEST_F(Browser, ALineOfMegabytesShowsAtOnceAndTheRowsAfterItAtTheNextDraw) {
  show("\xC3\xA9t\xC3\xA9 " + std::string(8 << 20, 'x') + "\nsecond\nthird\n");
  const std::string first = "\xC3\xA9t\xC3\xA9 " + std::string(16, 'x');
  term_.then([&] {
    const Lines rows = shownRows();
    EXPECT_EQ(rows[0], first);
    EXPECT_TRUE((rows[1] == "" && rows[2] == "") || (rows[1] == "second" && rows[2] == "third"))
        << rows[1] << " / " << rows[2];
  });
  term_.keys({terminal::Typed('z')});
  expect({first, "second", "third"}, 1, 1);
  run();
}

TEST_F(Browser, AnEmptySearchTextOrEmptyOptionsSearchNothing) {
  show("x\nfind me\n");
  answers_ = {"", "find me", ""};
  term_.keys({terminal::Ctrl('Q'), terminal::Ctrl('F'), terminal::Ctrl('Q'), terminal::Ctrl('F')});
  expect({"x", "find me"}, 1, 1);
  run();
  EXPECT_EQ(prompts_, (Lines{"Search for: /30", "Search for: /30", "Options: /5"}));
  EXPECT_TRUE(errors_.empty());
}

TEST_F(Browser, KeysTheCallerAddsAndRemoves) {
  show("x\nfind me\nfind me\n");
  browser_->keys().bind(terminal::kbF6, BrowserCommand::Find);
  browser_->keys().bind(terminal::kbCtrlF6, BrowserCommand::FindNext);
  browser_->keys().unbind(BrowserCommand::NewFile);
  answers_ = {"find", "x"};
  term_.keys({terminal::kbF6, terminal::kbCtrlF6, terminal::Ctrl('K'), terminal::Ctrl('N')});
  expect({"x", "find me", "find me"}, 3, 1);
  run();
  EXPECT_TRUE(masks_.empty());
}

TEST_F(Browser, WritesExactlyTheMarkedBlockToTheNamedFile) {
  show(Numbered(6));
  names_ = {"", dir_ / "block.txt"};
  term_.keys(
      {terminal::kbDown, terminal::kbF7, terminal::kbDown, terminal::kbDown, terminal::kbF8});
  term_.then([&] {
    EXPECT_EQ(attrs(2, 7), (std::vector<uint8_t>(7, 0x3E)));  // the text and its break
    EXPECT_EQ(attrs(4, 1), (std::vector<uint8_t>{0x1E}));
  });
  browser_->keys().bind(terminal::kbAltW, BrowserCommand::WriteBlock);
  term_.keys({terminal::kbAltW, terminal::Ctrl('K'), terminal::Ctrl('W')});
  run();
  EXPECT_EQ(ReadAll(dir_ / "block.txt"), "line 2\nline 3\n");
  EXPECT_EQ(commandsAsking_, (std::vector<BrowserCommand>(2, BrowserCommand::WriteBlock)));
  EXPECT_EQ(masks_, (Lines{"", ""}));
  EXPECT_TRUE(errors_.empty());
}

TEST_F(Browser, BlockSequencesMarkAndTheBlockReplacesAnOldFile) {
  show("one two three\n");
  std::ofstream(dir_ / "old.txt") << "a much longer old content\n";
  ::chmod((dir_ / "old.txt").c_str(), 0640);
  names_ = {dir_ / "old.txt"};
  term_.keys({terminal::kbRight, terminal::kbRight, terminal::kbRight, terminal::kbRight,
              terminal::Ctrl('K'), terminal::Ctrl('B')});
  term_.keys({terminal::kbRight, terminal::kbRight, terminal::kbRight, terminal::Ctrl('K'),
              terminal::Typed('k')});
  term_.keys({terminal::Ctrl('K'), terminal::Ctrl('W')});
  run();
  EXPECT_EQ(ReadAll(dir_ / "old.txt"), "two");
  struct stat st;
  ASSERT_EQ(::stat((dir_ / "old.txt").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0640u);
}

TEST_F(Browser, BlockCommandsReportWhatStopsThem) {
  show(Numbered(3));
  std::ofstream(dir_ / "locked.txt") << "keep\n";
  ::chmod((dir_ / "locked.txt").c_str(), 0444);
  names_ = {dir_ / "locked.txt", dir_ / "no/such/dir/x"};
  printFailure_ = "No printer";
  term_.keys({terminal::Ctrl('K'), terminal::Ctrl('W'), terminal::Ctrl('K'),
              terminal::Ctrl('P')});  // no block yet
  term_.keys({terminal::kbF7, terminal::kbDown, terminal::kbF8, terminal::Ctrl('K'),
              terminal::Ctrl('W'), terminal::Ctrl('K'), terminal::Ctrl('W'), terminal::Ctrl('K'),
              terminal::Ctrl('P')});
  run();
  // A failure about a file names it, and says why.
  EXPECT_EQ(errors_,
            (Lines{"No block marked", "No block marked",
                   "Unable to open file, Permission denied: " + dir_ / "locked.txt",
                   "Unable to open file, No such file or directory: " + dir_ / "no/such/dir/x",
                   "No printer"}));
  EXPECT_EQ(ReadAll(dir_ / "locked.txt"), "keep\n");
  EXPECT_EQ(printed_, "line 1\n");
}

TEST_F(Browser, PrintsTheBlockThroughItsHook) {
  show("abc\ndef\n");
  term_.keys({terminal::kbRight, terminal::kbF7, terminal::kbDown, terminal::kbF8,
              terminal::Ctrl('K'), terminal::Ctrl('P')});
  run();
  EXPECT_EQ(printed_, "bc\nd");
  EXPECT_TRUE(errors_.empty());
}

TEST_F(Browser, MarkersAreSetShownAndGoneBackTo) {
  show(Numbered(20));
  term_.keys({terminal::kbDown, terminal::kbRight, terminal::Ctrl('K'), terminal::Typed('3'),
              terminal::kbCtrlPgDn});
  term_.keys({terminal::Ctrl('Q'), terminal::Typed('3')});
  term_.then([&] {
    EXPECT_EQ(status_.line, 2u);
    EXPECT_EQ(status_.column, 2u);
    EXPECT_EQ(shownRows().front(), "line 1");
    EXPECT_EQ(attrs(2, 3), (std::vector<uint8_t>{0x1E, 0x71, 0x1E}));
  });
  run();
}

TEST_F(Browser, OpensAnotherFileInTheSameWindow) {
  show("first\n");
  std::ofstream(dir_ / "second.txt") << "second\n";
  names_ = {dir_ / "missing.txt", dir_ / "second.txt"};
  term_.keys({terminal::Ctrl('K'), terminal::Ctrl('N')});
  expect({"first"}, 1, 1);
  term_.keys({terminal::Ctrl('K'), terminal::Ctrl('N')});
  expect({"second"}, 1, 1);
  run();
  EXPECT_EQ(errors_, Lines{"Unable to open file, no such file: " + dir_ / "missing.txt"});
  EXPECT_EQ(statusName_, dir_ / "second.txt");
  EXPECT_EQ(commandsAsking_, (std::vector<BrowserCommand>(2, BrowserCommand::NewFile)));
}

TEST_F(Browser, PagesThroughAFileMuchLargerThanItsBuffer) {
  const size_t twoPages = 2 * (TextBrowser::kPageSize + TextBrowser::kPageBookkeeping);
  EXPECT_FALSE(
      TextBrowser::Create(terminal::TheConsole(), kInterior, {}, kColours, twoPages - 1, hooks_));
  std::ofstream(dir_ / "big.txt") << Numbered(5000);  // about 50 KB
  make(twoPages);
  ASSERT_EQ(browser_->open(dir_ / "big.txt"), 0);
  for (int page = 0; page < 999; ++page) term_.keys({terminal::kbPgDn});
  expect({"line 4996", "line 4997", "line 4998", "line 4999", "line 5000"}, 4996, 1);
  term_.keys({terminal::kbPgUp});
  expect({"line 4991", "line 4992", "line 4993", "line 4994", "line 4995"}, 4991, 1);
  run();
}

TEST_F(Browser, AnEmptyFileIsOneEmptyLine) {
  show("");
  answers_ = {"x", "g", "5"};
  term_.keys({terminal::kbDown, terminal::kbCtrlPgDn, terminal::kbF7, terminal::kbF8,
              terminal::Ctrl('Q'), terminal::Ctrl('F'), terminal::Ctrl('J'), terminal::Ctrl('L')});
  expect({}, 1, 1);
  run();
  EXPECT_EQ(errors_, Lines{"Search string not found"});
}

TEST_F(Browser, HelpGoesToTheHookAndClosingPutsTheScreenBack) {
  terminal::TheConsole().screen().fill(terminal::TheConsole().screen().bounds(), U'.', 0x07);
  const std::vector<screen::Cell> before = terminal::TheConsole().screen().cells();
  int helpIndex = -1;
  hooks_.help = [&](terminal::ComponentKind kind, uint16_t index) {
    EXPECT_EQ(kind, terminal::ComponentKind::Viewer);
    helpIndex = index;
  };
  hooks_.helpIndex = 1001;
  show("text\n");
  term_.keys({terminal::kbF1});
  run();
  EXPECT_EQ(helpIndex, 1001);
  browser_->close();
  EXPECT_EQ(terminal::TheConsole().screen().cells(), before);
}

// Another program changes the shown file; the next key that moves sees
// the file as it is now, its lines counted anew.
TEST_F(Browser, AFileChangedOnDiskIsReadAgainAtTheNextKey) {
  const std::string path = dir_ / "shown.txt";
  const struct {
    const char* name;
    std::function<void()> change;
    Lines rows;  // after Ctrl-PgDn
    uint64_t line, column;
  } cases[] = {
      {"shortened in place",
       [&] { EXPECT_EQ(::truncate(path.c_str(), off_t(Numbered(8).size())), 0); },
       {"line 4", "line 5", "line 6", "line 7", "line 8"},
       8,
       7},
      {"grown in place",
       [&] { std::ofstream(path, std::ios::app) << "line 31\nline 32\n"; },
       {"line 28", "line 29", "line 30", "line 31", "line 32"},
       32,
       8},
      {"replaced",
       [&] {
         std::ofstream(dir_ / "new.txt") << "new 1\nnew 2\n";
         ::rename((dir_ / "new.txt").c_str(), path.c_str());
       },
       {"new 1", "new 2"},
       2,
       6},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    show(Numbered(30));
    term_.keys({terminal::kbPgDn, terminal::kbPgDn});  // on line 11
    term_.then(c.change);
    term_.keys({terminal::kbCtrlPgDn});
    expect(c.rows, c.line, c.column);
    run();
  }
}

TEST_F(Browser, AShortenedFileKeepsTheLineNumberItStillHasAndDropsMarksOnTextGone) {
  show(Numbered(30));
  term_.keys({terminal::kbPgDn, terminal::Ctrl('K'), terminal::Typed('1'), terminal::kbCtrlPgDn,
              terminal::Ctrl('K'), terminal::Typed('2'), terminal::kbUp});
  term_.then(
      [&] { EXPECT_EQ(::truncate((dir_ / "shown.txt").c_str(), off_t(Numbered(20).size())), 0); });
  term_.keys({terminal::kbDown});  // from line 29, now line 20, the last
  expect({"line 16", "line 17", "line 18", "line 19", "line 20"}, 20, 8);
  term_.keys({terminal::Ctrl('Q'), terminal::Typed('2')});  // the mark on line 30 went with it
  expect({"line 16", "line 17", "line 18", "line 19", "line 20"}, 20, 8);
  term_.keys({terminal::Ctrl('Q'), terminal::Typed('1')});
  expect({"line 4", "line 5", "line 6", "line 7", "line 8"}, 6, 1);
  run();
}

TEST_F(Browser, ADeletedFileKeepsItsTextAndTheStatusSaysItIsGoneUntilItIsBack) {
  const std::string path = dir_ / "shown.txt";
  show(Numbered(3));
  term_.then([&] { ::unlink(path.c_str()); });
  term_.keys({terminal::kbDown});
  expect({"line 1", "line 2", "line 3"}, 2, 1);
  term_.then([&] {
    EXPECT_EQ(status_.notice, "File is gone");
    std::ofstream(path) << "back\n";
  });
  term_.keys({terminal::kbDown});
  expect({"back"}, 1, 1);
  term_.then([&] { EXPECT_EQ(status_.notice, ""); });
  run();
}

// Files of the kernel's file systems report size 0 and are read instead,
// as far as the buffer goes.
TEST_F(Browser, AFileOfSizeZeroIsReadAndTheStatusSaysWhenTheBufferCutIt) {
  const size_t twoPages = 2 * (TextBrowser::kPageSize + TextBrowser::kPageBookkeeping);
  const struct {
    const char* path;
    size_t memory;
    std::string firstRow, notice;
  } cases[] = {
      {"/proc/self/status", kEnoughMemory, "Name:", ""},
      {"/proc/self/smaps", twoPages, "", "Cut at " + std::to_string(twoPages) + " bytes"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    make(c.memory);
    ASSERT_EQ(browser_->open(c.path), 0);
    term_.then([&] {
      EXPECT_EQ(shownRows()[0].substr(0, c.firstRow.size()), c.firstRow);
      EXPECT_FALSE(shownRows()[0].empty());
      EXPECT_EQ(status_.notice, c.notice);
    });
    run();
  }
}

TEST_F(Browser, OpenReportsTheErrorNumberAndKeepsTheFileShown) {
  show("kept\n");
  EXPECT_EQ(browser_->open(dir_ / "missing"), ENOENT);
  expect({"kept"}, 1, 1);
  run();
}

}  // namespace
}  // namespace toolkit
