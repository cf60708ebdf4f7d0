#pragma once

#include "dialogs/boxes.h"
#include "terminal/console.h"

namespace dialogs_test {

// Whether every box that was opened is closed again: the innermost box
// interior is then the whole screen.
inline bool NoBoxOpen() {
  return dialogs::TopBoxInterior() == terminal::TheConsole().screen().bounds();
}

}  // namespace dialogs_test
