#include <iterator>
#include <string>
#include <vector>

#include "dialogs/colours.h"
#include "dialogs/screen_lines.h"
#include "help/help.h"
#include "help/host_tool_help.h"
#include "terminal/console.h"
#include "toolkit/pick_list.h"

namespace help {
namespace {

struct ProgramEntry {
  const char* name;
  uint16_t topic;
};

// In the order of the list; the second name has its trailing blank.
constexpr ProgramEntry kPrograms[] = {
    {"PKZIP", 33},   {"PKUNZIP ", 34}, {"LHARC/LHA", 35}, {"PKPAK", 28},
    {"PKUNPAK", 29}, {"PKARC", 37},    {"PKUNARC", 38},   {"ZOO", 39},
    {"ARCE", 36},    {"SCAN", 30},     {"CLEAN", 101},    {"PKLITE", 102},
};
constexpr size_t kProgramCount = std::size(kPrograms);

// Nine rows at 80 x 25, so that the entries scroll; the list grows into the
// extra rows of a larger screen.
constexpr screen::Rect kInterior{10, 4, 20, 12};
constexpr screen::Anchors kGrowsDown{screen::Edge::Centre, screen::Edge::Centre,
                                     screen::Edge::Centre, screen::Edge::End};
constexpr int kEntryWidth = 10;

// The bottom line while the list is shown: what typing does in it (Esc
// shows the main help screen, as every list of help topics does).
constexpr std::string_view kListHint =
    " Letters: go to a name    Enter: its help    Esc: MAIN MENU Help ";

// With 12 table entries, index 1 gives topic 34 and index 12 gives the first host tool,
// HostTools()[0]. The pointer stays good after the return because HostTools keeps its list in a
// static.
ProgramHelp ChoiceAt(size_t index) {
  if (index < kProgramCount) return {kPrograms[index].topic, nullptr};
  return {kMainMenuTopic, &HostTools()[index - kProgramCount]};
}

}  // namespace

ProgramHelp ChooseProgramHelp() {
  std::vector<std::string> names;
  for (const ProgramEntry& p : kPrograms) names.emplace_back(p.name);
  for (const HostTool& tool : HostTools()) names.emplace_back(tool.program);
  screen::Screen& screen = terminal::TheConsole().screen();
  const screen::Rect bottomLine{1, screen.height(), screen.width(), screen.height()};
  const screen::SavedCells savedLine = screen.save(bottomLine);
  dialogs::ClearBottomLine();
  dialogs::WriteBottomLine(kListHint);
  toolkit::PickList list({kInterior, kGrowsDown}, kEntryWidth,
                         {dialogs::GreyColours(), toolkit::kDoubleFrame, false, "Select Program"},
                         std::move(names));
  ProgramHelp choice;
  for (;;) {
    const toolkit::PickReport report = list.process();
    if (report.kind == toolkit::PickReport::Kind::Select) {
      choice = ChoiceAt(report.index);
      break;
    }
    if (report.kind == toolkit::PickReport::Kind::Cancel) break;
  }
  list.erase();
  screen.restore(savedLine);
  return choice;
}

}  // namespace help
