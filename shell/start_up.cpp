/*
 * Takes the shell from process start to exit code. StartShell sets up the session, the message
 * hooks and the child environment and makes the checks that can end the run early; only after them
 * come the banner and the menu. The failing checks write plain lines through WriteConsoleLine,
 * which first closes the console if a message had opened it, so the text lands on the user's
 * normal screen. Clean-up that early returns need as well sits in destructors, while EndShell
 * serves the normal way out.
 */
#include "shell/start_up.h"

#include <string>

#include "config/config_files.h"
#include "dialogs/boxes.h"
#include "dialogs/child_environment.h"
#include "dialogs/run_output.h"
#include "dialogs/screen_lines.h"
#include "os/fatal_signals.h"
#include "os/files.h"
#include "os/memory.h"
#include "shell/defaults_hint.h"
#include "shell/dispatch.h"
#include "shell/file_viewer.h"
#include "shell/main_menu.h"
#include "shell/shell_state.h"

namespace shell {
namespace {

constexpr std::string_view kNotEnoughMemory = "Not Enough Memory. ";
constexpr std::string_view kNoDefaults = "Archive Configuration not Found! Run JVCFG ...";
constexpr std::string_view kNoArchiveConfigs =
    "Archive Configuration Files not Found! Check Setup Config Defaults...";
constexpr std::string_view kWelcomeMessage = " J*E*V*O  :  THE ARCHIVER ENHANSEMENT TOOL v1.2";
constexpr std::string_view kWelcomeTitle = " WELCOME ";
constexpr int kWelcomeMs = 950;
constexpr uint8_t kPlainAttr = 0x07;

// The configuration layer's messages, in a message box on the screen.
void ShowConfigMessage(std::string_view message, std::string_view title, std::string_view file) {
  ShellConsole();  // the screen opens for the first message
  dialogs::FileMessageBox(message, title, file);
}

// Whatever way the run ends: the menu released, messages no longer shown.
struct RunCleanup {
  ~RunCleanup() {
    ReleaseMenuAndHelpLine();
    config::SetMessageReporter(nullptr);
    dialogs::SetOutputViewer(nullptr);
  }
};

}  // namespace

bool CheckFreeMemory(uint64_t freeBytes) {
  // The limit itself passes: 125000 goes on, 124999 prints "Not Enough Memory. 124999".
  if (freeBytes >= kRequiredMemory) return true;
  WriteConsoleLine(std::string(kNotEnoughMemory) + std::to_string(freeBytes));
  return false;
}

bool LoadStartupConfigs() {
  if (!config::LoadDefaults()) {
    dialogs::RestoreEnvironment();
    WriteConsoleLine(kNoDefaults);
    HintAtMissingDefaults();
    return false;
  }
  config::ToolConfigs& configs = config::LoadedConfigs();
  // Every slot is emptied first, so a kind whose file is missing below cannot keep an earlier
  // configuration.
  for (config::ToolConfig& slot : configs) slot.clear();
  const config::DefaultsRecord& defaults = config::Defaults();
  for (config::ToolKind kind : {config::tkArchive, config::tkUnarchive}) {
    if (!config::LoadToolConfig(defaults.defaultPath(kind), configs[kind])) {
      dialogs::RestoreEnvironment();
      WriteConsoleLine(kNoArchiveConfigs);
      return false;
    }
  }
  // The other kinds are optional: a missing one leaves its slot empty.
  for (config::ToolKind kind :
       {config::tkViewer, config::tkExeMaker, config::tkClean, config::tkScan, config::tkPkLite}) {
    const std::string path = defaults.defaultPath(kind);
    // The result is not looked at: an optional file that fails to load does not stop the start.
    if (os::FileExists(path)) config::LoadToolConfig(path, configs[kind]);
  }
  dialogs::SetChildPath(defaults.programDir());
  State().ArchiveName.clear();
  State().NewExeName.clear();
  return true;
}

void ShowWelcome() {
  terminal::Console& console = ShellConsole();
  console.setTextAttr(kPlainAttr);
  console.setTextWindow(console.screen().bounds());
  console.clearTextWindow();
  console.screen().showCursor(false);
  dialogs::PaintBackdrop();
  dialogs::ClearBottomLine();
  dialogs::ClearTopLine();
  dialogs::ShowNotice(kWelcomeMessage, kWelcomeTitle);
  console.delay(kWelcomeMs);
  dialogs::HideNotice();
}

void EndShell() {
  ReleaseMenuAndHelpLine();
  dialogs::RestoreEnvironment();
  terminal::Console& console = ShellConsole();
  console.screen().showCursor(true);
  console.setTextAttr(kPlainAttr);
  console.setTextWindow(console.screen().bounds());
  console.clearTextWindow();
  console.refresh();
  // The request must reach the backend before the session's destructor closes the console on the
  // way out of StartShell.
  console.backend().leaveEmptyOnClose();
}

int StartShell(TerminalOpener openTerminal) {
  os::IgnoreWriteFailureSignals();
  TerminalSession session(std::move(openTerminal));
  // Declared after the session and so destroyed before it: the menu is released before the session
  // closes the console.
  RunCleanup cleanup;
  ResetState();
  if (!CheckFreeMemory(os::FreeMemory())) return 1;
  // Set before the configurations load, as loading can already report messages; the reporter opens
  // the console by itself.
  config::SetMessageReporter(&ShowConfigMessage);
  dialogs::SetOutputViewer(&ShowRunOutput);
  dialogs::PrepareChildEnvironment();
  if (!LoadStartupConfigs()) return 0;
  ShowWelcome();
  if (!OpenMenuAndHelpLine()) return 1;
  RunMainMenu();
  EndShell();
  return 0;
}

}  // namespace shell
