#include "dialogs/boxes.h"
#include "dialogs/colours.h"
#include "dialogs/screen_lines.h"
#include "toolkit/console.h"
#include "toolkit/ncurses_backend.h"

int main() {
  toolkit::NcursesBackend terminal;
  toolkit::ConsoleScope scope(terminal);
  toolkit::TheConsole().screen().showCursor(false);
  dialogs::PaintBackdrop();
  dialogs::ClearTopLine();
  dialogs::ClearBottomLine();
  dialogs::MessageBox(" J*E*V*O  :  THE ARCHIVER ENHANSEMENT TOOL v1.2", " WELCOME ");
  return 0;
}
