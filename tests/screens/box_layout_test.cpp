// Every kind of box and screen of both programs, opened at several sizes of
// the terminal and resized while it is open: its frame stays whole where
// the placement rule puts it, and back at 80 x 25 the screen is the one the
// box shows when it opens at 80 x 25.

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "config/config_files.h"
#include "dialogs/boxes.h"
#include "dialogs/choose_file.h"
#include "dialogs/command_helpers.h"
#include "dialogs/prompts.h"
#include "dialogs/screen_lines.h"
#include "editor/program_options_screen.h"
#include "editor/tool_config_screen.h"
#include "help/help.h"
#include "help/host_tool_help.h"
#include "screen/placement.h"
#include "screen/text_columns.h"
#include "shell/change_directory.h"
#include "shell/directory_utilities.h"
#include "shell/main_menu.h"
#include "shell/run_box.h"
#include "shell/select_files.h"
#include "shell/shell_state.h"
#include "terminal/console.h"
#include "terminal/headless_backend.h"
#include "tests/os/scratch_tree.h"

namespace {

namespace fs = std::filesystem;
using screen::Anchors;
using screen::Edge;
using terminal::Key;

struct Size {
  int width, height;
};

// A box: how to open it (it then waits for keys, after `opening`), the
// keys that close it, and its outer rectangle at 80 x 25 with the way it
// follows the screen.
struct BoxCase {
  const char* name;
  std::function<void()> open;
  std::vector<Key> opening, close;
  screen::Rect frame;
  Anchors anchors;
  // Whether what it shows stays as it is while it is open; the directory
  // tree fills in as it is read.
  bool settled = true;
};

void PrintTo(const BoxCase& c, std::ostream* out) {
  *out << c.name;
}

// The frame of a centred prompt of `length` cells and `extra` more, on rows
// 10 to `bottom` of its interior.
screen::Rect CentredFrame(int length, int extra, int bottom) {
  const dialogs::Columns cols = dialogs::CenteredColumns(length, extra);
  return {cols.x1 - 1, 9, cols.x2 + 1, bottom + 1};
}

const std::string kYesNo = " Deleting File(s), Continue? <Y/N>:";

const BoxCase kCases[] = {
    {"MessageBox",
     [] { dialogs::MessageBox("Disk full", " ERROR "); },
     {},
     {terminal::kbEnter},
     CentredFrame(12, 8, 15),
     screen::kCentred},
    {"Notice",
     [] {
       dialogs::ShowNotice("Copying", "Please Wait");
       terminal::TheConsole().readKey();
       dialogs::HideNotice();
     },
     {},
     {terminal::kbEnter},
     CentredFrame(7, 8, 14),
     screen::kCentred},
    {"YesNoPrompt",
     [] { dialogs::AskYesNo("Deleting File(s), Continue?"); },
     {},
     {terminal::kbEsc},
     CentredFrame(screen::TextColumns(kYesNo), 8, 12),
     screen::kCentred},
    {"TextPrompt",
     [] { dialogs::AskString("Copy to Dir: ", 40, dialogs::AnswerCase::AsTyped); },
     {},
     {terminal::kbEsc},
     CentredFrame(13, 44, 12),
     screen::kCentred},
    {"ExtensionPrompt",
     [] { dialogs::AskExtension("zip"); },
     {},
     {terminal::kbEnter},
     {19, 5, 61, 9},
     screen::kCentred},
    {"FileDialog",
     [] {
       std::string chosen;
       dialogs::ChooseFile(".*", "", " Choose a File ", chosen);
     },
     {},
     {terminal::kbEsc},
     {16, 4, 64, 20},
     screen::kGrowing},
    {"TallHelpScreen",
     [] { help::ShowHelp(4); },
     {},
     {terminal::kbEnter},
     {2, 1, 79, 21},
     screen::kCentred},
    {"HostToolHelp",
     [] { help::ShowHostToolHelp(help::HostTools().front()); },
     {},
     {terminal::kbEsc},
     {2, 2, 79, 24},
     {Edge::Centre, Edge::Start, Edge::Centre, Edge::End}},
    {"SubMenu",
     [] {
       shell::BuildMainMenu();
       shell::MainMenu().process(terminal::TheConsole());
       shell::MainMenu().erase();
     },
     {terminal::Typed('j')},
     {terminal::kbEsc, terminal::kbEsc},
     {2, 2, 22, 11},
     screen::kFromTopLeft},
    {"SelectFiles",
     [] { shell::SelectFiles("*.*"); },
     {},
     {terminal::kbEsc},
     {1, 3, 39, 23},
     {Edge::Start, Edge::Start, Edge::Centre, Edge::End}},
    {"DirectoryTree",
     [] { shell::ChangeDirectory(); },
     {},
     {terminal::kbEsc, terminal::kbEnter},
     {49, 2, 76, 23},
     {Edge::Centre, Edge::Start, Edge::End, Edge::End},
     false},
    {"FileUtilities",
     [] { shell::DirectoryUtilities("*.*"); },
     {},
     {terminal::kbEsc},
     {9, 3, 71, 16},
     screen::kGrowing},
    {"RunWindow",
     [] {
       config::ToolConfig tool;
       tool.setProgramName("printf");
       shell::OpenRunBox(tool);
       dialogs::RunCommandInWindowAndWait("printf 'one\\ntwo\\nthree\\n'", {3, 6, 78, 10},
                                          {.name = "printf"});
       dialogs::CloseBox();
     },
     {},
     {terminal::kbSpace},
     {1, 3, 79, 23},
     screen::kGrowing},
    {"ToolConfigScreen",
     [] { editor::EditToolConfig(config::tkArchive, ""); },
     {},
     {terminal::kbEsc},
     {2, 3, 74, 20},
     screen::kCentred},
    {"ProgramOptionsScreen",
     [] { editor::EditProgramOptions(); },
     {},
     {terminal::kbEsc},
     {20, 6, 77, 18},
     screen::kCentred},
};

// Each box is opened at these sizes, then resized larger, smaller and back.
constexpr Size kOpenedAt[] = {{80, 25}, {80, 24}, {120, 40}, {200, 60}};
constexpr Size kResizedTo[] = {{200, 60}, {80, 24}, {120, 40}, {80, 25}};

// The shell's backdrop and help lines, which the boxes lie over.
void PaintBase() {
  terminal::TheConsole().setTextAttr(0x17);
  dialogs::PaintBackdrop();
  dialogs::ClearTopLine();
  dialogs::WriteTopLine("The top line");
  dialogs::ClearBottomLine();
  dialogs::WriteBottomLine("The bottom line");
}

bool OneOf(char32_t ch, std::u32string_view set) {
  return set.find(ch) != std::u32string_view::npos;
}

// Each case in a scratch directory of its own (with a tool whose help the
// host help shows), on the shell's backdrop and help lines.
class BoxLayoutTest : public os_test::ScratchTree, public testing::WithParamInterface<BoxCase> {
 protected:
  void SetUp() override {
    ScratchTree::SetUp();
    ASSERT_EQ(::chdir(root().c_str()), 0);
    for (const char* name : {"alpha.txt", "beta.zip", "gamma.txt"}) std::ofstream(name) << name;
    fs::create_directory("sub");
    std::ofstream("zip") << "#!/bin/sh\nprintf 'usage: zip [-options]\\n  -h  this help\\n'\n";
    ::chmod("zip", 0755);
    config::Defaults().clear();
    ASSERT_TRUE(config::Defaults().setProgramDir(root() + "/"));
    shell::ResetState();
  }
  void TearDown() override {
    config::Defaults().clear();
    ScratchTree::TearDown();
  }

  // Opens the box on a terminal of `size` over the shell's backdrop and
  // help lines; `whileOpen` adds to the script what is done once the box
  // waits for keys, before the keys that close it.
  static void WithBoxOpen(const BoxCase& c, Size size,
                          const std::function<void(terminal::HeadlessBackend&)>& whileOpen) {
    terminal::HeadlessBackend term(size.width, size.height);
    terminal::ConsoleScope scope(term);
    PaintBase();
    for (const Key key : c.opening) term.keys({key});
    whileOpen(term);
    for (const Key key : c.close) term.keys({key});
    c.open();
    EXPECT_TRUE(term.scriptDone());
  }

  // Opens the box at `size`, resizes it as kResizedTo says and checks its
  // frame at every size; returns the screen it showed back at 80 x 25.
  screen::Screen OpenAndResize(const BoxCase& c, Size size) {
    screen::Screen last(1, 1);
    WithBoxOpen(c, size, [&](terminal::HeadlessBackend& term) {
      term.then([&, size] { ExpectFrame(c, size); });
      for (const Size to : kResizedTo) {
        term.then([&term, to] { term.resize(to.width, to.height); });
        term.then([&, to] {
          ExpectFrame(c, to);
          last = terminal::TheConsole().screen();
        });
      }
    });
    return last;
  }

  // The frame's corners and sides stand where the rule puts the frame.
  static void ExpectFrame(const BoxCase& c, Size size) {
    const screen::Screen& s = terminal::TheConsole().screen();
    const screen::Rect f = screen::PlaceOnScreen(c.frame, c.anchors, size.width, size.height);
    SCOPED_TRACE(testing::Message() << "at " << size.width << " x " << size.height);
    ASSERT_EQ(s.width(), size.width);
    ASSERT_TRUE(s.inside(f.x1, f.y1) && s.inside(f.x2, f.y2));
    EXPECT_TRUE(OneOf(s.at(f.x1, f.y1).ch, U"┌╒╔")) << Picture(s);
    EXPECT_TRUE(OneOf(s.at(f.x2, f.y1).ch, U"┐╕╗")) << Picture(s);
    EXPECT_TRUE(OneOf(s.at(f.x1, f.y2).ch, U"└╘╚")) << Picture(s);
    EXPECT_TRUE(OneOf(s.at(f.x2, f.y2).ch, U"┘╛╝")) << Picture(s);
    for (int y = f.y1 + 1; y < f.y2; ++y) {
      EXPECT_TRUE(OneOf(s.at(f.x1, y).ch, U"│║├")) << "row " << y << "\n" << Picture(s);
      EXPECT_TRUE(OneOf(s.at(f.x2, y).ch, U"│║┤")) << "row " << y << "\n" << Picture(s);
    }
  }

  static std::string Picture(const screen::Screen& s) {
    std::string text;
    for (int y = 1; y <= s.height(); ++y) text += s.rowText(y) + "\n";
    return text;
  }
};

TEST_P(BoxLayoutTest, StaysWholeWhereTheRulePutsItAndComesBackAsItOpenedAt80x25) {
  const BoxCase& c = GetParam();
  // The box as it opens at 80 x 25, and as it is resized back there.
  screen::Screen opened(1, 1);
  WithBoxOpen(c, {80, 25}, [&](terminal::HeadlessBackend& term) {
    term.then([&] { opened = terminal::TheConsole().screen(); });
  });
  for (const Size size : kOpenedAt) {
    SCOPED_TRACE(testing::Message() << "opened at " << size.width << " x " << size.height);
    const screen::Screen back = OpenAndResize(c, size);
    if (!c.settled) continue;
    ASSERT_EQ(back.width(), 80);
    EXPECT_EQ(back.cells(), opened.cells()) << Picture(back) << "\nopened at 80 x 25:\n"
                                            << Picture(opened);
    EXPECT_EQ(back.cursor(), opened.cursor());
  }
}

INSTANTIATE_TEST_SUITE_P(Boxes, BoxLayoutTest, testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<BoxCase>& info) {
                           return std::string(info.param.name);
                         });

}  // namespace
