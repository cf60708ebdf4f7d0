/*
 * Shows a directory tree view on a headless terminal over real directories made for each test, and
 * checks the drawn rows, their attributes and the reports that come back. A test makes its
 * directories, gives the view a root and a current directory, queues keys and callbacks on the
 * terminal, and then calls process(), which plays that script. Callbacks look at the screen at
 * their place between the keys, so they have to be queued first, and each script ends with input
 * that makes process() return.
 */
#include "toolkit/dir_tree.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "screen/text_columns.h"
#include "terminal/console.h"
#include "terminal/headless_backend.h"
#include "tests/os/scratch_tree.h"

namespace toolkit {
namespace {

constexpr terminal::Command kChangeDrive = terminal::UserCommand(7);

// Every role has its own first value, so one cell tells the state of a row: 0x1E ordinary, 0x3F
// focused, 0x1F marked, 0x3E both.
ComponentLook TreeLook() {
  screen::ColourSet set;
  set[screen::Role::Frame] = {0x13, 0x07};
  set[screen::Role::ListItem] = {0x1E, 0x07};
  set[screen::Role::SelectedItem] = {0x3F, 0x70};
  set[screen::Role::MarkedItem] = {0x1F, 0x0F};
  set[screen::Role::SelectedMarkedItem] = {0x3E, 0x78};
  return {set, kSingleFrame, false, ""};
}

// The tree window at interior columns 50 to 75, rows 3 to 22.
class DirTreeTest : public os_test::ScratchTree {
 protected:
  const screen::Screen& screen() { return terminal::TheConsole().screen(); }
  // Both ends are included, so a row is 26 cells. The text is UTF-8, and a row with line
  // characters has more bytes than cells.
  std::string row(int y) { return screen().rowText(y, 50, 75); }
  // The keys go behind whatever the test has already queued, so they are normally the ones that
  // end the run.
  PickReport run(std::initializer_list<terminal::Key> keys) {
    term.keys(keys);
    return view.process();
  }
  // Two subdirectories below every directory down to depth 3.
  void MakeBinaryTree() {
    // Makes 2 + 4 + 8 = 14 directories, 15 entries with the root. Each parent is made before its
    // children.
    for (const char* a : {"l", "r"}) {
      MakeDir(a);
      for (const char* b : {"l", "r"}) {
        MakeDir(std::string(a) + "/" + b);
        for (const char* c : {"l", "r"}) MakeDir(std::string(a) + "/" + b + "/" + c);
      }
    }
  }

  // The order of these members matters: the scope takes the backend, and the view is built last
  // and destroyed first, while the console is still in place.
  terminal::HeadlessBackend term;
  terminal::ConsoleScope scope{term};
  DirTreeView view{screen::Rect{50, 3, 75, 22}, TreeLook()};
};

TEST_F(DirTreeTest, DrawsTheLinesOfEachDepth) {
  MakeBinaryTree();
  view.setRoot(root(), root());
  // The expected starts of rows 4 to 17, depth first. A branch ends in ┬ when the directory has
  // subdirectories, and └ stands for the last one of its parent.
  const char* lines[] = {"├─┬", "│ ├─┬", "│ │ ├──", "│ │ └──", "│ └─┬", "│   ├──", "│   └──",
                         "└─┬", "  ├─┬", "  │ ├──", "  │ └──", "  └─┬", "    ├──", "    └──"};
  term.then([&] {
    // The root has no lines before it and is named by its path. The unsigned subtraction needs a
    // path of at most 26 bytes.
    EXPECT_EQ(row(3), root() + std::string(size_t(26) - root().size(), ' '));
    for (int i = 0; i < 14; ++i) {
      const std::string text = row(4 + i);
      EXPECT_TRUE(text.starts_with(lines[i])) << i << ": " << text;
      // An offset in bytes, not cells: each line character takes three bytes, so after "├─┬" the
      // name starts at byte 9.
      const size_t nameAt = std::string(lines[i]).size();
      EXPECT_EQ(text.substr(nameAt, 1), std::string(view.tree()[size_t(i + 1)].name)) << text;
    }
    // The 15 entries end on row 17, so this is the first row that must be blank.
    EXPECT_EQ(row(18), std::string(26, ' '));
    EXPECT_EQ(screen().at(49, 2).ch, U'┌');
  });
  run({terminal::kbEsc});
  // A set drops duplicates, so 15 paths mean that no two entries share one.
  std::set<std::string> paths;
  for (size_t i = 0; i < view.tree().size(); ++i) paths.insert(view.tree().fullPath(i));
  EXPECT_EQ(paths.size(), 15u);
  EXPECT_TRUE(paths.contains(at("r/l/r")));
}

TEST_F(DirTreeTest, StartsOnTheCurrentDirectoryShownMarked) {
  MakeBinaryTree();
  view.setRoot(root(), at("r/l"));
  term.then([&] {
    ASSERT_FALSE(view.empty());
    const size_t current = *view.tree().find(at("r/l"));
    EXPECT_EQ(view.focused(), current);
    // The whole tree fits without scrolling, so the index is also the distance from row 3. Here
    // r/l has index 9 and stands on row 12.
    const int y = 3 + int(current);
    EXPECT_EQ(screen().at(50, y).attr, 0x3E);      // focused and marked
    EXPECT_EQ(screen().at(50, y + 1).attr, 0x1E);  // an ordinary row
  });
  term.keys({terminal::kbDown});
  term.then([&] {
    const int y = 3 + int(*view.tree().find(at("r/l")));
    EXPECT_EQ(screen().at(50, y).attr, 0x1F);  // marked, no longer focused
    EXPECT_EQ(screen().at(50, y + 1).attr, 0x3F);
  });
  const PickReport report = run({terminal::kbEnter});
  EXPECT_EQ(report.kind, PickReport::Kind::Select);
  EXPECT_EQ(view.focusedPath(), view.tree().fullPath(report.index));
  // rfind from position 0 tests for a prefix: Down went from r/l to its first subdirectory.
  EXPECT_EQ(view.focusedPath().rfind(at("r/l/"), 0), 0u);
}

TEST_F(DirTreeTest, ACurrentDirectoryFarDownStartsInTheMiddleRow) {
  for (int i = 0; i < 40; ++i) MakeDir("d" + std::to_string(i));
  // The path of entry 25 comes from reading the tree itself, so the test need not know how the 40
  // names are sorted.
  const std::string current = os::DirectoryTree::Read(root()).fullPath(25);
  view.setRoot(root(), current);
  term.then([&] {
    EXPECT_EQ(view.focused(), 25u);
    EXPECT_EQ(screen().at(50, 13).attr, 0x3E);  // row 11 of 20, focused and marked
    const std::string name = current.substr(current.rfind('/') + 1);
    // Three of the 26 columns are lines, which leaves 23 for the name and its padding.
    EXPECT_EQ(row(13), "├──" + name + std::string(23 - name.size(), ' '));
  });
  run({terminal::kbEsc});
}

// A tree of 50,000 directories shows at once with the highlight on the
// current directory, whose own subdirectories are read with it, and keys
// act on what is shown while the rest is read.
TEST_F(DirTreeTest, ATreeOf50000DirectoriesShowsAtOnceOnTheCurrentDirectory) {
  for (int b = 0; b < 50; ++b) {
    MakeDir("b" + std::to_string(b));
    for (int c = 0; c < 1000; ++c) MakeDir("b" + std::to_string(b) + "/c" + std::to_string(c));
  }
  const std::string current = at("b7");
  view.setRoot(root(), current);
  term.then([&] {
    EXPECT_EQ(view.focusedPath(), current);
    EXPECT_EQ(screen().at(50, 13).attr, 0x3E);  // focused and marked, in the middle row
  });
  term.keys({terminal::kbDown});
  // The row below a directory is its first subdirectory, so Down lands in b7 only if its children
  // are already there.
  term.then([&] { EXPECT_EQ(view.focusedPath().rfind(current + "/c", 0), 0u); });
  EXPECT_EQ(run({terminal::kbEsc}).kind, PickReport::Kind::Cancel);
}

TEST_F(DirTreeTest, MovesWithArrowsPagesHomeAndEndAndHandsOnOwnersKeys) {
  for (int i = 0; i < 30; ++i) MakeDir("d" + std::to_string(i));
  view.setRoot(root(), root());
  // A bound key ends process() with its command, which lets the loop below look at the highlight
  // after every step.
  view.keyMap().bind(terminal::kbCtrlC, kChangeDrive);
  struct Case {
    std::initializer_list<terminal::Key> keys;
    size_t focused;
  };
  // The cases build on each other, as the highlight stays between runs. With 31 entries and 20
  // rows a page moves by 20: 2 to 22, End to 30, then back to 10.
  const Case cases[] = {
      {{terminal::kbDown, terminal::kbDown}, 2},
      {{terminal::kbPgDn}, 22},
      {{terminal::kbEnd}, 30},
      {{terminal::kbPgUp}, 10},
      {{terminal::kbUp}, 9},
      {{terminal::kbHome}, 0},
  };
  for (const Case& c : cases) {
    term.keys(c.keys);
    term.keys({terminal::kbCtrlC});
    const PickReport report = view.process();
    EXPECT_EQ(report.kind, PickReport::Kind::Command);
    EXPECT_EQ(report.command, kChangeDrive);
    EXPECT_EQ(view.focused(), c.focused);
  }
  term.keys({terminal::kbEnd});
  term.then([&] {
    EXPECT_NE(row(22).find(view.tree()[30].name), std::string::npos) << row(22);
    EXPECT_TRUE(row(22).starts_with("└──")) << row(22);
  });
  EXPECT_EQ(run({terminal::kbEsc}).kind, PickReport::Kind::Cancel);
}

// The root on row 3, then its two directories.
TEST_F(DirTreeTest, AClickHighlightsADirectoryAndAClickOnItChoosesIt) {
  for (const char* d : {"a", "b"}) MakeDir(d);
  view.setRoot(root(), root());
  std::vector<std::string> highlighted;
  view.setFocusHook([&] { highlighted.push_back(view.focusedPath()); });
  // Row 5 is entry 2. The second click is in another column of the same row and still counts as a
  // click on the highlighted entry.
  const PickReport report = run({terminal::Click(60, 5), terminal::Click(52, 5)});
  EXPECT_EQ(report.kind, PickReport::Kind::Select);
  EXPECT_EQ(report.index, 2u);
  EXPECT_EQ(highlighted.back(), view.tree().fullPath(2));
}

TEST_F(DirTreeTest, TypingFindsTheNextDirectoryOfThatName) {
  MakeBinaryTree();
  view.setRoot(root(), root());
  // Depth first: root, l, l/l, l/l/l, l/l/r, l/r, ..., r at 8.
  term.type("r");
  term.then([&] { EXPECT_EQ(view.focusedPath(), at("l/l/r")); });
  // The pause ends the first search, so the next r starts a new one from l/l/r at index 4 and
  // finds l/r at index 5, rather than being added to the first.
  term.pause(2000);
  term.type("r");
  term.then([&] { EXPECT_EQ(view.focusedPath(), at("l/r")); });
  term.keys({terminal::kbHome});
  term.type(root().substr(0, 2));  // the root is named by its path
  term.then([&] { EXPECT_EQ(view.focused(), 0u); });
  run({terminal::kbEsc});
}

TEST_F(DirTreeTest, IsReadWhenFirstShownAndAnewForANewRoot) {
  view.setRoot(root(), root());
  // Made after setRoot but before the first showing, so it appears only if reading waits until
  // then.
  MakeDir("made-after-setRoot");
  term.then([&] { EXPECT_TRUE(row(4).starts_with("└──made-after-setRoot ")) << row(4); });
  run({terminal::kbEsc});
  // The tree has been read by now, so this one is found only because the next setRoot causes a new
  // reading.
  MakeDir("made-after-setRoot/inner");
  view.setRoot(at("made-after-setRoot"), at("made-after-setRoot/inner"));
  term.then([&] {
    EXPECT_TRUE(row(3).starts_with(at("made-after-setRoot").substr(0, 26)));
    EXPECT_EQ(view.focused(), 1u);
  });
  run({terminal::kbEsc});
}

TEST_F(DirTreeTest, AnUnreadableDriveGivesAnEmptyTreeThatStillReportsEnter) {
  view.setRoot(at("missing"), at("missing"));
  term.then([&] {
    for (int y = 3; y <= 22; ++y) EXPECT_EQ(row(y), std::string(26, ' '));
  });
  // Select comes back even with nothing to select, so a caller has to ask empty() before it uses
  // the index.
  EXPECT_EQ(run({terminal::kbDown, terminal::kbEnter}).kind, PickReport::Kind::Select);
  EXPECT_TRUE(view.empty());
  EXPECT_EQ(view.focusedPath(), "");
  MakeDir("x");
  view.setRoot(root(), root());
  // Clearing before the view is shown also drops the root just set, so the next run does not read
  // it.
  view.clear();
  EXPECT_EQ(run({terminal::kbEnter}).kind, PickReport::Kind::Select);
  EXPECT_TRUE(view.empty());
}

TEST_F(DirTreeTest, ADirectoryThatCannotBeReadSaysSo) {
  for (const char* d : {"locked", "locked/inner", "open"}) MakeDir(d);
  ASSERT_EQ(::chmod(at("locked").c_str(), 0), 0);
  // Permission bits do not stop the superuser from reading, so the test gives up such rights
  // before the tree is read.
  ASSERT_TRUE(BecomeOrdinaryUser());
  view.setRoot(root(), root());
  term.then([&] {
    const size_t locked = *view.tree().find(at("locked")), open = *view.tree().find(at("open"));
    EXPECT_NE(row(3 + int(locked)).find("locked (cannot be read)"), std::string::npos);
    EXPECT_EQ(row(3 + int(open)).find("(cannot be read)"), std::string::npos);
  });
  run({terminal::kbEsc});
}

// A chain of directories far deeper than the longest path the system takes
// is shown to its end: the view opens on the deepest, the way to it read.
TEST_F(DirTreeTest, AChainOfTenThousandDirectoriesIsShownToTheDeepest) {
  MakeDir("chain");
  const std::string deepest = MakeChain("chain", 10000, "d");
  view.setRoot(root(), deepest);
  term.then([&] {
    // Each directory has a single child, so index and depth agree: the root is 0, "chain" is 1 and
    // the last of the 10000 is 10001.
    EXPECT_EQ(view.focused(), 10001u);
    EXPECT_EQ(view.tree()[10001].depth, 10001u);
    bool shown = false;  // with no subdirectory
    // The ancestors have a child and are drawn with "└─┬", so only the deepest can show "└──d".
    // Its row is left open.
    for (int y = 3; y <= 22; ++y) shown |= row(y).find("└──d") != std::string::npos;
    EXPECT_TRUE(shown);
  });
  EXPECT_EQ(run({terminal::kbEnter}).index, 10001u);
  EXPECT_EQ(view.focusedPath(), deepest);
}

TEST_F(DirTreeTest, DeepLevelsGiveWayToAnEllipsisAndTheNameStays) {
  std::string path;
  for (int depth = 1; depth <= 12; ++depth) {
    path += (path.empty() ? "" : "/") + std::string("n") + std::to_string(depth);
    MakeDir(path);
  }
  view.setRoot(root(), at(path));
  term.then([&] {
    // Entry 12 needs 2 * 11 + 3 = 25 columns of lines and 3 for its name, 28 in all, so the lines
    // must lose some of the 26 columns.
    const std::string deepest = row(3 + 12);
    EXPECT_TRUE(deepest.starts_with("…")) << deepest;
    EXPECT_NE(deepest.find("└──n12"), std::string::npos) << deepest;
    EXPECT_EQ(os::Utf8Length(deepest), 26u);
  });
  run({terminal::kbEsc});
}

TEST_F(DirTreeTest, LeftAndRightScrollTheNamesSidewaysAsFarAsTheLongestInSight) {
  const std::string wide = "漢字のディレクトリの名前";  // 24 columns
  MakeDir("short");
  MakeDir(wide);
  view.setRoot(root(), root());
  std::vector<std::string> highlighted;
  view.setFocusHook([&] { highlighted.push_back(view.focusedPath()); });
  // The two rows are joined so that a check holds whichever of the names is sorted first.
  const auto shown = [&] { return row(4) + "|" + row(5); };
  term.then([&] { EXPECT_NE(shown().find("──short "), std::string::npos) << shown(); });
  term.keys({terminal::kbRight});
  term.then([&] {
    // Eight columns of every name gone, an ellipsis in their place.
    EXPECT_NE(shown().find("──…ィレクトリの名前"), std::string::npos) << shown();
    EXPECT_NE(shown().find("──…  "), std::string::npos) << shown();  // "short" is gone
  });
  // Five steps of eight would be 40 columns, but scrolling stops while the last character still
  // shows. That is why four steps back are enough to reach the start.
  term.keys({terminal::kbRight, terminal::kbRight, terminal::kbRight, terminal::kbRight});
  term.then([&] { EXPECT_NE(shown().find("──…前"), std::string::npos) << shown(); });
  term.keys({terminal::kbLeft, terminal::kbLeft, terminal::kbLeft, terminal::kbLeft});
  // Back at the start; the last character, a column short of room, shows
  // as a blank rather than half of it.
  term.then(
      [&] { EXPECT_NE(shown().find("──漢字のディレクトリの名 "), std::string::npos) << shown(); });
  term.keys({terminal::kbDown});
  run({terminal::kbEsc});
  ASSERT_FALSE(highlighted.empty());
  EXPECT_EQ(highlighted.front(), root());
  EXPECT_EQ(highlighted.back(), view.focusedPath());  // the hook saw the highlight move
  EXPECT_NE(highlighted.back(), root());
}

}  // namespace
}  // namespace toolkit
