/*
 * Turns a tool's configuration into one OpenBox call: fixed interior corners, plain colours,
 * growing placement and the upper-cased program name as title.
 */
#include "shell/run_box.h"

#include "dialogs/boxes.h"
#include "dialogs/colours.h"
#include "dialogs/text.h"

namespace shell {

void OpenRunBox(const config::ToolConfig& tool) {
  constexpr screen::Rect kInterior{2, 4, 78, 22};
  dialogs::OpenBox(kInterior.x1, kInterior.y1, kInterior.x2, kInterior.y2, dialogs::PlainColours(),
                   dialogs::UpperCase(tool.programName()), dialogs::BoxStyle::Framed,
                   screen::kGrowing);
}

}  // namespace shell
