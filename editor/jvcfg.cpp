/*
 * Runs the configuration program from its welcome to its exit code. RunJvcfg installs the message
 * reporter before anything is loaded, then fills the shared defaults and loaded configurations,
 * builds the menu and loops. A pass of the loop draws the menu, waits for a choice and hands its
 * key to RunMenuAction, which works on the same shared records. At the end the help line and the
 * menu go before the screen is cleared.
 */
#include "editor/jvcfg.h"

#include <cstdio>

#include "config/config_files.h"
#include "dialogs/boxes.h"
#include "dialogs/screen_lines.h"
#include "editor/config_menu.h"
#include "editor/entry_common.h"
#include "editor/menu_actions.h"
#include "os/fatal_signals.h"
#include "os/runtime_error.h"
#include "terminal/console.h"
#include "toolkit/help_window.h"

namespace editor {
namespace {

using config::ToolKind;

constexpr int kWelcomeMs = 950;
// The help line shows white on grey on every display.
constexpr screen::ColourPair kHelpLineColour{0x7F, 0x7F};

void ShowWelcome() {
  terminal::Console& console = terminal::TheConsole();
  console.clearTextWindow();
  console.screen().showCursor(false);
  dialogs::PaintBackdrop();
  dialogs::ClearTopLine();
  dialogs::ShowNotice(" J*E*V*O  CONFIGURATION", " WELCOME ");
  console.delay(kWelcomeMs);
  dialogs::HideNotice();
}

// The defaults and the six default configurations other than PKLITE's,
// whose entry stays empty until its first entry screen closes.
void LoadConfigs() {
  constexpr ToolKind kLoaded[] = {config::tkArchive,  config::tkUnarchive, config::tkViewer,
                                  config::tkExeMaker, config::tkClean,     config::tkScan};
  // All six are emptied before the defaults are read, so the early return below leaves none of
  // them with old contents.
  for (ToolKind kind : kLoaded) config::LoadedConfigs()[kind].clear();
  if (!config::LoadDefaults()) {
    config::InitDefaults();
    return;
  }
  for (ToolKind kind : kLoaded)
    config::LoadToolConfig(config::Defaults().defaultPath(kind), config::LoadedConfigs()[kind]);
}

void RunMenuLoop(toolkit::Menu& menu, toolkit::HelpWindow& helpLine) {
  terminal::Console& console = terminal::TheConsole();
  for (;;) {
    menu.draw();
    dialogs::WriteTopLine("JEVO Configuration Menu");
    const toolkit::MenuReport report = menu.process();
    if (report.kind == toolkit::MenuReport::Kind::Quit) return;
    if (report.kind != toolkit::MenuReport::Kind::Select) continue;
    if (report.key == ckExitConfig) return;
    // The action gets the screen to itself. The menu comes back with draw() on the next pass, but
    // the help line has to be drawn here, and only after the bottom line is cleared, because it
    // sits on the last row.
    menu.erase();
    helpLine.erase();
    RunMenuAction(report.key);
    dialogs::ClearBottomLine();
    helpLine.draw(console);
  }
}

void EndScreen() {
  terminal::Console& console = terminal::TheConsole();
  console.screen().showCursor(true);
  console.setTextAttr(0x07);
  console.setTextWindow(console.screen().bounds());
  console.clearTextWindow();
  console.refresh();
  console.backend().leaveEmptyOnClose();
}

}  // namespace

int RunJvcfg() {
  os::IgnoreWriteFailureSignals();
  config::SetMessageReporter(&dialogs::FileMessageBox);
  ShowWelcome();
  LoadConfigs();

  std::unique_ptr<toolkit::Menu> menu = BuildConfigMenu();
  if (const uint16_t status = menu->errorStatus(); status != toolkit::kMenuOk) {
    os::RunCleanup();
    std::printf("Error initializing menu: %u\n", unsigned(status));
    return 1;
  }
  menu->setErrorHook(&dialogs::ReportMenuError);
  terminal::Console& console = terminal::TheConsole();
  toolkit::HelpWindow helpLine(toolkit::HelpWindow::kLastRow, 1, toolkit::HelpWindow::kRightEdge,
                               kHelpLineColour);
  menu->setCurrentItemHook(
      [&](const toolkit::MenuItem* item) { helpLine.show(item ? item->helpText : ""); });
  helpLine.draw(console);

  RunMenuLoop(*menu, helpLine);

  helpLine.erase();
  // The menu's hook refers to helpLine, which is declared later and would be destroyed first; the
  // reset ends the menu while helpLine still exists.
  menu.reset();
  EndScreen();
  config::SetMessageReporter(nullptr);
  return 0;
}

}  // namespace editor
