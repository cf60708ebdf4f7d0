// "View Text File" on a real terminal: a found text far to the right of a
// long line comes into view whole, a file that another program changes is
// seen as it is now at the next key, and the status line stays readable
// when the numbers grow long.

#include <gtest/gtest.h>
#include <unistd.h>

#include <fstream>
#include <string>

#include "tests/e2e/program_fixture.h"

namespace e2e {
namespace {

std::string Numbered(int count) {
  std::string text;
  for (int n = 1; n <= count; ++n) text += "line " + std::to_string(n) + "\n";
  return text;
}

class ViewerOnTheTerminal : public ProgramTest {
 protected:
  // Starts JEVO and shows the file of the program directory in the viewer.
  void view(const std::string& name) {
    t_ = Start(kJevo);
    ASSERT_TRUE(t_->waitForText(kJevo.ready)) << t_->dump();
    t_->send("A");
    ASSERT_TRUE(t_->waitForText("View Text File")) << t_->dump();
    t_->send("T");
    ASSERT_TRUE(t_->waitForText(" Select File to View ")) << t_->dump();
    t_->send(name);
    t_->sendKey(Key::Enter);
    ASSERT_TRUE(t_->waitForTextAt(25, 1, "F3:New  F6:Srch")) << t_->dump();
  }

  // Waits for the status line to read `text` from column 57 on, and for
  // the viewer to wait for the next key.
  void expectStatus(const std::string& text) {
    EXPECT_TRUE(t_->waitForTextAt(1, 57, text)) << t_->dump();
    EXPECT_TRUE(t_->settle()) << t_->dump();
  }

  void leave() {
    t_->sendKey(Key::Esc);
    // Back in the menu, on the entry that opened the viewer.
    ASSERT_TRUE(t_->waitForTextAt(25, 1, "TextFile Viewer")) << t_->dump();
    t_->sendAlt('x');
    EXPECT_EQ(t_->waitForExit(), 0) << t_->dump();
  }

  std::unique_ptr<Terminal> t_;
};

TEST_F(ViewerOnTheTerminal, AFoundTextFarToTheRightComesIntoViewWhole) {
  std::ofstream(path("long.txt")) << std::string(200, '.') << "needle and thread\nsecond\n";
  view("long.txt");
  t_->sendKey(Key::F6);
  ASSERT_TRUE(t_->waitForText("Search for: ")) << t_->dump();
  t_->send("NEEDLE");
  t_->sendKey(Key::Enter);
  ASSERT_TRUE(t_->waitForText("Options: <B/U/G>: ")) << t_->dump();
  t_->send("gu");
  t_->sendKey(Key::Enter);
  // The window's 78 columns end with the found text.
  EXPECT_TRUE(t_->waitForTextAt(3, 2, std::string(72, '.') + "needle")) << t_->dump();
  expectStatus("  Line 1       Col 201");
  EXPECT_EQ(t_->attrAt(3, 74), 0x70) << t_->dump();  // the found text's colours
  EXPECT_EQ(t_->attrAt(3, 79), 0x70) << t_->dump();
  leave();
}

TEST_F(ViewerOnTheTerminal, AFileChangedMeanwhileIsSeenAtTheNextKey) {
  std::ofstream(path("log.txt")) << Numbered(100);
  view("log.txt");
  t_->sendKey(Key::CtrlPgDn);
  expectStatus("  Line 100     Col 9");
  // Shortened by another program: its last line is line 10 now.
  std::ofstream(path("log.txt")) << Numbered(10);
  t_->sendKey(Key::Up);
  // The window ends with line 10, blank below it.
  EXPECT_TRUE(t_->waitUntil([&] {
    return t_->textAt(3, 2, 7) == "line 1 " && t_->textAt(12, 2, 8) == "line 10 " &&
           t_->textAt(13, 2, 10) == std::string(10, ' ');
  })) << t_->dump();
  expectStatus("  Line 9       Col 9");
  // Grown: its new end is reached.
  std::ofstream(path("log.txt"), std::ios::app) << "line 11\nthe end\n";
  t_->sendKey(Key::CtrlPgDn);
  expectStatus("  Line 12      Col 8");
  EXPECT_TRUE(t_->waitForTextAt(14, 2, "the end")) << t_->dump();
  leave();
}

TEST_F(ViewerOnTheTerminal, TheStatusLineMakesRoomForLongNumbers) {
  // Ten million and one lines, the last of them 123456 characters long.
  {
    std::ofstream out(path("big.txt"));
    out << std::string(10000000, '\n') << std::string(123456, 'x');
  }
  view("big.txt");
  t_->sendKey(Key::CtrlPgDn);
  EXPECT_TRUE(t_->waitForTextAt(1, 57, "Line 10000001 Col 123457")) << t_->dump();
  EXPECT_EQ(t_->textAt(1, 3, 8), "big.txt ") << t_->dump();
  // The line number prompt takes all eight digits.
  t_->sendCtrl('j');
  t_->sendCtrl('l');
  ASSERT_TRUE(t_->waitForText("Line number: ")) << t_->dump();
  t_->send("10000000");
  t_->sendKey(Key::Enter);
  EXPECT_TRUE(t_->waitForTextAt(1, 57, "  Line 10000000 Col 1 ")) << t_->dump();
  leave();
}

}  // namespace
}  // namespace e2e
