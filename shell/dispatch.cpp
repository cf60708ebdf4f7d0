/*
 * Alternates between the menu and the command it reports, clearing the menu before each command
 * and drawing it again on the next pass.
 */
#include "shell/dispatch.h"

#include "dialogs/screen_lines.h"
#include "shell/commands.h"
#include "shell/done_line.h"
#include "shell/main_menu.h"
#include "shell/shell_state.h"
#include "shell/terminal_session.h"

namespace shell {

void RunMainMenu() {
  terminal::Console& console = ShellConsole();
  toolkit::Menu& menu = MainMenu();
  for (;;) {
    if (!menu.isOnScreen()) menu.draw(console);
    ShowDoneLine();
    const toolkit::MenuReport report = menu.process(console);
    if (report.kind == toolkit::MenuReport::Kind::Quit) return;
    if (report.kind != toolkit::MenuReport::Kind::Select) continue;
    // The backdrop shows while the command owns the screen.
    menu.erase();
    HelpLine().erase();
    RunShellCommand(report.key);
    dialogs::ClearBottomLine();
    HelpLine().draw(console);
    // Checked only after a command returns, so a command can end the loop by setting this flag in
    // the shared state.
    if (State().ExitRequested) return;
  }
}

}  // namespace shell
