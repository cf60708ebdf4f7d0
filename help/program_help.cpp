#include <string>
#include <vector>

#include "dialogs/colours.h"
#include "help/help.h"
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

constexpr toolkit::Rect kInterior{10, 4, 20, 12};
constexpr int kEntryWidth = 10;

}  // namespace

uint16_t ChooseProgramHelp() {
  std::vector<std::string> names;
  for (const ProgramEntry& p : kPrograms) names.emplace_back(p.name);
  toolkit::PickList list(kInterior, kEntryWidth,
                         {dialogs::GreyColours(), toolkit::kDoubleFrame, false, "Select Program"},
                         std::move(names));
  uint16_t topic = kMainMenuTopic;
  for (;;) {
    const toolkit::PickReport report = list.process();
    if (report.kind == toolkit::PickReport::Kind::Select) {
      topic = kPrograms[report.index].topic;
      break;
    }
    if (report.kind == toolkit::PickReport::Kind::Cancel) break;
  }
  list.erase();
  return topic;
}

}  // namespace help
