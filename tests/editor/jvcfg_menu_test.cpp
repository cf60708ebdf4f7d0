/*
 * Plays scripted keys and clicks through the configuration program's menu and checks the screen,
 * the loaded tool configurations and the bytes of the defaults file. In the fixture tests keys and
 * check steps are first queued on a headless terminal, and they take effect only when run() plays
 * them in the order queued. A step therefore sees the screen as the keys before it left it, and
 * whatever it captures by reference must live until run() returns. The last two tests play no
 * script: one walks the built menu entry by entry, the other calls the path helper directly.
 */
#include <unistd.h>

#include <map>
#include <set>
#include <string>
#include <vector>

#include "editor/config_menu.h"
#include "editor/entry_common.h"
#include "editor/menu_actions.h"
#include "help/help_topics.h"
#include "tests/editor/jvcfg_fixture.h"

namespace editor_test {
namespace {

using terminal::kbDown;
using terminal::kbEnter;
using terminal::kbEsc;

TEST_F(JvcfgTest, FirstStartShowsWelcomeThenMenuAndMakesDefaultsFileOfTheStartDirectory) {
  // This step stands before any key, so it sees the menu as it first appears. The welcome box is
  // gone by then; its picture comes from the copy that the fixture's terminal keeps at each delay.
  // A failed ASSERT leaves only this step, and the keys queued after it still play.
  then([&] {
    ASSERT_EQ(term_.delayed.size(), 1u);
    EXPECT_EQ(term_.elapsedMs(), 950);
    const screen::Screen& welcome = term_.delayed[0];
    EXPECT_NE(welcome.rowText(11).find(" J*E*V*O  CONFIGURATION"), std::string::npos);
    EXPECT_NE(welcome.rowText(9).find("═ WELCOME ═"), std::string::npos);
    EXPECT_EQ(welcome.rowText(5, 1, 3), "▒▒▒");
    // The menu, and no message over it.
    EXPECT_EQ(row(4, 10, 22), "New JV Config");
    EXPECT_EQ(row(1, 1, 23), "JEVO Configuration Menu");
    EXPECT_FALSE(screen().cursor().visible);
  });
  quit();
  EXPECT_EQ(run(), 0);

  // The start directory is stored as a length byte at offset 22 with its characters from 23 on.
  // For a directory of 9 characters, final slash included, byte 22 is 9 and the text fills 23 to
  // 31.
  const Bytes bytes = ReadFile("JVCFG.dta");
  ASSERT_EQ(bytes.size(), 1004u);
  const std::string dir = programDir();
  EXPECT_EQ(bytes[22], dir.size());
  EXPECT_EQ(std::string(bytes.begin() + 23, bytes.begin() + 23 + long(dir.size())), dir);
  // Everything outside that string must be zero: with 9 characters, offsets 0 to 21 and 32 to
  // 1003. The length byte itself is left out here, as it was checked above.
  for (size_t i = 0; i < bytes.size(); ++i) {
    if (i < 22 || i >= 23 + dir.size()) {
      ASSERT_EQ(bytes[i], 0) << "offset " << i;
    }
  }
}

// "Exit Config" ends the run with a single key, so no Esc keys are queued. The checks come after
// run() and read the screen that the program leaves behind: each of the 80 x 25 cells blank with
// attribute 0x07, and the cursor back at column 1, row 1.
TEST_F(JvcfgTest, EndLeavesAnEmptyGreyOnBlackScreenWithTheCursorOn) {
  key(kExit);
  EXPECT_EQ(run(), 0);
  for (int y = 1; y <= 25; ++y) {
    ASSERT_EQ(row(y), std::string(80, ' ')) << "row " << y;
    for (int x = 1; x <= 80; ++x) ASSERT_EQ(attrAt(x, y), 0x07);
  }
  EXPECT_TRUE(screen().cursor().visible);
  EXPECT_EQ((std::pair{screen().cursor().x, screen().cursor().y}), (std::pair{1, 1}));
}

TEST_F(JvcfgTest, LoadsTheSixDefaultsThatExistButNotPkLite) {
  config::DefaultsRecord defaults;
  std::vector<config::ToolConfig> files(config::kToolKindCount);
  // Each kind gets its own description, so a file loaded into the wrong kind's place would show.
  // The files share the name K and differ only by extension.
  for (config::ToolKind kind : config::kAllToolKinds) {
    const std::string path = programDir() + "K" + std::string(config::Extension(kind));
    files[kind].setDescription("kind " + std::to_string(kind));
    // The viewer's path goes into the defaults below although its file is never written. This is
    // the case of a default that names a missing file.
    if (kind != config::tkViewer)
      WriteFile(path, Bytes(files[kind].bytes().begin(), files[kind].bytes().end()));
    defaults.setDefaultPath(kind, path);
  }
  WriteFile("JVCFG.dta", Bytes(defaults.bytes().begin(), defaults.bytes().end()));
  // A marker in memory: the PKLite file does exist on disk, so only the survival of this text
  // proves that the start did not load it.
  config::LoadedConfigs()[config::tkPkLite].setOptions("left from before");

  quit();
  EXPECT_EQ(run(), 0);
  for (config::ToolKind kind : {config::tkArchive, config::tkUnarchive, config::tkExeMaker,
                                config::tkScan, config::tkClean})
    EXPECT_EQ(config::LoadedConfigs()[kind], files[kind]) << "kind " << int(kind);
  // The missing viewer file leaves an empty configuration, not the "kind" description prepared
  // above.
  EXPECT_EQ(config::LoadedConfigs()[config::tkViewer], config::ToolConfig());
  EXPECT_EQ(config::LoadedConfigs()[config::tkPkLite].options(), "left from before");
  // Starting and leaving must not rewrite a defaults file that was already there.
  EXPECT_EQ(ReadFile("JVCFG.dta"), Bytes(defaults.bytes().begin(), defaults.bytes().end()));
}

// On a monochrome display the three dark separators differ from the others.
class JvcfgMonochromeTest : public JvcfgTest {
 protected:
  // The base class has already set up a console on term_; the second scope puts one on mono_ in
  // its place. mono_ has to be declared before monoScope_, which refers to it. The fixture's
  // keys() and then() still write to term_, so a test of this class must script mono_ directly.
  JvcfgMonochromeTest() : mono_(80, 25, true), monoScope_(mono_) {}
  terminal::HeadlessBackend mono_;
  terminal::ConsoleScope monoScope_;
};

TEST_F(JvcfgMonochromeTest, MenuFrameTitleItemsAndSeparatorsStandAtTheirRows) {
  mono_.then([&] {
    // The frame covers columns 8 to 40, which leaves 31 columns inside, 9 to 39. Rows 3 and 23 are
    // its borders, with 19 menu rows between them.
    EXPECT_EQ(row(3, 8, 40), "┌──────JEVO Config Program──────┐");
    EXPECT_EQ(
        row(23, 8, 40), "└" + [] {
          std::string s;
          for (int i = 0; i < 31; ++i) s += "─";
          return s;
        }() + "┘");
    std::string line;
    for (int i = 0; i < 31; ++i) line += "─";
    for (int separator : {4, 8, 14, 16, 18}) {
      // Menu rows count from 1 below the frame's top on row 3, so separator 4 stands on screen row
      // 7 and separator 18 on row 21.
      const int y = 3 + separator;
      EXPECT_EQ(row(y, 8, 40), "├" + line + "┤") << "row " << separator;
      // The dark separators show in reverse, 0x70, and those at 14 and 16 in the normal 0x07.
      const bool dark = separator == 4 || separator == 8 || separator == 18;
      EXPECT_EQ(attrAt(20, y), dark ? 0x70 : 0x07) << "row " << separator;
    }
    EXPECT_EQ(row(4, 9, 39), " New JV Config                 ");
    EXPECT_EQ(row(22, 9, 22), " Exit Config  ");
  });
  mono_.keys({kbEsc});
  EXPECT_EQ(run(), 0);
}

TEST_F(JvcfgTest, HelpLineFollowsTheHighlightThroughEveryEntry) {
  struct Entry {
    int row;
    std::string text, help;
  };
  // The gaps in the row numbers (4, 8, 14, 16, 18) are the separators, which the highlight has to
  // skip: one Down leads from row 3 to row 5.
  const std::vector<Entry> entries = {
      {1, "New JV Config", "Add New JV Configuration"},
      {2, "Edit JV Config", "Edit Previously created Configuration"},
      {3, "Set Default JV Config", "Select a Default JV Configuration for JEVO"},
      {5, "New UnJV Config", "Create new UnJV Configuration"},
      {6, "Edit UnJV Config", "Edit previously created UnJV Configuration"},
      {7, "Set Default UnJV Config", "Select Default UnJv Configuration for JEVO"},
      {9, "Archive File Viewer Settings", "Archive List View Configuration"},
      {10, "Exe Archive Setup", "Self-Extracting File Configuration/EXE"},
      {11, "Scan Setup", "Scan Configuration"},
      {12, "Clean Setup", "Clean Configuration"},
      {13, "PKlite Configuration", "Setup Menus for PKLite"},
      {15, "Help On..", "Help on......."},
      {17, "JEVO Program Settings", "Other Configurations"},
      {19, "Exit Config", "Exit Configuration"},
  };
  for (const Entry& e : entries) {
    // The check is queued before its Down key, so the first one sees the entry highlighted at the
    // start. The step refers to the element of `entries`, which outlives the run.
    then([&] {
      const int y = 3 + e.row;
      EXPECT_EQ(row(y, 10, 9 + int(e.text.size())), e.text);
      // Column 9 is the blank in front of the text, so the highlight covers more than the letters.
      EXPECT_EQ(attrAt(9, y), 0x0F) << e.text;  // highlighted
      // Padded to the full width, so that the rest of a longer help text from the entry before
      // would be noticed.
      std::string help = e.help;
      help.resize(80, ' ');
      EXPECT_EQ(row(25), help);
      for (int x = 1; x <= 80; ++x) ASSERT_EQ(attrAt(x, 25), 0x7F) << e.text;
    });
    keys({kbDown});
  }
  quit();
  run();
}

TEST_F(JvcfgTest, SubMenusOpenAtTheirInteriorsAndEscClosesOnlyThem) {
  struct SubMenu {
    char32_t letter;
    int x1, y1, x2, y2;
    std::string first, help;
  };
  // The coordinates are those of the interior; the frame lies one cell outside. The viewer's 41,
  // 12, 56, 14 puts the corners at column 40, row 11 and column 57, row 15, and the first entry's
  // text starts at column 42.
  const std::vector<SubMenu> subMenus = {
      {kViewer, 41, 12, 56, 14, "New Config", "Create new Config for JEVO Archive viewer"},
      {kExe, 41, 13, 55, 15, "New Config", "Create New Configuration"},
      {kScan, 41, 14, 56, 16, "New Config", "New Configuration"},
      {kClean, 41, 15, 56, 17, "New Config", "New Configuration"},
      {kPkLite, 41, 16, 52, 17, "New Setup", "New configuration for pklite"},
      {kHelpOn, 44, 9, 54, 21, "JEVO", "Help on JEVO"},
  };
  for (const SubMenu& s : subMenus) {
    key(s.letter);
    then([&] {
      EXPECT_EQ(row(s.y1 - 1, s.x1 - 1, s.x1 - 1), "┌");
      EXPECT_EQ(row(s.y2 + 1, s.x2 + 1, s.x2 + 1), "┘");
      EXPECT_EQ(row(s.y1, s.x1 + 1, s.x1 + int(s.first.size())), s.first);
      EXPECT_EQ(row(25, 1, int(s.help.size())), s.help);
    });
    keys({kbEsc});
    // The background pattern is back where the sub-menu's first entry stood. That the main menu is
    // still open shows when the next letter opens the next sub-menu.
    then([&] { EXPECT_EQ(row(s.y1, s.x1 + 1, s.x1 + 1), "▒"); });
  }
  quit();
  EXPECT_EQ(run(), 0);
}

// "Help On.." on row 18 opens its sub-menu beside the menu, whose first
// entry "JEVO" stands on row 9; "Exit Config" is on row 22.
TEST_F(JvcfgTest, ClicksChooseInTheMenuAndItsSubMenus) {
  keys({terminal::Click(12, 18), terminal::Click(46, 9)});
  then([&] { EXPECT_TRUE(shows("Help On JEVO Program")); });
  keys({terminal::Click(30, 24)});  // a click is a key to the help screen
  then([&] {
    EXPECT_FALSE(shows("Help On JEVO Program"));
    EXPECT_EQ(row(9, 45, 48), "JEVO");
  });
  keys({terminal::Click(70, 24)});  // outside: the sub-menu closes
  then([&] { EXPECT_EQ(row(9, 45, 45), "▒"); });
  // "Exit Config" ends the run by itself, so no quit() follows.
  keys({terminal::Click(12, 22)});
  EXPECT_EQ(run(), 0);
}

TEST_F(JvcfgTest, HelpOnEntriesShowTheirTopics) {
  struct Case {
    char32_t letter;
    std::string title;
  };
  const std::vector<Case> cases = {
      {U'J', "Help On JEVO Program"}, {U'I', "Help On PKZIP"},         {U'X', "Help On PKXARC"},
      {U'K', "Help On PKPAK"},        {U'C', "Help On CLEAN Program"}, {U't', "Help On PKLITE"},
  };
  key(kHelpOn);
  // The sub-menu is opened once, before the loop. Each further letter works only because Enter
  // closes the help screen and leaves the sub-menu open.
  for (const Case& c : cases) {
    key(c.letter);
    then([&] { EXPECT_TRUE(shows(c.title)) << c.title; });
    keys({kbEnter});
    // Back in the menu, the sub-menu still open.
    then([&] { EXPECT_EQ(row(9, 45, 48), "JEVO"); });
  }
  // The sub-menu is still open here: the first Esc closes it and the second leaves the menu.
  quit();
  EXPECT_EQ(run(), 0);
}

// The menu and what its entries do meet in each entry's key: every entry
// without a sub-menu but "Exit Config", which ends the menu, has an action,
// each key is one entry's, and the keys of the "Help On.." entries find the
// screens about the programs they name.
TEST(ConfigMenuKeys, EveryEntryHasAnActionAndHelpOnEntriesTheirScreens) {
  const std::map<std::string, std::string> helpTitles = {
      {"JEVO", "JEVO Program"}, {"PKZIP", "PKZIP"},
      {"PKUNZIP", "PKUNZIP"},   {"LHARC/LHA", "LHARC(1.13)/LHA(2.10)"},
      {"ARCE", "ARCE"},         {"PKARC", "PKARC"},
      {"PKXARC", "PKXARC"},     {"ZOO", "Zoo"},
      {"PKPAK", "PKPAK"},       {"PKUNPAK", "PKUNPAK"},
      {"SCAN", "SCAN Program"}, {"CLEAN", "CLEAN Program"},
      {"PkLite", "PKLITE"},
  };
  terminal::HeadlessBackend term;
  terminal::ConsoleScope scope(term);
  const std::unique_ptr<toolkit::Menu> menu = editor::BuildConfigMenu();
  ASSERT_EQ(menu->errorStatus(), toolkit::kMenuOk);
  // One set for the main menu and the sub-menus together, so a key used twice is found even across
  // different menus.
  std::set<uint16_t> keys;
  size_t helpEntries = 0;
  const toolkit::MenuPane& top = menu->top();
  for (size_t t = 0; t < top.itemCount(); ++t) {
    EXPECT_TRUE(keys.insert(top.item(t).key).second) << top.item(t).text;
    const toolkit::MenuPane* sub = top.subMenu(t);
    if (!sub) {
      EXPECT_EQ(bool(editor::FindMenuAction(top.item(t).key)), top.item(t).text != "Exit Config")
          << top.item(t).text;
      continue;
    }
    // An entry that opens a sub-menu must have no action of its own.
    EXPECT_FALSE(editor::FindMenuAction(top.item(t).key)) << top.item(t).text;
    const bool helpOn = top.item(t).text == "Help On..";
    for (size_t i = 0; i < sub->itemCount(); ++i) {
      const toolkit::MenuItem& item = sub->item(i);
      EXPECT_TRUE(keys.insert(item.key).second) << item.text;
      EXPECT_TRUE(editor::FindMenuAction(item.key)) << item.text;
      EXPECT_EQ(editor::IsHelpOnItem(item.key), helpOn) << item.text;
      if (!helpOn) continue;
      ++helpEntries;
      const help::HelpTopic* topic = help::FindHelpTopic(item.key);
      ASSERT_NE(topic, nullptr) << item.text;
      // An entry text that the table lacks makes at() throw, which fails the test as well.
      EXPECT_EQ(topic->title, helpTitles.at(item.text)) << item.text;
    }
  }
  // Catches the opposite case, a program in the table that has no entry in the menu.
  EXPECT_EQ(helpEntries, helpTitles.size());
}

TEST(WithFinalSlash, AddsOneUnlessEmptyOrEndingInSlashOrColon) {
  struct Case {
    std::string typed, stored;
  };
  // The colon case keeps "C:" as typed. Empty must stay empty, since a slash added to it would
  // name the root directory.
  const std::vector<Case> cases = {
      {"/usr/bin", "/usr/bin/"},
      {"tools", "tools/"},
      {"/usr/bin/", "/usr/bin/"},
      {"C:", "C:"},
      {"", ""},
      {"/", "/"},
  };
  for (const Case& c : cases) EXPECT_EQ(editor::WithFinalSlash(c.typed), c.stored) << c.typed;
}

}  // namespace
}  // namespace editor_test
