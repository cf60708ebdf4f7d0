#include "shell/archive_listing.h"

#include <sys/stat.h>
#include <unistd.h>

#include <string>
#include <string_view>

#include "config/config_files.h"
#include "dialogs/boxes.h"
#include "dialogs/choose_file.h"
#include "dialogs/command_helpers.h"
#include "dialogs/file_helpers.h"
#include "dialogs/prompts.h"
#include "dialogs/screen_lines.h"
#include "os/shell_quote.h"
#include "shell/command_lines.h"
#include "shell/file_viewer.h"
#include "shell/run_tool.h"
#include "shell/shell_state.h"

namespace shell {
namespace {

constexpr std::string_view kScratchFile = "List.JV$";
constexpr std::string_view kListingHelpLine =
    " ESC: Quit    F7:Begin Blk     F8:End Blk    ALTW:Write Blk    ALTP:Print Blk ";

std::string ScratchPath() {
  return config::Defaults().programDir() + std::string(kScratchFile);
}

// The scratch file in a viewer of its own: Alt-P and Alt-W for the block,
// and no other file can be opened in it.
void ShowScratchFile() {
  dialogs::ClearTopLine();
  dialogs::ClearBottomLine();
  dialogs::WriteTopLine("Archive Listing of File: " + State().ArchiveName);
  dialogs::WriteBottomLine(kListingHelpLine);
  if (const auto viewer = FileViewer::Create(std::string(kListingHelpLine), false)) {
    toolkit::BrowserKeys& keys = viewer->keys();
    keys.bind(toolkit::kbAltP, toolkit::BrowserCommand::PrintBlock);
    keys.bind(toolkit::kbAltW, toolkit::BrowserCommand::WriteBlock);
    keys.unbind(toolkit::BrowserCommand::NewFile);
    viewer->show(ScratchPath(), "Failed to Open Listing File. Error: ");
  } else {
    dialogs::MessageBox("Unable to Open Archive Viewer", " ERROR ");
  }
  dialogs::ClearTopLine();
  dialogs::ClearBottomLine();
}

// The interpreter's redirection would write through a symbolic link and
// wait on a FIFO: whatever is in the scratch file's place but a regular file
// goes before the tool runs.
void ClearScratchPlace(const std::string& path) {
  struct stat st {};
  if (::lstat(path.c_str(), &st) != 0 || S_ISREG(st.st_mode)) return;
  if (S_ISDIR(st.st_mode)) {
    ::rmdir(path.c_str());  // an empty one; the redirection fails on any other
  } else {
    ::unlink(path.c_str());
  }
}

// The listing run: the tool's standard output goes into the scratch file,
// which is shown and then deleted.
void RunListing() {
  dialogs::ShowNotice("Processing file. Please wait...", "WORKING");
  const config::ToolConfig& viewer = config::LoadedConfigs()[config::tkViewer];
  const std::string command = viewer.programPath() + viewer.programName() + " " + viewer.options() +
                              " " + os::ShellQuote(State().ArchiveName) + ">" +
                              os::ShellQuote(ScratchPath());
  ClearScratchPlace(ScratchPath());
  dialogs::RunDosCommand(command, ToolSubject(viewer, State().ArchiveName));
  dialogs::HideNotice();
  ShowScratchFile();
  dialogs::DeleteOneFile(ScratchPath());
  State().ArchiveName.clear();
}

}  // namespace

void ViewArchiveList() {
  const std::string extension = dialogs::AskExtension(config::Defaults().defaultExt());
  const std::string directory = config::LoadedConfigs()[config::tkViewer].targetDir();
  if (dialogs::ChooseFile(extension, directory, "Select Archive File", State().ArchiveName)) {
    WithRunFrame(&RunListing);
  } else {
    dialogs::MessageBox("No File Was Selected..", "MESSAGE");
  }
  State().ArchiveName.clear();
}

}  // namespace shell
