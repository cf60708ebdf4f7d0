/*
 * Asks for an extension, then lets the user choose an archive in the configured directory, writing
 * the name straight into the shell state.
 */
#include "shell/select_archive.h"

#include "config/config_files.h"
#include "dialogs/boxes.h"
#include "dialogs/choose_file.h"
#include "dialogs/prompts.h"
#include "dialogs/screen_lines.h"
#include "shell/shell_state.h"

namespace shell {

void SelectArchiveToExtract() {
  std::string& archive = State().ArchiveName;
  dialogs::WriteTopLine("Selecting File to DeCompress");
  // Emptied before the questions, so the earlier archive's name is gone whatever is answered.
  archive.clear();
  const std::string extension = dialogs::AskExtension(config::Defaults().defaultExt());
  if (!dialogs::ChooseFile(extension, config::LoadedConfigs()[config::tkArchive].targetDir(),
                           "Select Archived file", archive))
    dialogs::MessageBox("No File Selected..", "MESSAGE");
  dialogs::ClearTopLine();
}

}  // namespace shell
