#include "shell/run_tool.h"

#include "dialogs/screen_lines.h"
#include "shell/accessory_runs.h"
#include "shell/archive_runs.h"
#include "terminal/console.h"

namespace shell {

void WithRunFrame(const std::function<void()>& work) {
  dialogs::ClearBottomLine();
  screen::Screen& screen = terminal::TheConsole().screen();
  const screen::SavedCells saved = screen.save(screen.bounds());
  work();
  screen.restore(saved);
  dialogs::ClearTopLine();
}

void RunTool(RunKind kind) {
  WithRunFrame([kind] {
    switch (kind) {
      case RunKind::Archive:
        return RunArchive();
      case RunKind::Unarchive:
        return RunUnarchive();
      case RunKind::SelfExtracting:
        return RunSelfExtracting();
      case RunKind::Scan:
        return RunScan();
      case RunKind::Clean:
        return RunClean();
      case RunKind::ExeCompression:
        return RunExeCompression();
    }
  });
}

}  // namespace shell
