#pragma once

#include <optional>
#include <string>

#include "screen/colour_set.h"
#include "toolkit/window.h"

namespace terminal {
class Console;
}

namespace toolkit {

// How a framed component such as a menu list or a pick list looks: its
// colour set (each component names the roles it uses), and for its window
// the frame (Role::Frame), title (Role::Title) and shadow (Role::Shadow).
struct ComponentLook {
  screen::ColourSet colours;
  std::optional<FrameChars> frame;  // none: no frame, title or shadow
  bool shadow = false;              // a drop shadow beside and below the frame
  std::string title;                // centred on the top frame line
};

// The window look of a component, in the attributes of the console's display
// (without one: of the program's console).
WindowLook WindowLookOf(const terminal::Console& console, const ComponentLook& look);
WindowLook WindowLookOf(const ComponentLook& look);

}  // namespace toolkit
