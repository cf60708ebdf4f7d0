#include <optional>

#include "shell/start_up.h"
#include "toolkit/ncurses_backend.h"

int main() {
  // The terminal is taken over only when the shell first needs the screen.
  std::optional<toolkit::NcursesBackend> terminal;
  return shell::StartShell([&]() -> toolkit::Backend& { return terminal.emplace(); });
}
