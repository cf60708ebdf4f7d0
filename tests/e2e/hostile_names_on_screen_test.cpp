// File names that hold control characters, escape sequences, bytes that
// are no UTF-8, wide characters or great length, shown by JEVO on a real
// terminal: each stays within its row of the list, and nothing in a name
// reaches the terminal as a control.

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "tests/e2e/program_fixture.h"

namespace e2e {
namespace {

const std::vector<std::string> kNames = {
    "new\nline",
    "tab\there",
    "esc\x1b[2Jcleared",
    "osc\x1b]2;PWNED\x07title",
    "c1\xc2\x9b"
    "2Jcsi",  // CSI as one UTF-8 encoded C1 control
    "c1\xc2\x9d"
    "2;PWNED\xc2\x9c",  // OSC ... ST, the same way
    "bell\x07\x07",
    "bad\xff\xfe",
    "中文名字的文件",
    "rtl\u202Eevil.txt",         // a right-to-left override
    "iso\u2067late\u2069r.txt",  // a right-to-left isolate
    std::string(120, 'L'),
};

class HostileNamesOnTheTerminal : public ProgramTest {
 protected:
  void SetUp() override {
    ProgramTest::SetUp();
    for (const std::string& name : kNames) std::ofstream(path(name)) << "x";
  }
};

// The selection screen: the list at columns 1 to 39 and the selections at
// 40 to 80, rows 3 to 23, with every name listed and then every one added.
TEST_F(HostileNamesOnTheTerminal, TheSelectionScreenKeepsItsShape) {
  auto t = Start(kJevo);
  ASSERT_TRUE(t->waitForText(kJevo.ready)) << t->dump();
  t->sendKey(Key::Enter);
  ASSERT_TRUE(t->waitForText("Select Files")) << t->dump();
  t->sendKey(Key::Enter);
  ASSERT_TRUE(t->waitForTextAt(25, 1, " F2:SELECT Marked Files")) << t->dump();
  t->sendKey(Key::F3);
  t->sendKey(Key::F2);
  // The last name added, in list order, is the wide one.
  ASSERT_TRUE(t->waitForText("/中文名字的文件")) << t->dump();
  ASSERT_TRUE(t->settle()) << t->dump();  // both lists drawn whole

  for (int row = 4; row <= 22; ++row) {
    for (int col : {1, 39, 40, 80})
      EXPECT_EQ(t->charAt(row, col), U'│') << "row " << row << " column " << col << "\n"
                                           << t->dump();
  }
  EXPECT_EQ(t->textAt(3, 1, 1), "╒");
  EXPECT_EQ(t->textAt(23, 80, 1), "╛");
  EXPECT_EQ(t->title(), "");
  EXPECT_EQ(t->bellCount(), 0);
  // Direction controls never reach the terminal, which would reorder the
  // row after them.
  for (const char* control : {"\u202E", "\u2067", "\u2069"})
    EXPECT_EQ(t->screenText().find(control), std::string::npos) << t->dump();
  for (const char* part : {"rtl", "evil.txt", "iso", "late", "r.txt"})
    EXPECT_NE(t->screenText().find(part), std::string::npos) << part << "\n" << t->dump();
  // Each control byte shows as its PC character and a C1 control as one
  // replacement character, the rest of the name after them; a name that is
  // not UTF-8 shows as PC characters.
  for (const char* shown : {"new◙line", "tab○here", "esc←[2Jcleared", "c1\uFFFD2Jcsi",
                            "c1\uFFFD2;PWNED\uFFFD", "bell••", "bad\u00A0■"})
    EXPECT_TRUE(t->waitForText(shown)) << shown << "\n" << t->dump();

  t->sendKey(Key::Esc);
  t->sendAlt('x');
  EXPECT_EQ(t->waitForExit(), 0) << t->dump();
}

}  // namespace
}  // namespace e2e
