#pragma once

#include "terminal/readable_colours.h"

namespace dialogs {

// The colours both programs draw: every colour value of the colour table
// and the fixed attributes, with the distinctions among them the screens
// rely on, for a terminal with colours of its own to keep apart.
const terminal::ColourUses& ColoursInUse();

}  // namespace dialogs
