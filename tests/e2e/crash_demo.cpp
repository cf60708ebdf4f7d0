// The terminal backend up in colour, then a real crash on the first key: "f"
// writes to a page that may not be written, "a" aborts. Row 25 says it is
// ready.

#include <sys/mman.h>

#include <cstdlib>

#include "terminal/console.h"
#include "terminal/ncurses_backend.h"

int main() {
  terminal::NcursesBackend backend(terminal::ColourUses{});
  terminal::ConsoleScope scope(backend);
  terminal::Console& console = terminal::TheConsole();
  console.screen().fill({1, 1, 80, 25}, U' ', 0x1E);
  console.screen().write(1, 25, "crash demo ready", 0x1E);
  console.screen().showCursor(false);
  const terminal::Key key = console.readKey();
  if (key.ch == U'a') std::abort();
  // Not a null pointer, which a sanitizer would report before any fault.
  void* page = ::mmap(nullptr, 4096, PROT_NONE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  *static_cast<volatile int*>(page) = 1;
  return 0;
}
