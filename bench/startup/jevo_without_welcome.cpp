// JEVO as built, on the real terminal, with its delays skipped: the 950 ms
// welcome banner is the one wait before the first menu, and the benchmark
// times everything else.

#include <optional>

#include "shell/start_up.h"
#include "terminal/ncurses_backend.h"

namespace {

// The real terminal in all but its delay.
class NoDelayTerminal : public toolkit::Backend {
 public:
  explicit NoDelayTerminal(toolkit::Backend& terminal) : terminal_(terminal) {}

  int width() const override { return terminal_.width(); }
  int height() const override { return terminal_.height(); }
  bool monochrome() const override { return terminal_.monochrome(); }
  void present(const toolkit::Screen& screen) override { terminal_.present(screen); }
  toolkit::Key waitKey(int timeoutMs) override { return terminal_.waitKey(timeoutMs); }
  int inputFd() const override { return terminal_.inputFd(); }
  void bell() override { terminal_.bell(); }
  void delay(int) override {}
  void suspend() override { terminal_.suspend(); }
  void resume() override { terminal_.resume(); }

 private:
  toolkit::Backend& terminal_;
};

}  // namespace

int main() {
  std::optional<toolkit::NcursesBackend> terminal;
  std::optional<NoDelayTerminal> withoutDelay;
  return shell::StartShell([&]() -> toolkit::Backend& {
    terminal.emplace();
    return withoutDelay.emplace(*terminal);
  });
}
