/*
 * Builds menus with known entries on a headless 40 by 12 terminal, runs scripted keys and clicks
 * through Menu::process and checks what it reports, draws and tells its hooks. A script has to end
 * in a choice, a command or a quit, because process returns only then. It leaves the menu on the
 * screen as it was, so a later call goes on from the same highlight and open sub-menu until erase
 * takes the menu away. Callbacks queued with then look at the screen between two keys.
 */
#include "toolkit/menu.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "terminal/console.h"
#include "terminal/headless_backend.h"

namespace toolkit {
namespace {

// Colours with a distinct value for every role a menu uses, so a cell in the
// wrong role shows.
screen::ColourSet TestColours() {
  // Each pair holds the attribute for a colour screen and then the one for monochrome. Only the
  // colour halves all differ; in monochrome text, frame and separator share 0x07.
  screen::ColourSet set;
  set[screen::Role::Text] = {0x70, 0x07};
  set[screen::Role::Frame] = {0x71, 0x07};
  set[screen::Role::Title] = {0x7F, 0x70};
  set[screen::Role::Shadow] = {0x08, 0x0F};
  set[screen::Role::Highlight] = {0x0F, 0x70};
  set[screen::Role::SelectLetter] = {0x74, 0x0F};
  set[screen::Role::HighlightLetter] = {0x0E, 0x78};
  set[screen::Role::Separator] = {0x72, 0x07};
  return set;
}

// The bar has neither frame nor shadow nor title, while the lists have a single frame and a
// shadow.
MenuLook BarLook() {
  return {TestColours(), std::nullopt, false, ""};
}
MenuLook ListLook(std::string title = "") {
  return {TestColours(), kSingleFrame, true, std::move(title)};
}

// The text of rows y1..y2 between columns x1 and x2, one line per row.
std::string Picture(const screen::Screen& s, int x1, int y1, int x2, int y2) {
  std::string text;
  for (int y = y1; y <= y2; ++y) text += s.rowText(y, x1, x2) + "\n";
  return text;
}

// A bar of two entries on row 1 of a 40 x 12 screen, each with a sub-menu:
// "File" with three entries and a separator, "edit" with two.
void AddTestEntries(Menu& menu) {
  // An entry has its text, its place, the number of its select letter, the key it reports and its
  // help text. The place is a column on the bar and a row in a list. Letters count from 1, blanks
  // included, so 6 in "Save as" is the second a.
  MenuPane& bar = menu.top();
  bar.addItem({"File", 2, 1, 100, "file help"});
  // The call names no entry: the sub-menu goes to the one added last, so it must come right after
  // "File" and before "edit". The rectangle is the interior, and the frame lies one cell outside
  // it.
  MenuList& file = bar.addSubMenu({3, 3, 12, 6}, ListLook());
  file.addItem({"Open", 1, 1, 1, "open help"});
  file.addItem({"Save as", 2, 6, 2, "save help"});
  file.addSeparator(3);
  file.addItem({"Quit", 4, 1, 3, "quit help"});
  bar.addItem({"edit", 8, 1, 200, "edit help"});
  MenuList& edit = bar.addSubMenu({9, 3, 16, 4}, ListLook());
  edit.addItem({"Cut", 1, 2, 4, "cut help"});
  edit.addItem({"Paste", 2, 1, 5, "paste help"});
}

// Gives each test a bar with the test entries on a screen full of dots, so cells that the menu
// covers, shades or fails to restore can be told apart. The menu is declared after the terminal
// and its scope, so it is destroyed while they still exist.
class BarMenuTest : public ::testing::Test {
 protected:
  BarMenuTest() : menu(std::make_unique<MenuBar>(1, 1, 40, BarLook())) {
    AddTestEntries(menu);
    menu.setCurrentItemHook(
        [this](const MenuItem* item) { shown.push_back(item ? item->helpText : "<none>"); });
    console().screen().fill(console().screen().bounds(), U'.', 0x07);
  }

  terminal::Console& console() { return terminal::TheConsole(); }
  const screen::Screen& screen() { return console().screen(); }
  // Queues the keys behind whatever the script still holds, then processes until the menu reports.
  // The menu keeps its state between calls.
  MenuReport run(std::initializer_list<terminal::Key> keys) {
    term.keys(keys);
    return menu.process(console());
  }

  // What a fresh menu of the test entries reports after each case's keys.
  struct ReportCase {
    const char* what;
    std::vector<terminal::Key> keys;
    MenuReport::Kind kind;
    // The chosen entry's key; the cases expect 0 when the menu was quit.
    uint16_t key;
  };
  void expectReports(const std::vector<ReportCase>& cases) {
    for (const ReportCase& c : cases) {
      // A menu of its own for each case, so no highlight or open sub-menu carries over from the
      // case before.
      Menu m(std::make_unique<MenuBar>(1, 1, 40, BarLook()));
      AddTestEntries(m);
      for (terminal::Key k : c.keys) term.keys({k});
      const MenuReport r = m.process(console());
      EXPECT_EQ(r.kind, c.kind) << c.what;
      EXPECT_EQ(r.key, c.key) << c.what;
      // A key left unread would be taken by the next case and upset its result.
      EXPECT_TRUE(term.scriptDone()) << c.what;
      // process leaves the menu drawn, so it is taken off before the next case draws its own.
      m.erase();
    }
  }

  terminal::HeadlessBackend term{40, 12};
  terminal::ConsoleScope scope{term};
  Menu menu;
  std::vector<std::string> shown;  // what the current-item hook got, in order
};

TEST_F(BarMenuTest, DrawsTheBarAndAPulledDownSubMenuWithFrameSeparatorAndShadow) {
  // Down on the bar opens the sub-menu of "File". The callback comes before the keys that run adds
  // below, so it sees the sub-menu still open.
  term.keys({terminal::kbDown});
  term.then([&] {
    EXPECT_EQ(Picture(screen(), 1, 1, 18, 8),
              " File  edit       \n"
              ".┌──────────┐.....\n"
              ".│ Open     │.....\n"
              ".│ Save as  │.....\n"
              ".├──────────┤.....\n"
              ".│ Quit     │.....\n"
              ".└──────────┘.....\n"
              "..................\n");
    // The bar entry and the first entry of the open sub-menu are highlighted.
    EXPECT_EQ(screen().at(2, 1).attr, 0x0E);  // "F", highlighted entry's letter
    EXPECT_EQ(screen().at(3, 1).attr, 0x0F);
    EXPECT_EQ(screen().at(8, 1).attr, 0x74);  // "e" of "edit", a select letter
    EXPECT_EQ(screen().at(9, 1).attr, 0x70);
    EXPECT_EQ(screen().at(20, 1).attr, 0x70);  // the rest of the bar
    EXPECT_EQ(screen().at(3, 3).attr, 0x0F);   // highlight covers the interior row
    EXPECT_EQ(screen().at(12, 3).attr, 0x0F);
    EXPECT_EQ(screen().at(4, 3).attr, 0x0E);
    // The S stands at column 4, so the sixth letter is at 4 + 5 = 9.
    EXPECT_EQ(screen().at(9, 4).attr, 0x74);  // "a" of "Save as", letter 6
    EXPECT_EQ(screen().at(4, 4).attr, 0x70);
    EXPECT_EQ(screen().at(2, 2).attr, 0x71);  // frame
    EXPECT_EQ(screen().at(2, 5).attr, 0x72);  // separator, over the frame's side
    EXPECT_EQ(screen().at(13, 5).attr, 0x72);
    // Shadow: two columns right of the frame from its second row, one row
    // below it from its third column; the characters under it stay.
    EXPECT_EQ(screen().at(14, 2).attr, 0x07);
    EXPECT_EQ(screen().at(14, 3).attr, 0x08);
    EXPECT_EQ(screen().at(15, 8).attr, 0x08);
    EXPECT_EQ(screen().at(3, 8).attr, 0x07);
    EXPECT_EQ(screen().at(4, 8).attr, 0x08);
    EXPECT_EQ(screen().at(4, 8).ch, U'.');
  });
  // The first Esc closes the sub-menu and the second quits; without both, process would not
  // return.
  run({terminal::kbEsc, terminal::kbEsc});
}

TEST_F(BarMenuTest, KeysMoveOpenChooseAndCancel) {
  // The first Down only opens the sub-menu, with its first entry highlighted. Three Downs
  // therefore go to Open, Save as and, past the separator on row 3, Quit, which reports 3. With a
  // sub-menu open, Left and Right open the neighbour's at its first entry: Left from "File" wraps
  // round to "edit", and Enter there chooses Cut, key 4. Letters match in either case.
  const std::vector<ReportCase> cases = {
      {"Enter on a bar entry opens it, Enter chooses",
       {terminal::kbEnter, terminal::kbEnter},
       MenuReport::Kind::Select,
       1},
      {"Down moves past the separator",
       {terminal::kbDown, terminal::kbDown, terminal::kbDown, terminal::kbEnter},
       MenuReport::Kind::Select,
       3},
      {"Up wraps to the last entry",
       {terminal::kbDown, terminal::kbUp, terminal::kbEnter},
       MenuReport::Kind::Select,
       3},
      {"Right follows the bar",
       {terminal::kbDown, terminal::kbRight, terminal::kbDown, terminal::kbEnter},
       MenuReport::Kind::Select,
       5},
      {"Left wraps round the bar",
       {terminal::kbDown, terminal::kbLeft, terminal::kbEnter},
       MenuReport::Kind::Select,
       4},
      {"End and Home",
       {terminal::kbDown, terminal::kbEnd, terminal::kbHome, terminal::kbEnter},
       MenuReport::Kind::Select,
       1},
      {"letters open and choose",
       {terminal::Typed('E'), terminal::Typed('p')},
       MenuReport::Kind::Select,
       5},
      {"a letter at its own position",
       {terminal::Typed('f'), terminal::Typed('A')},
       MenuReport::Kind::Select,
       2},
      {"a letter of no entry does nothing",
       {terminal::kbDown, terminal::Typed('z'), terminal::kbEnter},
       MenuReport::Kind::Select,
       1},
      {"Esc closes the sub-menu, Esc on the bar quits",
       {terminal::kbDown, terminal::kbEsc, terminal::kbEsc},
       MenuReport::Kind::Quit,
       0},
  };
  expectReports(cases);
}

// "File" stands at columns 2 to 5 of the bar, its sub-menu's entries on
// rows 3 (Open), 4 (Save as) and 6 (Quit) inside a frame from (2, 2) to
// (13, 7); "edit" at columns 8 to 11, Paste on row 4.
TEST_F(BarMenuTest, ClicksOpenChooseAndClose) {
  // Where a click should change nothing, the keys after it prove it. After clicks on the separator
  // and the frame, Down still goes from Open to Save as, key 2. After a right click and a second
  // click on Save as, Enter still chooses Open, key 1. The wheel acts wherever the pointer is: the
  // second turn comes from (30, 10), outside the sub-menu, and still moves the highlight on to
  // Quit.
  const std::vector<ReportCase> cases = {
      {"a click on a bar entry opens it, one on an entry chooses it",
       {terminal::Click(3, 1), terminal::Click(5, 4)},
       MenuReport::Kind::Select,
       2},
      {"a click on another bar entry opens that one",
       {terminal::Click(3, 1), terminal::Click(11, 1), terminal::Click(10, 4)},
       MenuReport::Kind::Select,
       5},
      {"a click on a separator or the frame keeps the sub-menu",
       {terminal::Click(3, 1), terminal::Click(5, 5), terminal::Click(2, 3), terminal::kbDown,
        terminal::kbEnter},
       MenuReport::Kind::Select,
       2},
      {"a click outside the sub-menu closes it",
       {terminal::Click(3, 1), terminal::Click(30, 10), terminal::kbEsc},
       MenuReport::Kind::Quit,
       0},
      {"a click on the bar beside its entries closes it",
       {terminal::Click(3, 1), terminal::Click(30, 1), terminal::kbEsc},
       MenuReport::Kind::Quit,
       0},
      {"a click outside with nothing open does nothing",
       {terminal::Click(30, 10), terminal::kbEnter, terminal::kbEnter},
       MenuReport::Kind::Select,
       1},
      {"other buttons and a second click choose nothing",
       {terminal::Click(3, 1), terminal::Click(5, 4, terminal::MouseEvent::Button::Right),
        terminal::SecondClick(5, 4), terminal::kbEnter},
       MenuReport::Kind::Select,
       1},
      {"the wheel moves the open sub-menu's highlight as Down does, past the separator",
       {terminal::Click(3, 1), terminal::WheelDown(5, 4), terminal::WheelDown(30, 10),
        terminal::kbEnter},
       MenuReport::Kind::Select,
       3},
      {"the wheel up wraps as Up does",
       {terminal::kbDown, terminal::WheelUp(5, 3), terminal::kbEnter},
       MenuReport::Kind::Select,
       3},
      {"the wheel on the bar with nothing open moves nothing",
       {terminal::WheelDown(3, 1), terminal::kbEnter, terminal::kbEnter},
       MenuReport::Kind::Select,
       1},
  };
  expectReports(cases);
}

TEST_F(BarMenuTest, CurrentItemHookFollowsTheHighlightedEntry) {
  // "file help" comes when the menu is first shown, before any key counts. Right goes straight
  // from Save as to Cut without reporting the bar entry between them; Esc then closes the sub-menu
  // and reports "edit". The last Esc quits and reports nothing.
  run({terminal::kbDown, terminal::kbDown, terminal::kbRight, terminal::kbEsc, terminal::kbLeft,
       terminal::kbEsc});
  EXPECT_EQ(shown, (std::vector<std::string>{"file help", "open help", "save help", "cut help",
                                             "edit help", "file help"}));
}

TEST_F(BarMenuTest, HelpHookGetsTheHighlightedEntrysKey) {
  std::vector<std::pair<terminal::ComponentKind, uint16_t>> asked;
  menu.keyMap().setHelpHook(
      [&](terminal::ComponentKind kind, uint16_t index) { asked.emplace_back(kind, index); });
  // F1 does not end process. The first is pressed on "File", key 100, the second on Save as, key
  // 2. Esc then closes the sub-menu, and Right moves to "edit", key 200, before the third.
  run({terminal::kbF1, terminal::kbDown, terminal::kbDown, terminal::kbF1, terminal::kbEsc,
       terminal::kbRight, terminal::kbF1, terminal::kbEsc});
  EXPECT_EQ(asked, (std::vector<std::pair<terminal::ComponentKind, uint16_t>>{
                       {terminal::ComponentKind::Menu, 100},
                       {terminal::ComponentKind::Menu, 2},
                       {terminal::ComponentKind::Menu, 200}}));
}

TEST_F(BarMenuTest, AddedKeysQuitFromASubMenuOrReportTheirCommand) {
  // Esc in a sub-menu would only close it, while a key bound to Quit ends process from there at
  // once.
  menu.keyMap().bind(terminal::kbAltX, terminal::Command::Quit);
  menu.keyMap().bind(terminal::kbF9, terminal::UserCommand(7));
  EXPECT_EQ(run({terminal::kbDown, terminal::kbDown, terminal::kbAltX}).kind,
            MenuReport::Kind::Quit);
  // The same menu is processed again after the quit. A user command comes back in the report and
  // leaves the choice of what to do to the caller.
  const MenuReport r = run({terminal::kbF9});
  EXPECT_EQ(r.kind, MenuReport::Kind::Command);
  EXPECT_EQ(r.command, terminal::UserCommand(7));
}

TEST_F(BarMenuTest, EraseRestoresTheScreenAndDrawReopensTheSameSubMenu) {
  // A copy, taken before the menu is first drawn; screen() itself returns a reference to the live
  // screen.
  const screen::Screen before = screen();
  EXPECT_EQ(run({terminal::kbRight, terminal::kbDown, terminal::kbDown, terminal::kbEnter}).key, 5);
  // The sub-menu of "edit" is still open with Paste highlighted, as the choice did not close it.
  std::string open = Picture(screen(), 1, 1, 40, 12);
  menu.erase();
  EXPECT_FALSE(menu.isOnScreen());
  EXPECT_EQ(screen().cells(), before.cells());
  // Cleared so that only the calls made by draw are counted: one, for the innermost highlighted
  // entry.
  shown.clear();
  menu.draw(console());
  EXPECT_EQ(Picture(screen(), 1, 1, 40, 12), open);
  EXPECT_EQ(shown, std::vector<std::string>{"paste help"});
  // Enter alone chooses Paste, so the highlight came back as well as the picture.
  EXPECT_EQ(run({terminal::kbEnter}).key, 5);
}

TEST_F(BarMenuTest, EntriesOutsideTheMenuOrOnAUsedRowAreErrors) {
  std::vector<std::string> messages;
  // One hook on the menu hears the errors of the bar and of its sub-menus alike.
  menu.setErrorHook([&](std::string_view m) { messages.emplace_back(m); });
  EXPECT_EQ(menu.errorStatus(), kMenuOk);
  MenuList& file = *menu.top().subMenu(0);
  EXPECT_FALSE(file.addItem({"Row five", 5, 1, 9, ""}));     // the interior has four rows
  EXPECT_FALSE(file.addItem({"On the rule", 3, 1, 9, ""}));  // the separator's row
  EXPECT_FALSE(file.addSeparator(1));                        // an entry's row
  // The bar is 40 columns wide, and 13 characters from column 30 would end at 42.
  EXPECT_FALSE(menu.top().addItem({"Too far right", 30, 1, 9, ""}));
  EXPECT_EQ(menu.errorStatus(), kMenuBadPosition);
  EXPECT_EQ(messages.size(), 4u);
  // The separator is not counted as an entry, and the refused ones left nothing behind.
  EXPECT_EQ(file.itemCount(), 3u);
}

TEST(MenuMonochrome, HighlightAndSelectLettersStandOut) {
  terminal::HeadlessBackend term(40, 12, true);
  terminal::ConsoleScope scope(term);
  Menu menu(std::make_unique<MenuBar>(1, 1, 40, BarLook()));
  menu.top().addItem({"One", 2, 1, 1, ""});
  menu.top().addItem({"Two", 8, 2, 2, ""});
  // No key is needed: the first entry is highlighted as soon as the menu is drawn.
  menu.draw(terminal::TheConsole());
  const screen::Screen& s = terminal::TheConsole().screen();
  EXPECT_EQ(s.at(2, 1).attr, 0x78);  // highlighted entry's letter
  EXPECT_EQ(s.at(3, 1).attr, 0x70);  // highlighted entry
  EXPECT_EQ(s.at(8, 1).attr, 0x07);  // an entry
  // The select letter is the second one, so it stands at 8 + 1; the T before it has the plain
  // colour.
  EXPECT_EQ(s.at(9, 1).attr, 0x0F);  // its select letter
}

// A vertical menu of its own, whose entries open sub-menus to the side.
TEST(VerticalMenu, SubMenusOpenToTheRightAndCloseWithLeftOrEsc) {
  terminal::HeadlessBackend term(40, 12);
  terminal::ConsoleScope scope(term);
  auto top = std::make_unique<MenuList>(screen::Rect{3, 2, 14, 6}, ListLook("Main"),
                                        std::make_shared<MenuErrors>(), screen::kFromTopLeft);
  // Taken before the move, since top is empty afterwards. The menu then owns the list, which stays
  // where it is, so the reference remains good as long as the menu lives.
  MenuList& list = *top;
  Menu menu(std::move(top));
  list.addItem({"New", 1, 1, 10, ""});
  // A colour pair given here takes the place of the look's separator colour for this one line.
  list.addSeparator(2, screen::ColourPair{0x7E, 0x07});
  list.addItem({"Help On..", 3, 1, 11, ""});
  // With its frame the sub-menu covers columns 16 to 25, just right of the main frame's last
  // column, 15.
  MenuList& help = list.addSubMenu({17, 4, 24, 5}, ListLook());
  help.addItem({"First", 1, 1, 30, ""});
  help.addItem({"Second", 2, 1, 31, ""});
  list.addItem({"Exit", 5, 2, 12, ""});
  const screen::Screen& s = terminal::TheConsole().screen();
  term.then([&] {
    EXPECT_EQ(Picture(s, 2, 1, 15, 7),
              "┌────Main────┐\n"
              "│ New        │\n"
              "├────────────┤\n"
              "│ Help On..  │\n"
              "│            │\n"
              "│ Exit       │\n"
              "└────────────┘\n");
    EXPECT_EQ(s.at(2, 3).attr, 0x7E);  // the separator's own colour
  });
  // Down passes the separator to "Help On..", Right opens its sub-menu at First, and Down goes on
  // to Second.
  term.keys({terminal::kbDown, terminal::kbRight, terminal::kbDown});
  term.then([&] {
    EXPECT_EQ(Picture(s, 16, 3, 25, 6),
              "┌────────┐\n"
              "│ First  │\n"
              "│ Second │\n"
              "└────────┘\n");
    EXPECT_EQ(s.at(3, 4).attr, 0x0F);  // the entry whose sub-menu is open stays highlighted
  });
  term.keys({terminal::kbLeft});
  // Left closed the sub-menu, so the row where its top edge stood is blank again.
  term.then([&] { EXPECT_EQ(s.rowText(3, 16, 25), "          "); });
  // Enter opens the sub-menu again and Esc closes it, which leaves the highlight on "Help On..".
  // The x is the second letter of "Exit" and chooses it, key 12.
  term.keys({terminal::kbEnter, terminal::kbEsc, terminal::kbDown, terminal::Typed('x')});
  EXPECT_EQ(menu.process(terminal::TheConsole()).key, 12);
  // A click on "Help On.." opens its sub-menu beside it, one there chooses.
  term.keys({terminal::Click(9, 4), terminal::Click(20, 5)});
  EXPECT_EQ(menu.process(terminal::TheConsole()).key, 31);
  // The choice left the sub-menu open, so the first Esc closes it and the second quits.
  term.keys({terminal::kbEsc, terminal::kbEsc});
  EXPECT_EQ(menu.process(terminal::TheConsole()).kind, MenuReport::Kind::Quit);
}

}  // namespace
}  // namespace toolkit
