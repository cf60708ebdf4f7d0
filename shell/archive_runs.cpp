#include "shell/archive_runs.h"

#include <string>

#include "config/config_files.h"
#include "dialogs/boxes.h"
#include "dialogs/child_environment.h"
#include "dialogs/colours.h"
#include "dialogs/command_helpers.h"
#include "dialogs/screen_lines.h"
#include "dialogs/text.h"
#include "shell/archive_log.h"
#include "shell/archive_name.h"
#include "shell/command_lines.h"
#include "shell/shell_state.h"

namespace shell {
namespace {

// The box the tool runs in, titled with its program's name in capitals.
void OpenRunBox(const config::ToolConfig& tool) {
  dialogs::OpenBox(2, 4, 78, 22, dialogs::PlainColours(), dialogs::UpperCase(tool.programName()),
                   dialogs::BoxStyle::Framed);
}

void WriteLog(const std::string& archiveName) {
  const config::DefaultsRecord& defaults = config::Defaults();
  dialogs::ClearTopLine();
  dialogs::WriteTopLine(" Writing Log File Listing: " + defaults.logFileName() +
                        "--Please Wait...");
  const std::string archivePath = defaults.programDir() + archiveName;
  if (!AppendArchiveLog(archivePath)) CreateArchiveLog(archivePath);
}

}  // namespace

void RunArchive() {
  ShellState& state = State();
  if (state.SelectedFiles.empty()) {
    dialogs::MessageBox("No Files Selected to Process", " ERROR");
    dialogs::ClearTopLine();
    return;
  }
  if (state.ArchiveName.empty()) {
    dialogs::WriteTopLine(" Select file name for Archive...");
    AskArchiveName(state.ArchiveName);
    dialogs::ClearTopLine();
  }
  dialogs::WriteTopLine(" Archive Program Running Please Wait...");
  const config::ToolConfig& archiver = config::LoadedConfigs()[config::tkArchive];
  OpenRunBox(archiver);
  for (const std::string& file : state.SelectedFiles) {
    dialogs::WriteBottomLine(" File Compression in Progress...File:" + file);
    dialogs::RunCommandInWindow(ArchiveCommand(archiver, state.ArchiveName, file), 3, 6, 78, 10);
    dialogs::ClearBottomLine();
  }
  dialogs::CloseBox();
  if (config::Defaults().keepLog()) WriteLog(state.ArchiveName);
  state.SelectedFiles.clear();
  state.ArchiveName.clear();
  dialogs::ClearTopLine();
}

void RunUnarchive() {
  ShellState& state = State();
  const config::ToolConfig& dearchiver = config::LoadedConfigs()[config::tkUnarchive];
  dialogs::SetChildPath(config::Defaults().programDir() + ":" + dearchiver.programPath());
  if (state.ArchiveName.empty()) {
    dialogs::MessageBox("No Archive file Selected to Process", " Error");
    dialogs::ClearTopLine();
    return;
  }
  dialogs::WriteTopLine("Un Archive Program Running Please Wait...");
  OpenRunBox(dearchiver);
  dialogs::WriteBottomLine(" File DeCompression in Progress...File:" + state.ArchiveName);
  if (state.ExtractNames.empty()) {
    dialogs::RunCommandInWindowAndWait(ArchiveToTargetCommand(dearchiver, state.ArchiveName), 3, 6,
                                       78, 10);
  } else {
    for (const std::string& name : state.ExtractNames)
      dialogs::RunCommandInWindow(ExtractCommand(dearchiver, state.ArchiveName, name), 3, 5, 78,
                                  10);
  }
  state.ExtractNames.clear();
  state.ArchiveName.clear();
  dialogs::CloseBox();
  dialogs::ClearTopLine();
}

}  // namespace shell
