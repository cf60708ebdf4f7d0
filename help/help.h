#pragma once

#include <cstdint>

#include "terminal/key_map.h"

namespace help {

// Shows the help screen of a topic in a framed grey box until a key is
// pressed; the screen under it comes back as it was. A number that no
// screen lists shows the general screen of the menus (topic 0).
void ShowHelp(uint16_t topic);

// The help hook of the programs' key maps: menus, lists, prompts and the
// viewer show the screen of their help index; a data-entry screen shows the
// "Select Program" list for its options field (index 3), then the help of
// the program chosen, and the setup screen for its other described fields
// (1, 2, 4, 5, 6).
void HelpRequestHandler(terminal::ComponentKind kind, uint16_t index);

// The topic every menu help request with no screen of its own falls back to.
inline constexpr uint16_t kMainMenuTopic = 0;

struct HostTool;

// What "Select Program" gave: one of the host's tools, or else a topic.
struct ProgramHelp {
  uint16_t topic = kMainMenuTopic;
  const HostTool* hostTool = nullptr;
};

// The "Select Program" list of outside programs: the programs of the help
// screens, then the host's tools. Gives the topic of a program chosen among
// the first, the tool chosen among the others, or topic 0 when the list was
// left with Esc.
ProgramHelp ChooseProgramHelp();

}  // namespace help
