// JEVO as built, on the real terminal, with its delays skipped: the 950 ms
// welcome banner is the one wait before the first menu, and the benchmarks
// (start-up, resizes) time everything else.

#include <optional>

#include "dialogs/colour_uses.h"
#include "shell/start_up.h"
#include "terminal/ncurses_backend.h"

namespace {

// The real terminal in all but its delay; its resizes reach the program.
class NoDelayTerminal : public terminal::Backend {
 public:
  explicit NoDelayTerminal(terminal::Backend& terminal) : terminal_(terminal) {
    terminal_.setSizeChangeHandler([this] { tellSizeChanged(); });
  }

  int width() const override { return terminal_.width(); }
  int height() const override { return terminal_.height(); }
  bool monochrome() const override { return terminal_.monochrome(); }
  void present(const screen::Screen& screen) override { terminal_.present(screen); }
  terminal::Key waitKey(int timeoutMs) override { return terminal_.waitKey(timeoutMs); }
  int inputFd() const override { return terminal_.inputFd(); }
  terminal::Key pendingKey() override { return terminal_.pendingKey(); }
  void bell() override { terminal_.bell(); }
  void delay(int) override {}
  void suspend() override { terminal_.suspend(); }
  void resume() override { terminal_.resume(); }

 private:
  terminal::Backend& terminal_;
};

}  // namespace

int main() {
  std::optional<terminal::NcursesBackend> terminal;
  std::optional<NoDelayTerminal> withoutDelay;
  return shell::StartShell([&]() -> terminal::Backend& {
    terminal.emplace(dialogs::ColoursInUse());
    return withoutDelay.emplace(*terminal);
  });
}
