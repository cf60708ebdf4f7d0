// Boxes on the real terminal, one step per key: a backdrop, two nested boxes
// and a message box over them; then the boxes close one by one and the
// program ends. The last row (25: the demo wants at least 80 x 25) names
// the current step, and is drawn last, so a test that sees it knows the rest
// of the screen is up to date.

#include <string>

#include "dialogs/boxes.h"
#include "dialogs/colour_uses.h"
#include "dialogs/colours.h"
#include "terminal/console.h"
#include "terminal/ncurses_backend.h"

namespace {

using dialogs::BoxStyle;

void ShowStep(const std::string& step) {
  screen::Screen& screen = terminal::TheConsole().screen();
  const std::string text = "step: " + step;
  const int row = screen.height();
  screen.fill({1, row, 40, row}, U' ', 0x0F);
  screen.write(1, row, text, 0x0F);
}

}  // namespace

int main() {
  terminal::NcursesBackend backend(dialogs::ColoursInUse(), 80, 25);
  terminal::ConsoleScope scope(backend);
  terminal::Console& console = terminal::TheConsole();

  console.screen().fill({1, 1, 80, 24}, dialogs::kBackdropChar, 0x07);
  dialogs::OpenBox(5, 3, 70, 20, dialogs::BlueColours(), "OUTER", BoxStyle::Framed);
  console.writeText("outer text");
  dialogs::OpenBox(20, 6, 50, 12, dialogs::CyanColours(), "INNER", BoxStyle::Framed);
  console.writeText("inner text");
  dialogs::OpenBox(55, 15, 65, 17, dialogs::PlainColours(), "", BoxStyle::Plain);
  console.writeText("plain");
  ShowStep("message");
  dialogs::MessageBox("Boxes are open", "MESSAGE");

  ShowStep("message closed");
  console.readKey();
  dialogs::CloseBox();
  dialogs::CloseBox();
  ShowStep("inner closed");
  console.readKey();
  dialogs::CloseBox();
  ShowStep("outer closed");
  console.readKey();
  // Every box closed: the innermost interior is the whole screen again.
  return dialogs::TopBoxInterior() == console.screen().bounds() ? 0 : 1;
}
