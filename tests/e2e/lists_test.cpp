// The lists on a real terminal: type-ahead from the keys a terminal sends,
// and the directory tree showing a long name whole.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "tests/e2e/program_fixture.h"

namespace e2e {
namespace {

class ListsOnTheTerminal : public ProgramTest {
 protected:
  // JEVO started and its JEvo menu open.
  std::unique_ptr<Terminal> StartWithMenuOpen() {
    auto t = Start(kJevo);
    EXPECT_TRUE(t->waitForText(kJevo.ready)) << t->dump();
    t->sendKey(Key::Enter);
    EXPECT_TRUE(t->waitForText("Select Files")) << t->dump();
    return t;
  }
};

TEST_F(ListsOnTheTerminal, TypingInTheSelectionListFindsAFileAndSpaceMarksIt) {
  for (const char* name : {"apple.txt", "letter.txt", "lemon.txt"})
    std::ofstream(path(name)) << "x";
  auto t = StartWithMenuOpen();
  t->sendKey(Key::Enter);
  ASSERT_TRUE(t->waitForTextAt(25, 1, " F2:SELECT Marked Files")) << t->dump();
  t->send("lem ");
  ASSERT_TRUE(t->waitForText("<lemon.txt>")) << t->dump();
  ASSERT_TRUE(t->settle()) << t->dump();
  EXPECT_EQ(t->bellCount(), 0);
  t->sendKey(Key::Esc);
  t->sendAlt('x');
  EXPECT_EQ(t->waitForExit(), 0) << t->dump();
}

TEST_F(ListsOnTheTerminal, TheTreeFindsADirectoryByItsNameAndShowsItWhole) {
  const std::string tail(40, 'n');
  const std::string name = "zz-typeahead-漢字のディレクトリ-" + tail;
  fs::create_directory(dir() / "zz-typeahead-other");
  fs::create_directory(dir() / name);
  auto t = StartWithMenuOpen();
  for (int i = 0; i < 4; ++i) t->sendKey(Key::Down);  // "Change Dir"
  t->sendKey(Key::Enter);
  ASSERT_TRUE(t->waitForTextAt(1, 1, " Change Directory: Enter to Select")) << t->dump();
  // The bottom line names the highlighted directory, the current one first.
  ASSERT_TRUE(t->waitForTextAt(25, 1, " Ctrl-C: Change Drive  " + dir().string())) << t->dump();

  t->send("zz-typeahead-漢");
  // A path too long for the line shows its end after an ellipsis.
  ASSERT_TRUE(t->waitForTextAt(25, 24, "…")) << t->dump();
  ASSERT_TRUE(t->waitForText("のディレクトリ-" + tail)) << t->dump();
  std::string bottom = t->rowText(25);
  bottom.erase(bottom.find_last_not_of(' ') + 1);
  EXPECT_TRUE(bottom.ends_with("-" + tail)) << t->dump();

  // Right scrolls the names in the tree until the end of this one shows.
  const auto treeShows = [&](const std::string& text) {
    for (int row = 3; row <= 22; ++row)
      if (t->textAt(row, 50, 26).find(text) != std::string::npos) return true;
    return false;
  };
  EXPECT_FALSE(treeShows(tail)) << t->dump();
  for (int i = 0; i < 5; ++i) t->sendKey(Key::Right);
  EXPECT_TRUE(t->waitUntil([&] { return treeShows(tail.substr(0, 10)); })) << t->dump();

  t->sendKey(Key::Enter);
  ASSERT_TRUE(t->waitForTextGone(" Change Directory: Enter to Select")) << t->dump();
  // The selection screen now lists the chosen directory. The menu comes
  // back open on "Change Dir".
  ASSERT_TRUE(t->waitForTextAt(25, 1, "Change to Current Directory")) << t->dump();
  ASSERT_TRUE(t->settle()) << t->dump();
  for (int i = 0; i < 4; ++i) t->sendKey(Key::Up);
  t->sendKey(Key::Enter);
  ASSERT_TRUE(t->waitForText(tail.substr(0, 10) + "/*.* ")) << t->dump();
  t->sendKey(Key::Esc);
  t->sendAlt('x');
  EXPECT_EQ(t->waitForExit(), 0) << t->dump();
}

}  // namespace
}  // namespace e2e
