#include "shell/main_menu.h"

#include <map>
#include <set>
#include <string>
#include <vector>

#include "help/help_topics.h"
#include "screen/text_columns.h"
#include "shell/commands.h"
#include "shell_fixture.h"

namespace shell_test {
namespace {

using terminal::kbAltX;
using terminal::kbDown;
using terminal::kbEsc;
using terminal::kbF1;
using terminal::kbRight;
using terminal::Key;

struct Entry {
  std::string text;
  int row, letter;
  std::string help;
};
struct SubMenu {
  int barIndex;
  screen::Rect interior;
  std::vector<Entry> entries;
  std::vector<int> separators;
};

const std::vector<SubMenu> kSubMenus = {
    {0,
     {3, 3, 21, 10},
     {{"Select Files", 1, 1, "Select Files to be Archived"},
      {"Name Archive ", 2, 6, "Enter name to give to Archive file"},
      {"Change Default", 3, 1, "Change Default Settings"},
      {"Start JV", 4, 7, "Start Archiving Files"},
      {"Change Dir", 6, 8, "Change to Current Directory"},
      {"eXit      <Alt-X>", 8, 2, "Exit Jevo"}},
     {5, 7}},
    {1,
     {9, 3, 32, 8},
     {{"Select FileName", 1, 1, "Select File to UnArchive"},
      {"Files to DeArchive", 2, 10, "Select One or more Files to UnArchive/ Otherwise all"},
      {"Change Default", 3, 1, "Change Default Settings"},
      {"Start UnJevo", 4, 7, "Start Program"},
      {"View/Edit Archive List", 6, 1, "View And Edit list of archived files"}},
     {5}},
    {2,
     {17, 3, 41, 8},
     {{"Select Default JV ", 1, 16, "Select Default JV Configuration"},
      {"Select Default UnJV", 2, 16, "Select UnJV Default Configuration"},
      {"Select Archive Viewer", 3, 8, "Select default for Archive FileViewer"},
      {"Select Default for Scan ", 4, 1, "Select Default for Virus Scan Program"},
      {"Select Default Clean", 5, 16, "Select Default for Clean Virus Program"},
      {"Select EXE Default", 6, 8, "Select Default for Exe Archive program"}},
     {}},
    {3,
     {24, 3, 39, 10},
     {{"View Text File", 1, 6, "TextFile Viewer"},
      {"Make EXE", 2, 7, "Make An Exe Archive file"},
      {"Virus Scan", 3, 1, "Run Virus Scan Program"},
      {"Run Clean", 4, 5, "Run Clean Program"},
      {"Run Pklite", 5, 7, "Run Pklite Program"},
      {"Dos Command", 7, 1, "Submit Single Dos Command"},
      {"File Utilities", 8, 6, "Copy Move Delete Files"}},
     {6}},
};

std::string Padded(const std::string& text) {
  return text + std::string(80 - os::Utf8Length(text), ' ');
}

// Each sub-menu is checked while it is open: its frame one cell outside the
// interior, its separators joined to the sides, each entry's text one blank
// in with its select letter in the letter colour, and each entry's help text
// on row 25 while it is highlighted.
TEST_F(ShellTest, EachSubMenuShowsItsEntriesSeparatorsLettersAndHelpTexts) {
  for (const SubMenu& m : kSubMenus) {
    for (int i = 0; i < m.barIndex; ++i) term.keys({kbRight});
    term.keys({kbDown});
    const screen::Rect& r = m.interior;
    for (size_t e = 0; e < m.entries.size(); ++e) {
      if (e > 0) term.keys({kbDown});
      term.then([&, e] {
        const Entry& entry = m.entries[e];
        EXPECT_EQ(row(r.y1 - 1, r.x1 - 1, r.x1 - 1), "┌") << entry.text;
        EXPECT_EQ(row(r.y2 + 1, r.x2 + 1, r.x2 + 1), "┘") << entry.text;
        EXPECT_EQ(screen().at(r.x2 + 2, r.y1).attr, 0x08) << "shadow";
        std::string rule = "├";
        for (int x = r.x1; x <= r.x2; ++x) rule += "─";
        rule += "┤";
        for (int sep : m.separators)
          EXPECT_EQ(row(r.y1 + sep - 1, r.x1 - 1, r.x2 + 1), rule) << sep;
        for (size_t o = 0; o < m.entries.size(); ++o) {
          const Entry& other = m.entries[o];
          const int y = r.y1 + other.row - 1;
          const int x = r.x1 + 1;
          EXPECT_EQ(row(y, x, x + int(other.text.size()) - 1), other.text);
          const uint8_t letterAttr = o == e ? 0x0E : 0x74;
          EXPECT_EQ(screen().at(x + other.letter - 1, y).attr, letterAttr) << other.text;
          EXPECT_EQ(screen().at(r.x2, y).attr, o == e ? 0x0F : 0x70) << other.text;
        }
        EXPECT_EQ(row(25), Padded(entry.help)) << entry.text;
      });
    }
    term.keys({kbEsc});
    for (int i = 0; i < m.barIndex; ++i) term.keys({terminal::kbLeft});
  }
  term.keys({kbAltX});
  EXPECT_EQ(Start(), 0);
  EXPECT_TRUE(term.scriptDone());
}

// A click on a bar entry opens its sub-menu, one outside closes it; a click
// anywhere on an entry's row chooses it.
TEST_F(ShellTest, ClicksOpenEachSubMenuAndChooseAnEntry) {
  const int barColumns[] = {2, 8, 16, 23};
  for (const SubMenu& m : kSubMenus) {
    const screen::Rect& r = m.interior;
    term.keys({terminal::Click(barColumns[m.barIndex] + 1, 1)});
    term.then([&] {
      EXPECT_EQ(row(r.y1 - 1, r.x1 - 1, r.x1 - 1), "┌");
      EXPECT_EQ(row(25), Padded(m.entries[0].help));
    });
    term.keys({terminal::Click(50, 20)});
    term.then([&] { EXPECT_EQ(row(r.y1 - 1, r.x1 - 1, r.x1 - 1), "▒"); });
  }
  // "eXit" on the last row of the "JEvo" sub-menu, clicked at its right edge.
  term.keys({terminal::Click(3, 1), terminal::Click(21, 10)});
  EXPECT_EQ(Start(), 0);
  EXPECT_TRUE(term.scriptDone());
}

TEST_F(ShellTest, TheBarEntriesShowTheirHelpTexts) {
  for (const char* help :
       {"Archive File Menu and More", "De Archive menu", "Setup Configurations", "Other tools"}) {
    term.then([&, help] { EXPECT_EQ(row(25), Padded(help)); });
    term.keys({kbRight});
  }
  term.then([&] { EXPECT_EQ(row(25), Padded("Archive File Menu and More")); });
  term.keys({kbAltX});
  EXPECT_EQ(Start(), 0);
}

// Typing a letter chooses its entry (the toolkit's menu tests show that);
// here each entry's letter must find that entry in its own sub-menu.
TEST(MainMenuLetters, EachEntrysSelectLetterFindsItInItsSubMenu) {
  terminal::HeadlessBackend term;
  terminal::ConsoleScope scope(term);
  ASSERT_EQ(shell::BuildMainMenu(), toolkit::kMenuOk);
  toolkit::MenuPane& bar = shell::MainMenu().top();
  for (const SubMenu& m : kSubMenus) {
    const toolkit::MenuPane& sub = *bar.subMenu(size_t(m.barIndex));
    ASSERT_EQ(sub.itemCount(), m.entries.size());
    for (size_t e = 0; e < m.entries.size(); ++e) {
      const Entry& entry = m.entries[e];
      const char32_t letter = char32_t(entry.text[size_t(entry.letter - 1)]);
      EXPECT_EQ(sub.findSelectLetter(letter), e) << entry.text;
    }
  }
  // "Run Pklite" is chosen by its "l", and nothing in its sub-menu by "P" or "R".
  const toolkit::MenuPane& accessories = *bar.subMenu(3);
  EXPECT_EQ(accessories.findSelectLetter(U'L'), 4u);
  EXPECT_EQ(accessories.findSelectLetter(U'P'), std::nullopt);
  EXPECT_EQ(accessories.findSelectLetter(U'R'), std::nullopt);
  EXPECT_EQ(bar.findSelectLetter(U'a'), 3u);
  shell::ReleaseMenuAndHelpLine();
}

// The title of the help screen F1 shows on each entry; empty for an entry
// whose number has no screen of its own.
const std::map<std::string, std::string> kHelpTitles = {
    {"Select Files", "SELECT FILES to ARCHIVE"},
    {"Name Archive ", "Name of Archive file"},
    {"Change Default", "Create NEW SETUP"},
    {"Start JV", "START ARCHIVING"},
    {"Change Dir", "CHANGE DIRECTORY"},
    {"eXit      <Alt-X>", "Exit JEVO"},
    {"Select FileName", "Archive File to DeCompress"},
    {"Files to DeArchive", "FILE(s) to DeArchive"},
    {"Start UnJevo", "Run DeCompress Program"},
    {"View/Edit Archive List", "VIEW ARCHIVE File"},
    {"Select Default JV ", "PKPAK"},
    {"Select Default UnJV", "Select SETUP"},
    {"Select Archive Viewer", "Select SETUP"},
    {"Select Default for Scan ", "Select SETUP"},
    {"Select Default Clean", "Select SETUP"},
    {"Select EXE Default", "Select SETUP"},
    {"View Text File", "VIEW TEXT FILE"},
    {"Make EXE", "Make Exe Archive"},
    {"Virus Scan", "RUN SCAN Program"},
    {"Run Clean", "RUN CLEAN Program"},
    {"Run Pklite", ""},
    {"Dos Command", "Dos Command Line"},
    {"File Utilities", "FILE UTILITIES "},
};

std::string HelpTitle(uint16_t number) {
  const help::HelpTopic* topic = help::FindHelpTopic(number);
  return topic ? std::string(topic->title) : "";
}

// The menu, the dispatch and the help screens meet in each entry's
// number: every entry of a sub-menu is carried out by a command, each
// number is one entry's, and F1 finds the screen about that entry. The bar
// entries only open their sub-menus and share the menus' general screen.
TEST(MainMenuCommands, EveryEntryHasACommandAndTheHelpScreenOfItsNumber) {
  terminal::HeadlessBackend term;
  terminal::ConsoleScope scope(term);
  ASSERT_EQ(shell::BuildMainMenu(), toolkit::kMenuOk);
  const toolkit::MenuPane& bar = shell::MainMenu().top();
  std::set<uint16_t> numbers;
  size_t entries = 0;
  for (size_t b = 0; b < bar.itemCount(); ++b) {
    const toolkit::MenuItem& barItem = bar.item(b);
    EXPECT_TRUE(numbers.insert(barItem.key).second) << barItem.text;
    EXPECT_EQ(shell::FindShellCommand(barItem.key), nullptr) << barItem.text;
    EXPECT_EQ(HelpTitle(barItem.key), "MAIN MENU Help") << barItem.text;
    const toolkit::MenuPane& sub = *bar.subMenu(b);
    for (size_t i = 0; i < sub.itemCount(); ++i, ++entries) {
      const toolkit::MenuItem& item = sub.item(i);
      EXPECT_TRUE(numbers.insert(item.key).second) << item.text;
      EXPECT_NE(shell::FindShellCommand(item.key), nullptr) << item.text;
      const auto title = kHelpTitles.find(item.text);
      ASSERT_NE(title, kHelpTitles.end()) << item.text;
      EXPECT_EQ(HelpTitle(item.key), title->second) << item.text;
    }
  }
  EXPECT_EQ(entries, 24u);
  shell::ReleaseMenuAndHelpLine();
}

TEST_F(ShellTest, F1OnTheSetupBarEntryShowsTheMainMenuScreenAndAnyKeyClosesIt) {
  term.keys({kbRight, kbRight});
  screen::Screen before(80, 25);
  term.then([&] { before = screen(); });
  term.keys({kbF1});
  term.then([&] {
    EXPECT_EQ(row(1), before.rowText(1));
    EXPECT_EQ(row(2, 2, 2), "╒");
    EXPECT_NE(row(2).find("Help On MAIN MENU Help"), std::string::npos);
    EXPECT_EQ(row(3, 4, 75),
              "┌──────────────────────────────────────────────────────────────────────┐");
    EXPECT_EQ(row(4, 4, 75),
              "│            Select a Menu option or Quit with ESC/ALTX                │");
    EXPECT_EQ(row(5, 4, 75),
              "└──────────────────────────────────────────────────────────────────────┘");
    EXPECT_EQ(row(6, 6, 74),
              "------------ Check Documentation For Further Information ------------");
    EXPECT_EQ(row(7, 33, 47), "Press Any Key..");
    EXPECT_EQ(row(8, 2, 2), "╘");
    EXPECT_EQ(row(8, 79, 79), "╛");
    EXPECT_EQ(row(9, 2, 2), before.rowText(9, 2, 2));
  });
  term.keys({terminal::Typed('q')});
  term.then([&] { EXPECT_EQ(screen().cells(), before.cells()); });
  term.keys({kbAltX});
  EXPECT_EQ(Start(), 0);
}

TEST_F(ShellTest, F1OnAnEntryShowsTheScreenOfItsCommandNumber) {
  struct Case {
    std::vector<Key> keys;
    int frameTop, frameBottom;
    std::string title;
  };
  const std::vector<Case> cases = {
      {{kbDown}, 1, 21, "Help On SELECT FILES to ARCHIVE"},
      {{kbRight, kbRight, kbDown}, 1, 14, "Help On PKPAK"},
      {{kbRight, kbRight, kbDown, kbDown}, 2, 10, "Help On Select SETUP"},
      {{kbDown, terminal::kbEnd}, 2, 8, "Help On Exit JEVO"},
      // "Run Pklite" has no screen of its own: the menus' general screen.
      {{terminal::kbLeft, kbDown, kbDown, kbDown, kbDown, kbDown}, 2, 8, "Help On MAIN MENU Help"},
  };
  for (const Case& c : cases) {
    for (Key k : c.keys) term.keys({k});
    term.keys({kbF1});
    term.then([&] {
      EXPECT_EQ(row(c.frameTop, 2, 2), "╒") << c.title;
      EXPECT_NE(row(c.frameTop).find(c.title), std::string::npos) << c.title;
      EXPECT_EQ(row(c.frameBottom, 2, 2), "╘") << c.title;
    });
    term.keys({kbEsc, kbEsc});  // closes the help, then the sub-menu
    if (c.keys.front() == terminal::kbLeft) term.keys({kbRight});
    if (c.keys.front() == kbRight) term.keys({terminal::kbLeft, terminal::kbLeft});
  }
  term.keys({kbAltX});
  EXPECT_EQ(Start(), 0);
  EXPECT_TRUE(term.scriptDone());
}

}  // namespace
}  // namespace shell_test
