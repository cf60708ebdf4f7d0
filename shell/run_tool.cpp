#include "shell/run_tool.h"

#include "dialogs/screen_lines.h"
#include "shell/accessory_runs.h"
#include "shell/archive_runs.h"

namespace shell {

void WithRunFrame(const std::function<void()>& work) {
  dialogs::ClearBottomLine();
  {
    // Every box of the run puts back what it covered, wherever the screen's
    // size took it meanwhile; the help lines the run writes on are kept here.
    const dialogs::KeptHelpLines helpLines;
    work();
  }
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
