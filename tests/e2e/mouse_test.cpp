// JEVO and JVCFG driven by the mouse on a real terminal: the terminal
// reports clicks in the SGR form the programs ask for, the menus, the file
// dialog's buttons and the entry screens' fields take them, and the
// terminal stops reporting whenever a program lets it go.

#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "tests/e2e/program_fixture.h"

namespace e2e {
namespace {

// JEVO's bar: "Accesories" at columns 23 to 32; its sub-menu's first entry,
// "View Text File", on row 3. The file dialog's OK button takes columns 54
// to 61 of row 11.
TEST_F(ProgramTest, ClicksChooseFromTheMenuAndPressTheFileDialogsButton) {
  std::ofstream(path("notes.txt")) << "hello mouse\n";
  auto t = Start(kJevo);
  ASSERT_TRUE(t->waitForText(kJevo.ready)) << t->dump();
  EXPECT_TRUE(t->mouseReporting());
  t->click(1, 25);
  ASSERT_TRUE(t->waitForText("View Text File")) << t->dump();
  t->click(3, 26);
  ASSERT_TRUE(t->waitForText(" Select File to View ")) << t->dump();
  t->send("notes.txt");
  t->click(11, 57);
  ASSERT_TRUE(t->waitForText("hello mouse")) << t->dump();
  t->sendKey(Key::Esc);
  ASSERT_TRUE(t->waitForTextAt(25, 1, "TextFile Viewer")) << t->dump();  // the menu is back
  t->sendAlt('x');
  EXPECT_EQ(t->waitForExit(), 0) << t->dump();
  EXPECT_FALSE(t->mouseReporting());
}

// The file dialog's file list takes rows 11 to 19 of columns 18 to 32.
TEST_F(ProgramTest, TheWheelAndAClickChooseFromAList) {
  fs::create_directory(path("notes"));
  for (int n = 1; n <= 12; ++n)
    std::ofstream(path("notes/n" + std::string(n < 10 ? "0" : "") + std::to_string(n) + ".txt"))
        << "note " << n << "\n";
  auto t = Start(kJevo);
  ASSERT_TRUE(t->waitForText(kJevo.ready)) << t->dump();
  t->send("at");  // Accesories, View Text File
  ASSERT_TRUE(t->waitForText(" Select File to View ")) << t->dump();
  t->send("notes\r");
  ASSERT_TRUE(t->waitForTextAt(11, 18, "n01.txt")) << t->dump();
  t->wheel(12, 20, 2);  // two steps of three entries: n07.txt
  ASSERT_TRUE(t->waitForText("File name: n07.txt")) << t->dump();
  t->click(17, 20);
  ASSERT_TRUE(t->waitForText("note 7")) << t->dump();
  t->sendKey(Key::Esc);
  ASSERT_TRUE(t->waitForTextAt(25, 1, "TextFile Viewer")) << t->dump();
  t->sendAlt('x');
  EXPECT_EQ(t->waitForExit(), 0) << t->dump();
}

// JVCFG's "New JV Config" on row 4; in its entry screen the options field
// starts at column 44 of row 7 and the configuration file name at column
// 30 of row 11.
TEST_F(ProgramTest, AClickMovesTheEditingToAnotherField) {
  auto t = Start(kJvcfg);
  ASSERT_TRUE(t->waitForText(kJvcfg.ready)) << t->dump();
  t->click(4, 12);
  ASSERT_TRUE(t->waitForText("Enter Program Drive and Path")) << t->dump();
  t->click(7, 50);
  ASSERT_TRUE(t->waitForText("Enter any of the Command Options Desired")) << t->dump();
  t->send("-j");
  t->click(11, 30);
  ASSERT_TRUE(t->waitForText("Enter the name you want to Give this Configuration File"))
      << t->dump();
  ASSERT_TRUE(t->settle()) << t->dump();
  EXPECT_EQ(t->textAt(7, 44, 3), "-j ") << t->dump();
  t->sendKey(Key::Esc);
  ASSERT_TRUE(t->waitForText(kJvcfg.ready)) << t->dump();
  t->click(22, 12);  // "Exit Config"
  EXPECT_EQ(t->waitForExit(), 0) << t->dump();
  EXPECT_FALSE(t->mouseReporting());
}

// A command on the whole screen has the terminal to itself: no mouse
// reports while it runs and while the pause waits, and they come back with
// the screen.
TEST_F(ProgramTest, AFullScreenRunHasTheTerminalWithoutMouseReports) {
  auto t = Start(kJevo);
  ASSERT_TRUE(t->waitForText(kJevo.ready)) << t->dump();
  t->send("ad");  // Accesories, Dos Command
  ASSERT_TRUE(t->waitForText("Dos Cmd:")) << t->dump();
  t->send("echo started$((6 * 7)); read x\r");
  ASSERT_TRUE(t->waitForText("started42")) << t->dump();
  EXPECT_FALSE(t->mouseReporting());
  t->send("\r");
  ASSERT_TRUE(t->waitForText("Press Any Key to Continue")) << t->dump();
  EXPECT_FALSE(t->mouseReporting());
  t->send(" ");
  ASSERT_TRUE(t->waitForTextAt(25, 1, "Submit Single Dos Command")) << t->dump();  // the menu
  ASSERT_TRUE(t->settle()) << t->dump();
  EXPECT_TRUE(t->mouseReporting());
  t->sendAlt('x');
  EXPECT_EQ(t->waitForExit(), 0) << t->dump();
}

// A terminal whose description has no mouse is never asked for reports;
// the keys work as ever.
TEST_F(ProgramTest, ATerminalWithoutAMouseIsNotAskedForReports) {
  for (const Program& program : kPrograms) {
    SCOPED_TRACE(program.name);
    auto t = Start(program, Options{.term = "vt100"});
    ASSERT_TRUE(t->waitForText(program.ready)) << t->dump();
    EXPECT_FALSE(t->mouseReporting());
    t->send(program.path == kJevo.path ? "\x1bx" : "\x1b");
    EXPECT_EQ(t->waitForExit(), 0) << t->dump();
  }
}

}  // namespace
}  // namespace e2e
