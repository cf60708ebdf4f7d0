/*
 * Drives the pick list, its row list and type-ahead through a headless terminal and checks what
 * they draw and report. Each test queues a script of keys, mouse events and callbacks on the
 * backend, then calls process(), which works through the script until one of its inputs ends the
 * list and yields a report of kind, index and command. Callbacks queued with then() look at the
 * screen midway, while the list is still up. The script must therefore be queued before process()
 * is called, and has to hold an input that ends it. Indexes are zero-based, though the entry texts
 * count from one.
 */
#include "toolkit/pick_list.h"

#include <gtest/gtest.h>

#include <string>
#include <variant>
#include <vector>

#include "terminal/console.h"
#include "terminal/headless_backend.h"
#include "toolkit/row_list.h"
#include "toolkit/type_ahead.h"

namespace toolkit {
namespace {

// The first attribute of a pair is the one these tests find on the screen: 0x71 on the frame, 0x0F
// on the focused entry, 0x70 on the others. Changing one here means changing the checks that spell
// it out.
ComponentLook ListLook() {
  screen::ColourSet set;
  set[screen::Role::Frame] = {0x71, 0x07};
  set[screen::Role::Title] = {0x7F, 0x70};
  set[screen::Role::ListItem] = {0x70, 0x07};
  set[screen::Role::SelectedItem] = {0x0F, 0x70};
  return {set, kDoubleFrame, false, "Pick"};
}

// Where a list stands on these small screens, whatever their size.
Placement At(const screen::Rect& interior) {
  return {interior, screen::kFromTopLeft};
}

// The text is one ahead of the index: index 0 is "Item 1", and Items(6) ends with "Item 6" at
// index 5.
std::vector<std::string> Items(int n) {
  std::vector<std::string> items;
  for (int i = 1; i <= n; ++i) items.push_back("Item " + std::to_string(i));
  return items;
}

// Six entries in a list of three rows, columns 3 to 12, entries 8 wide.
class PickListTest : public ::testing::Test {
 protected:
  const screen::Screen& screen() { return terminal::TheConsole().screen(); }
  // Each row comes out ten characters wide, blanks included, so "Item 1" is followed by four
  // blanks before its line break.
  std::string rows() {
    std::string text;
    for (int y = 2; y <= 4; ++y) text += screen().rowText(y, 3, 12) + "\n";
    return text;
  }
  // The keys go behind whatever the test has already queued, so a then() placed before this call
  // runs before these keys are read.
  PickReport run(std::initializer_list<terminal::Key> keys) {
    term.keys(keys);
    return list.process();
  }

  // The order of these members matters: the scope takes the backend and the list draws on the
  // console, so the list is built last and destroyed first.
  terminal::HeadlessBackend term{30, 10};
  terminal::ConsoleScope scope{term};
  PickList list{At({3, 2, 12, 4}), 8, ListLook(), Items(6)};
};

TEST_F(PickListTest, DrawsFramedTitledRowsWithTheFocusedEntryInItsColour) {
  // Queued ahead of Esc, so the checks see the list as first drawn, before the key that ends it.
  term.then([&] {
    EXPECT_EQ(screen().rowText(1, 2, 13), "╔═══Pick═══╗");
    EXPECT_EQ(rows(), "Item 1    \nItem 2    \nItem 3    \n");
    EXPECT_EQ(screen().rowText(5, 2, 13), "╚══════════╝");
    EXPECT_EQ(screen().at(3, 2).attr, 0x0F);
    EXPECT_EQ(screen().at(10, 2).attr, 0x0F);  // the entry width, 8 cells
    EXPECT_EQ(screen().at(11, 2).attr, 0x70);  // the rest of the row
    EXPECT_EQ(screen().at(3, 3).attr, 0x70);
    EXPECT_EQ(screen().at(2, 2).attr, 0x71);
  });
  EXPECT_EQ(run({terminal::kbEsc}).kind, PickReport::Kind::Cancel);
}

TEST_F(PickListTest, FocusIsClampedAndTheListScrollsToKeepItShown) {
  struct Case {
    const char* what;
    std::vector<terminal::Key> keys;
    // focused is the index reported on Enter, first the index of the entry on the top row.
    size_t focused, first;
  };
  // The list scrolls no further than it must. With three rows, PgDn from entry 0 goes to 3 and
  // puts it on the bottom row, so the top is 3 - 2 = 1. End goes to 5 with top 3, and three steps
  // up from there reach 2, which becomes the top.
  const std::vector<Case> cases = {
      {"Up at the top stays", {terminal::kbUp}, 0, 0},
      {"Down within the rows does not scroll", {terminal::kbDown, terminal::kbDown}, 2, 0},
      {"Down past the last row scrolls by one",
       {terminal::kbDown, terminal::kbDown, terminal::kbDown},
       3,
       1},
      {"End shows the last entry on the last row", {terminal::kbEnd}, 5, 3},
      {"Down at the end stays", {terminal::kbEnd, terminal::kbDown}, 5, 3},
      {"Up above the first row scrolls back",
       {terminal::kbEnd, terminal::kbUp, terminal::kbUp, terminal::kbUp},
       2,
       2},
      {"PgDn moves a page", {terminal::kbPgDn}, 3, 1},
      {"PgDn stops at the end", {terminal::kbPgDn, terminal::kbPgDn, terminal::kbPgDn}, 5, 3},
      {"PgUp stops at the top", {terminal::kbEnd, terminal::kbPgUp, terminal::kbPgUp}, 0, 0},
      {"Home", {terminal::kbEnd, terminal::kbHome}, 0, 0},
  };
  for (const Case& c : cases) {
    // A new list for each case starts at entry 0 unscrolled, so no case depends on the one before.
    // The fixture's own list is not run here.
    PickList l(At({3, 2, 12, 4}), 8, ListLook(), Items(6));
    for (terminal::Key k : c.keys) term.keys({k});
    term.keys({terminal::kbEnter});
    const PickReport r = l.process();
    EXPECT_EQ(r.kind, PickReport::Kind::Select) << c.what;
    EXPECT_EQ(r.index, c.focused) << c.what;
    EXPECT_EQ(l.firstShown(), c.first) << c.what;
    // Takes the list off the screen before the next case draws its own in the same place.
    l.erase();
  }
}

// The rows 2 to 4 between columns 3 and 12.
TEST_F(PickListTest, ClicksFocusAndChooseAndTheWheelMovesTheFocus) {
  using K = PickReport::Kind;
  struct Case {
    const char* what;
    std::vector<terminal::Key> keys;
    K kind;
    size_t index, first;
  };
  // Row y shows entry first + y - 2, so a click on row 2 after End, when first is 3, focuses entry
  // 3. Two wheel steps down go from 0 to 3 and then stop at 5; one step up gives 2, which is above
  // the top of 3 and so becomes the new top.
  const std::vector<Case> cases = {
      {"a click focuses, a click on the focused entry chooses",
       {terminal::Click(5, 3), terminal::Click(12, 3)},
       K::Select,
       1,
       0},
      {"a click on the focused entry chooses at once", {terminal::Click(3, 2)}, K::Select, 0, 0},
      {"a double click chooses",
       {terminal::Click(5, 4), terminal::SecondClick(5, 4)},
       K::Select,
       2,
       0},
      {"a second click after a key moved the focus is nobody's",
       {terminal::Click(5, 3), terminal::kbDown, terminal::SecondClick(5, 3), terminal::kbEsc},
       K::Cancel,
       2,
       0},
      {"a click on a scrolled list",
       {terminal::kbEnd, terminal::Click(5, 2), terminal::kbEnter},
       K::Select,
       3,
       3},
      {"a wheel step moves three entries",
       {terminal::WheelDown(5, 3), terminal::kbEnter},
       K::Select,
       3,
       1},
      {"the wheel stops at the ends",
       {terminal::WheelDown(5, 3), terminal::WheelDown(5, 3), terminal::WheelUp(5, 2),
        terminal::kbEnter},
       K::Select,
       2,
       2},
      {"off the rows nothing happens",
       {terminal::Click(1, 1), terminal::Click(2, 3), terminal::WheelDown(20, 8),
        terminal::Click(5, 4, terminal::MouseEvent::Button::Middle), terminal::kbEnter},
       K::Select,
       0,
       0},
      {"a right click only focuses where nothing is bound to it",
       {terminal::Click(5, 4, terminal::MouseEvent::Button::Right), terminal::kbEnter},
       K::Select,
       2,
       0},
  };
  for (const Case& c : cases) {
    PickList l(At({3, 2, 12, 4}), 8, ListLook(), Items(6));
    for (terminal::Key k : c.keys) term.keys({k});
    // No Enter is added here: the last event of each case has to end the list itself.
    const PickReport r = l.process();
    EXPECT_EQ(r.kind, c.kind) << c.what;
    EXPECT_EQ(r.index, c.index) << c.what;
    EXPECT_EQ(l.firstShown(), c.first) << c.what;
    // Shows that the list ended on the last event and not earlier. Had the first click of the
    // double click chosen, the second would still be waiting.
    EXPECT_TRUE(term.scriptDone()) << c.what;
    l.erase();
  }
}

// A right click reports the command bound to it; a click in an area bound
// beside the list ends it with the area's command and is read again.
TEST(RowListMouse, AlternateClicksAndAreasBesideTheListAreReported) {
  terminal::HeadlessBackend term{30, 10};
  terminal::ConsoleScope scope{term};
  RowList list(At({3, 2, 12, 4}), ListLook());
  // A row list is given a number of rows here, not texts; without a count there would be no entry
  // for the clicks to land on.
  list.setCount(6);
  list.setAlternateClick(terminal::UserCommand(1));
  list.bindArea([] { return screen::Rect{20, 2, 28, 8}; }, terminal::UserCommand(2));
  // Row 3 is the second row, so the click moves the focus to index 1 before the command is
  // reported.
  term.keys({terminal::Click(4, 3, terminal::MouseEvent::Button::Right)});
  PickReport r = list.process();
  EXPECT_EQ(r.kind, PickReport::Kind::Command);
  EXPECT_EQ(r.command, terminal::UserCommand(1));
  EXPECT_EQ(r.index, 1u);

  // A left click with Ctrl counts as an alternate click too. A plain one on this unfocused row
  // would only move the focus, and process() would go on waiting.
  terminal::Key ctrlClick = terminal::Click(4, 4);
  ctrlClick.mouse.ctrl = true;
  term.keys({ctrlClick});
  EXPECT_EQ(list.process().index, 2u);

  term.keys({terminal::Click(25, 5)});
  r = list.process();
  EXPECT_EQ(r.command, terminal::UserCommand(2));
  EXPECT_EQ(terminal::TheConsole().readKey(), terminal::Click(25, 5));  // the area's part reads it
  EXPECT_TRUE(term.scriptDone());
}

TEST_F(PickListTest, ScrolledRowsShowTheirEntries) {
  // End puts entry 5 on the bottom row, so the rows start at entry 3, "Item 4", and the focus
  // colour is on screen row 4.
  term.keys({terminal::kbEnd});
  term.then([&] {
    EXPECT_EQ(rows(), "Item 4    \nItem 5    \nItem 6    \n");
    EXPECT_EQ(screen().at(3, 4).attr, 0x0F);
  });
  run({terminal::kbEsc});
}

TEST_F(PickListTest, HelpGoesToTheHookWithTheListsIndexAndOtherKeysAreReported) {
  std::vector<uint16_t> asked;
  list.setHelpIndex(3003);
  list.keyMap().setHelpHook([&](terminal::ComponentKind kind, uint16_t index) {
    EXPECT_EQ(kind, terminal::ComponentKind::PickList);
    asked.push_back(index);
  });
  list.keyMap().bind(terminal::kbF2, terminal::UserCommand(2));
  // F1 calls the hook and the list carries on; F2 is bound to a command and ends it, with the
  // index Down had moved to.
  const PickReport r = run({terminal::kbDown, terminal::kbF1, terminal::kbF2});
  EXPECT_EQ(asked, std::vector<uint16_t>{3003});
  EXPECT_EQ(r.kind, PickReport::Kind::Command);
  EXPECT_EQ(r.command, terminal::UserCommand(2));
  EXPECT_EQ(r.index, 1u);
}

TEST_F(PickListTest, EraseRestoresWhatTheListCovered) {
  // This has to be a copy: screen() returns a reference to the live screen, which would be
  // compared with itself after the erase.
  const screen::Screen before = screen();
  run({terminal::kbEsc});
  list.erase();
  EXPECT_EQ(screen().cells(), before.cells());
}

// A step of a type-ahead script: text typed, a key, or a pause longer than
// type-ahead waits for.
struct Pause {};
using Step = std::variant<std::string, terminal::Key, Pause>;

TEST(TypeAheadTest, TypedCharactersGoToTheNextEntryWhoseNameStartsWithThem) {
  const std::vector<std::string> items = {"apple", "Banana",    "blueberry", "cherry",
                                          "Émile", "two words", "zeta"};
  struct Case {
    const char* what;
    std::vector<Step> steps;
    size_t focused;
    int bells;
  };
  // A new text is looked for from the entry after the focused one, a growing text from the focused
  // one itself. So "bl" goes to 1 and then 2, while "b", Down, "b" goes to 1, 2 and round to 1
  // without a bell, as Down dropped the first "b".
  const std::vector<Case> cases = {
      {"case is ignored", {"b"}, 1, 0},
      {"the text grows with each key", {"bl"}, 2, 0},
      {"in capitals too", {"BLUE"}, 2, 0},
      {"a text that no name starts with rings and stays", {"bb"}, 1, 1},
      {"nothing found rings", {"x"}, 0, 1},
      {"after a pause the next entry with that start", {"b", Pause(), "b"}, 2, 0},
      {"the search goes round to the top", {"b", Pause(), "b", Pause(), "b"}, 1, 0},
      {"the highlighted entry comes last", {"a"}, 0, 0},
      {"a moving key starts a new text", {"b", terminal::kbDown, "b"}, 1, 0},
      {"letters beyond A to Z", {"é"}, 4, 0},
      {"a blank goes on a text", {"two w"}, 5, 0},
      {"a blank starts none", {" "}, 0, 0},
  };
  for (const Case& c : cases) {
    // A new backend for each case starts the bell count at zero.
    terminal::HeadlessBackend term(30, 12);
    terminal::ConsoleScope scope(term);
    // Rows 2 to 8 hold the seven entries, so scrolling plays no part.
    PickList list(At({3, 2, 14, 8}), 10, ListLook(), items);
    for (const Step& step : c.steps) {
      if (const auto* text = std::get_if<std::string>(&step)) term.type(*text);
      if (const auto* key = std::get_if<terminal::Key>(&step)) term.keys({*key});
      // One millisecond over the limit, so that the next character starts a new text.
      if (std::holds_alternative<Pause>(step)) term.pause(int(kTypeAheadPauseMs) + 1);
    }
    term.keys({terminal::kbEnter});
    const PickReport report = list.process();
    EXPECT_EQ(report.index, c.focused) << c.what;
    EXPECT_EQ(term.bells(), c.bells) << c.what;
  }
}

TEST(TypeAheadTest, ALetterBoundToAKeyKeepsItsMeaning) {
  terminal::HeadlessBackend term(30, 12);
  terminal::ConsoleScope scope(term);
  PickList list(At({3, 2, 14, 8}), 10, ListLook(), {"apple", "xylophone"});
  // The binding wins over type-ahead: "xylophone" would match, yet the focus stays on 0 and the
  // command ends the list.
  list.keyMap().bind(terminal::Typed('x'), terminal::UserCommand(1));
  term.type("x");
  const PickReport report = list.process();
  EXPECT_EQ(report.kind, PickReport::Kind::Command);
  EXPECT_EQ(report.command, terminal::UserCommand(1));
  EXPECT_EQ(report.index, 0u);
}

TEST(PickListEmpty, EnterChoosesNothing) {
  terminal::HeadlessBackend term(30, 10);
  terminal::ConsoleScope scope(term);
  PickList list(At({3, 2, 12, 4}), 8, ListLook(), {});
  // With no entries, Enter and Down are read and pass without ending the list. The finished script
  // proves that it was Esc that ended it.
  term.keys({terminal::kbEnter, terminal::kbDown, terminal::kbEsc});
  EXPECT_EQ(list.process().kind, PickReport::Kind::Cancel);
  EXPECT_TRUE(term.scriptDone());
}

}  // namespace
}  // namespace toolkit
