#include "dialogs/command_helpers.h"

#include <algorithm>
#include <string>
#include <vector>

#include "dialogs/child_environment.h"
#include "os/command.h"
#include "os/process_foreground.h"
#include "runner/run_in_window.h"
#include "toolkit/console.h"

namespace dialogs {
namespace {

// The attribute of a child's output in a run window.
constexpr uint8_t kRunAttr = 0x0F;
// The terminal's own look for a command that has the whole screen.
constexpr uint8_t kTerminalAttr = 0x07;

enum class Pause { No, Yes };

// The real terminal goes to the command and comes back repainted.
void RunOnTerminal(std::string_view command, Pause pause) {
  toolkit::Backend& backend = toolkit::TheConsole().backend();
  const os::Environment& environment = ChildEnvironment();
  backend.suspend();
  os::ClearTerminal();
  const auto ran =
      os::RunInForeground(os::CommandArguments(environment, command, true), environment);
  // A command that could not be executed still pauses; one that could not
  // even be started does not.
  if (ran && pause == Pause::Yes)
    os::PromptForKeyOnTerminal("\r\n" + std::string(runner::kPausePrompt));
  backend.resume();
}

// A terminal that cannot be handed over gets the same on its screen: the
// command runs on a pty drawn over the whole of it, cleared first, with the
// whole screen as the text window for the pause, and the screen as it was
// comes back afterwards.
void RunOnScreen(std::string_view command, Pause pause) {
  toolkit::Console& console = toolkit::TheConsole();
  toolkit::Screen& screen = console.screen();
  const toolkit::Rect whole = screen.bounds();
  const std::vector<toolkit::Cell> saved = screen.save(whole);
  const toolkit::Cursor cursor = screen.cursor();
  const toolkit::Rect textWindow = console.textWindow();
  const uint8_t textAttr = console.textAttr();

  console.setTextWindow(whole);
  console.setTextAttr(kTerminalAttr);
  console.clearTextWindow();
  const auto run = pause == Pause::Yes ? runner::RunInWindowAndWait : runner::RunInWindow;
  run(command, true, 1, 1, uint8_t(std::min(whole.x2, 255)), uint8_t(std::min(whole.y2, 255)),
      kTerminalAttr, ChildEnvironment());

  screen.restore(whole, saved);
  console.setTextWindow(textWindow);
  console.setTextAttr(textAttr);
  screen.setCursor(cursor.x, cursor.y);
}

void RunOnWholeScreen(std::string_view command, Pause pause) {
  // Only a terminal with an input descriptor of its own is a real one.
  if (toolkit::TheConsole().backend().inputFd() >= 0) {
    RunOnTerminal(command, pause);
  } else {
    RunOnScreen(command, pause);
  }
}

}  // namespace

void RunDosCommand(std::string_view command) {
  RunOnWholeScreen(command, Pause::No);
}

void RunDosCommandAndWait(std::string_view command) {
  RunOnWholeScreen(command, Pause::Yes);
}

void RunCommandInWindow(std::string_view command, uint8_t left, uint8_t top, uint8_t right,
                        uint8_t bottom) {
  runner::RunInWindow(command, true, left, top, right, bottom, kRunAttr, ChildEnvironment());
}

void RunCommandInWindowAndWait(std::string_view command, uint8_t left, uint8_t top, uint8_t right,
                               uint8_t bottom) {
  runner::RunInWindowAndWait(command, true, left, top, right, bottom, kRunAttr, ChildEnvironment());
}

}  // namespace dialogs
