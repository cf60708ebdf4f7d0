/*
 * Runs the configuration editor on an ncurses console and returns its exit code.
 */
#include "editor/jvcfg.h"
#include "toolkit/console.h"
#include "toolkit/ncurses_backend.h"

int main() {
  toolkit::NcursesBackend terminal;
  toolkit::ConsoleScope scope(terminal);
  return editor::RunJvcfg();
}
