// The option help of JVCFG's tool screen for the host's own tools: each
// tool the samples run shows the usage text the installed tool prints.

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "tests/e2e/program_fixture.h"

namespace e2e {
namespace {

class ToolHelp : public ProgramTest {
 protected:
  // JVCFG at the options field of a new archive configuration.
  std::unique_ptr<Terminal> StartAtOptionsField() {
    auto t = Start(kJvcfg);
    if (!t->waitForText(kJvcfg.ready)) return t;
    t->send("J");
    t->waitForText("Configure JV Program");
    t->sendKey(Key::Down);
    t->sendKey(Key::Down);  // the empty program name is not found
    t->waitForText("PROGRAM NOT FOUND...");
    t->sendKey(Key::Enter);
    t->waitForTextAt(25, 1, "Enter any of the Command Options Desired.");
    return t;
  }

  // F1, then the host tool at that place after the twelve programs.
  static void ChooseHostTool(Terminal& t, int index) {
    t.sendKey(Key::F1);
    t.waitForText("Select Prog");
    for (int i = 0; i < 12 + index; ++i) t.sendKey(Key::Down);
    t.sendKey(Key::Enter);
  }
};

TEST_F(ToolHelp, EachHostToolShowsItsOwnUsageText) {
  struct Case {
    const char* title;
    const char* shown;
  };
  const std::vector<Case> cases = {
      {"Help On zip -h", "Usage:"},
      {"Help On unzip -h", "Usage: unzip"},
      {"Help On 7z --help", "Usage: 7z"},
      {"Help On lha", "usage:"},
      {"Help On arj -?", "ARJ"},
      {"Help On arc", "Usage: arc"},
      {"Help On clamscan --help", "Clam AntiVirus"},
      {"Help On gzexe --help", "Usage:"},
  };
  auto t = StartAtOptionsField();
  for (size_t i = 0; i < cases.size(); ++i) {
    const Case& c = cases[i];
    ChooseHostTool(*t, int(i));
    ASSERT_TRUE(t->waitForText(c.title)) << t->dump();
    EXPECT_TRUE(t->waitForText(c.shown)) << t->dump();
    EXPECT_TRUE(t->waitForText("Enter, Space, Esc: back")) << t->dump();
    t->sendKey(Key::Esc);
    ASSERT_TRUE(t->waitForTextGone(c.title)) << t->dump();
  }
  EXPECT_TRUE(t->waitForText("Configure JV Program")) << t->dump();
  t->sendKey(Key::Esc);
  t->sendKey(Key::Esc);
  EXPECT_EQ(t->waitForExit(), 0) << t->dump();
}

// A tool in the program directory comes first, as in a run. It runs
// without a terminal, so nothing it does can reach the screen.
TEST_F(ToolHelp, AToolOfTheProgramDirectoryComesFirstAndGetsNoTerminal) {
  std::ofstream(path("zip")) << "#!/bin/sh\n"
                                "echo \"made-up usage $1\"\n"
                                "if (: </dev/tty) 2>/dev/null; then echo \"has a terminal\"; "
                                "else echo \"no terminal\"; fi\n";
  fs::permissions(path("zip"), fs::perms::owner_all);
  auto t = StartAtOptionsField();
  ChooseHostTool(*t, 0);
  ASSERT_TRUE(t->waitForText("Help On zip -h")) << t->dump();
  ASSERT_TRUE(t->waitForText("made-up usage -h")) << t->dump();
  EXPECT_TRUE(t->waitForText("no terminal")) << t->dump();
  t->sendKey(Key::Esc);
  ASSERT_TRUE(t->waitForTextGone("Help On zip -h")) << t->dump();
  t->sendKey(Key::Esc);
  t->sendKey(Key::Esc);
  EXPECT_EQ(t->waitForExit(), 0) << t->dump();
}

}  // namespace
}  // namespace e2e
