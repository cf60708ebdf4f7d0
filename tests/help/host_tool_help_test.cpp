#include "help/host_tool_help.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "config/config_files.h"
#include "terminal/console.h"
#include "terminal/headless_backend.h"

namespace help {
namespace {

namespace fs = std::filesystem;

// Tools made up for each test in a program directory of their own, which
// comes first on the tools' PATH.
std::string Padded(const std::string& text, size_t width) {
  return text + std::string(width - text.size(), ' ');
}

class HostToolHelpTest : public ::testing::Test {
 protected:
  // The members term and scope are built before this body runs, which screen() below relies on.
  // mkdtemp writes the real name over the X's, so dir_ is set only after the call.
  HostToolHelpTest() {
    std::string pattern = (fs::temp_directory_path() / "tool-help-test-XXXXXX").string();
    EXPECT_NE(::mkdtemp(pattern.data()), nullptr);
    dir_ = pattern;
    config::Defaults().clear();
    EXPECT_TRUE(config::Defaults().setProgramDir(dir_ + "/"));
    // Dots instead of blanks let a test tell cells the box has painted from cells it left alone.
    screen().fill(screen().bounds(), U'.', 0x07);
  }
  ~HostToolHelpTest() override {
    config::Defaults().clear();
    fs::remove_all(dir_);
  }

  // The stream is a temporary, so the script is flushed and closed before chmod and before
  // anything runs it.
  void tool(const std::string& name, const std::string& script, mode_t mode = 0755) {
    std::ofstream(dir_ + "/" + name) << script;
    ::chmod((dir_ + "/" + name).c_str(), mode);
  }

  screen::Screen& screen() { return terminal::TheConsole().screen(); }
  std::string row(int y, int x1 = 1, int x2 = 80) { return screen().rowText(y, x1, x2); }
  bool shows(std::string_view text) {
    for (int y = 1; y <= 25; ++y)
      if (row(y).find(text) != std::string::npos) return true;
    return false;
  }

  std::string dir_;
  terminal::HeadlessBackend term{80, 25};
  terminal::ConsoleScope scope{term};
};

// A line wider than the box goes on on the next row, broken at a blank and
// indented as the line is, never cut inside a word or a character; a tab
// stands for its blanks.
TEST_F(HostToolHelpTest, LongLinesAreFoldedAtBlanksToTheBoxsWidth) {
  const std::string words =
      "-a all -b both -c count -d dir -e each -f file -g glob -h help "
      "-i in -j junk -k keep -l list -m move -n none -o out";
  const std::string option =
      "  -x  exclude the files whose names match any of the patterns that follow it, [-xi list]";
  tool("jvlong", "#!/bin/sh\nprintf '%s\\n%s\\n\\tend 漢字\\n' '" + words + "' '" + option + "'\n");
  term.then([&] {
    EXPECT_EQ(
        row(3, 4, 78),
        Padded("-a all -b both -c count -d dir -e each -f file -g glob -h help -i in -j", 75));
    EXPECT_EQ(row(4, 4, 78), Padded("junk -k keep -l list -m move -n none -o out", 75));
    EXPECT_EQ(
        row(5, 4, 78),
        Padded("  -x  exclude the files whose names match any of the patterns that follow", 75));
    EXPECT_EQ(row(6, 4, 78), Padded("  it, [-xi list]", 75));
    EXPECT_EQ(row(7, 4, 18), "        end 漢字");
  });
  term.keys({terminal::kbEsc});
  ShowHostToolHelp({"jvlong", {}});
}

// What the tool prints for its help arguments, on either stream, scrolls
// in the help box; Esc puts the screen back.
TEST_F(HostToolHelpTest, ShowsWhatTheToolPrintsInAHelpBoxThatScrolls) {
  tool("jvtool",
       "#!/bin/sh\n"
       "[ \"$1 $2\" = \"-h --all\" ] || exit 1\n"
       "echo 'usage: jvtool [-q] FILE'\n"
       "echo '  -q  quiet' >&2\n"
       "i=3; while [ $i -le 40 ]; do echo \"line $i\"; i=$((i + 1)); done\n");
  const screen::Screen before = screen();
  term.then([&] {
    // The box leaves the screen's top line in sight.
    EXPECT_EQ(row(1), std::string(80, '.'));
    EXPECT_NE(row(2).find("Help On jvtool -h --all"), std::string::npos) << row(2);
    EXPECT_EQ(row(3, 4, 27), "usage: jvtool [-q] FILE ");
    EXPECT_EQ(row(4, 4, 14), "  -q  quiet");
    EXPECT_EQ(row(21, 4, 10), "line 19");
    EXPECT_EQ(row(22, 3, 78), std::string(76, ' '));
    EXPECT_NE(row(23).find("Esc: back"), std::string::npos);
    EXPECT_EQ(screen().at(4, 3).attr, 0x70);
  });
  term.keys({terminal::kbCtrlPgDn});
  term.then([&] { EXPECT_NE(row(21).find("line 40"), std::string::npos) << row(21); });
  term.keys({terminal::kbEsc});
  ShowHostToolHelp({"jvtool", {"-h", "--all"}});
  EXPECT_EQ(screen().cells(), before.cells());
  EXPECT_TRUE(term.scriptDone());
}

// Enter, Space and Esc each close the help box; the moving keys scroll.
TEST_F(HostToolHelpTest, EnterSpaceAndEscCloseTheHelpBox) {
  tool("jvtool", "#!/bin/sh\necho usage: jvtool\n");
  const screen::Screen before = screen();
  for (const terminal::Key key : {terminal::kbEnter, terminal::kbSpace, terminal::kbEsc}) {
    term.then([&] { EXPECT_NE(row(23).find("Enter, Space, Esc: back"), std::string::npos); });
    term.keys({terminal::kbDown, key});
    ShowHostToolHelp({"jvtool", {}});
    EXPECT_EQ(screen().cells(), before.cells());
    EXPECT_TRUE(term.scriptDone());
  }
}

TEST_F(HostToolHelpTest, AToolWithoutHelpToShowIsReported) {
  tool("jvquiet", "#!/bin/sh\nexit 0\n");
  tool("jvplain", "#!/bin/sh\necho usage\n", 0644);
  tool("jvbroken", "#!/nonexistent/interpreter\n");
  struct Case {
    std::string program, message, title;
  };
  const std::vector<Case> cases = {
      {"jvnosuch", "JVNOSUCH IS NOT INSTALLED", " Notice "},
      {"jvplain", "JVPLAIN IS NOT INSTALLED", " Notice "},
      {"jvquiet", "JVQUIET PRINTED NO HELP", " Notice "},
      {"jvbroken", "CANNOT RUN", " ERROR "},
  };
  const screen::Screen before = screen();
  for (const Case& c : cases) {
    term.then([&] {
      EXPECT_TRUE(shows(c.message)) << c.program;
      EXPECT_TRUE(shows("═" + c.title + "═")) << c.program;
      EXPECT_FALSE(shows("Help On")) << c.program;
    });
    term.keys({terminal::kbEnter});
    ShowHostToolHelp({c.program, {"--help"}});
    EXPECT_EQ(screen().cells(), before.cells()) << c.program;
  }
  EXPECT_TRUE(term.scriptDone());
}

}  // namespace
}  // namespace help
