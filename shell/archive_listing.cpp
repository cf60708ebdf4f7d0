#include "shell/archive_listing.h"

#include <fcntl.h>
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
#include "os/files.h"
#include "shell/archive_reader.h"
#include "shell/command_lines.h"
#include "shell/file_viewer.h"
#include "shell/run_box.h"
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

// The scratch file in a viewer of its own.
void ShowScratchFile() {
  if (!ShowInOwnViewer(ScratchPath(), "Archive Listing of File: " + State().ArchiveName,
                       kListingHelpLine, "Failed to Open Listing File. Error: ", false))
    dialogs::MessageBox("Unable to Open Archive Viewer", " ERROR ");
  dialogs::ClearTopLine();
  dialogs::ClearBottomLine();
}

// A write would go through a symbolic link and wait on a FIFO: whatever is
// in the scratch file's place but a regular file goes first.
void ClearScratchPlace(const std::string& path) {
  struct stat st {};
  if (::lstat(path.c_str(), &st) != 0 || S_ISREG(st.st_mode)) return;
  if (S_ISDIR(st.st_mode)) {
    ::rmdir(path.c_str());  // an empty one; the open fails on any other
  } else {
    ::unlink(path.c_str());
  }
}

// Writes the listing into the scratch file, never through a link. A file
// that cannot be made is reported when the viewer opens it.
void WriteScratchFile(const std::string& listing) {
  const std::string path = ScratchPath();
  ClearScratchPlace(path);
  const os::FileHandle file(
      ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0644));
  if (file && !os::WriteFully(file.fd(), listing))
    dialogs::MessageBox("Error Writing Listing File...", " FILE ERROR ");
}

// The listing run: the tool runs in a window, where it shows that it works
// and can ask (a password), and all it prints is kept as the terminal
// showed it; that text goes into the scratch file, which is shown and then
// deleted.
void RunListing() {
  constexpr screen::Rect kListingWindow{3, 6, 78, 10};
  const std::optional<config::ToolConfig> reader =
      ArchiveReader(config::tkViewer, State().ArchiveName);
  if (!reader) return;
  const config::ToolConfig& viewer = *reader;
  dialogs::WriteTopLine(" Processing file. Please wait...");
  OpenRunBox(viewer);
  std::string listing;
  dialogs::RunCommandInWindow(ListingCommand(viewer, State().ArchiveName), kListingWindow,
                              ToolSubject(viewer, State().ArchiveName), &listing);
  dialogs::CloseBox();
  WriteScratchFile(listing);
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
