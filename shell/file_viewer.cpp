#include "shell/file_viewer.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <memory>

#include "config/config_files.h"
#include "dialogs/boxes.h"
#include "dialogs/choose_file.h"
#include "dialogs/colours.h"
#include "dialogs/prompts.h"
#include "dialogs/screen_lines.h"
#include "dialogs/text.h"
#include "help/help.h"
#include "os/attributes.h"
#include "os/file_map.h"
#include "os/files.h"
#include "os/memory.h"
#include "os/paths.h"
#include "os/printer.h"
#include "terminal/console.h"
#include "toolkit/dir_list.h"

namespace shell {
namespace {

using terminal::TheConsole;
using toolkit::BrowserCommand;

// The key names here have to agree with the bindings made in OpenTextViewer.
constexpr std::string_view kViewTextHelpLine =
    "F3:New  F6:Srch  ^F6:Rept  F7:BlkB  F8:BlkE  AltW:WrtBlk  AltP:PrtBlk  Esc:Quit";
constexpr uint16_t kViewerHelpTopic = 1001;
// The memory the viewer leaves to everything else.
constexpr uint64_t kMemoryKept = 25000;

// The status line on row 1: the file's name, "Working..." while the viewer
// reads (what became of the file otherwise), the cursor's line and column.
constexpr int kNameColumn = 3, kWorkingColumn = 36, kLineLabelColumn = 59, kLineColumn = 64,
              kColumnLabelColumn = 72, kColumnColumn = 76, kStatusWidth = 80;
constexpr screen::ColourPair kStatusColours{0x70, 0x0F};
// A text read as the PC character set, code page 437.
constexpr std::string_view kPcReadingLabel = "CP437";
// Found text and position markers, the same on every display.
constexpr uint8_t kFoundAttr = 0x70;

// The room for a file name at the viewer's prompt.
constexpr int kFileNameLength = 40;
// The text's window, and the file list of a new file.
constexpr screen::Rect kTextInterior{2, 3, 79, 23};
constexpr screen::Rect kFileListInterior{20, 5, 60, 15};
constexpr std::string_view kFileListHelpLine =
    " Enter: View the File   Type a Name's Start: Go to It   Esc: Back";

// While the numbers fit, the status line's fields stand in their columns;
// a longer line number moves "Col" and its number right, and a longer
// column number moves all four left, with a blank always between them.
void DrawStatus(const toolkit::BrowserStatus& status) {
  screen::Screen& screen = TheConsole().screen();
  const uint8_t attr = TheConsole().pick(kStatusColours);
  const std::string line = std::to_string(status.line), column = std::to_string(status.column);
  int lineLabel = kLineLabelColumn, lineAt = kLineColumn;
  int columnLabel = std::max(kColumnLabelColumn, lineAt + int(line.size()) + 1);
  int columnAt = columnLabel + (kColumnColumn - kColumnLabelColumn);
  if (const int over = columnAt + int(column.size()) - 1 - kStatusWidth; over > 0) {
    lineLabel -= over, lineAt -= over, columnLabel -= over, columnAt -= over;
  }
  screen.fill({1, 1, kStatusWidth, 1}, U' ', attr);
  screen.write(kNameColumn, 1, os::SplitPath(status.fileName).name, attr, lineLabel - 2);
  // Where "Working..." stands while the viewer reads: else what became of
  // the file; after it, a text read as the PC character set says so.
  const std::string_view state = status.busy ? "Working..." : std::string_view(status.notice);
  const int x = screen.write(kWorkingColumn, 1, state, attr, lineLabel - 2);
  if (status.reading == os::TextReading::Pc)
    screen.write(state.empty() ? x : x + 2, 1, kPcReadingLabel, attr, lineLabel - 2);
  screen.write(lineLabel, 1, "Line", attr);
  screen.write(lineAt, 1, line, attr);
  screen.write(columnLabel, 1, "Col", attr);
  screen.write(columnAt, 1, column, attr);
}

// The viewer's buffer: the memory free but what is left to everything else.
size_t ViewerBuffer() {
  const uint64_t memory = os::FreeMemory();
  return size_t(memory > kMemoryKept ? memory - kMemoryKept : 0);
}

void RestoreHelpLine(const FileViewer& viewer) {
  dialogs::ClearBottomLine();
  dialogs::WriteBottomLine(viewer.helpLine());
}

}  // namespace

std::unique_ptr<FileViewer> FileViewer::Create(std::string helpLine, bool statusLine) {
  std::unique_ptr<FileViewer> viewer(new FileViewer(std::move(helpLine)));
  terminal::Console& console = TheConsole();
  const screen::ColourSet& blue = dialogs::BlueColours();
  toolkit::WindowLook look;
  look.frame = toolkit::kSingleSideDoubleTopFrame;
  look.frameAttr = console.attr(blue, screen::Role::Frame);
  look.titleAttr = console.attr(blue, screen::Role::Title);
  const toolkit::BrowserColours colours{console.attr(blue, screen::Role::Text),
                                        console.attr(blue, screen::Role::Block), kFoundAttr,
                                        kFoundAttr};
  const FileViewer& self = *viewer;
  toolkit::BrowserHooks hooks;
  hooks.prompt = [&self](toolkit::BrowserQuestion question, std::string_view prompt, int length,
                         std::string& answer) {
    return ViewerPrompt(self, question, prompt, length, answer);
  };
  hooks.fileName = [&self](std::string_view mask, std::string& answer) {
    return ViewerFileName(self, mask, answer);
  };
  hooks.error = &dialogs::ReportFileError;
  if (statusLine) hooks.status = &DrawStatus;
  hooks.print = &os::PrintText;
  hooks.help = &help::HelpRequestHandler;
  hooks.helpIndex = kViewerHelpTopic;
  const size_t buffer = ViewerBuffer();
  // The text fills the screen between the status line and the bottom line.
  viewer->browser_ = toolkit::TextBrowser::Create(console, {kTextInterior, screen::kGrowing}, look,
                                                  colours, buffer, hooks);
  if (!viewer->browser_) return nullptr;
  return viewer;
}

// Asks the browser for its current command, because the FileName question alone does not tell
// writing a block from opening a new file. browser_ must be set, as it is in each viewer that
// Create returns.
bool FileViewer::writingBlock() const {
  return browser_->currentCommand() == BrowserCommand::WriteBlock;
}

void FileViewer::show(const std::string& name, std::string_view failure) {
  if (const int error = browser_->open(name)) {
    // The number as the viewer gave it, then why, and the file.
    dialogs::FileMessageBox(std::string(failure) + std::to_string(error) + ", " +
                                os::FileMap::WhyNotOpened(name, error),
                            " ERROR ", name);
    return;
  }
  browser_->run();
  dialogs::ClearBottomLine();
  dialogs::ClearTopLine();
}

std::unique_ptr<FileViewer> OpenTextViewer() {
  std::unique_ptr<FileViewer> viewer = FileViewer::Create(std::string(kViewTextHelpLine), true);
  if (!viewer) {
    dialogs::MessageBox("UnAble to Open FileViewer", " ERROR ");
    return nullptr;
  }
  toolkit::BrowserKeys& keys = viewer->keys();
  keys.bind(terminal::kbF3, BrowserCommand::NewFile);
  keys.bind(terminal::kbF6, BrowserCommand::Find);
  keys.bind(terminal::kbCtrlF6, BrowserCommand::FindNext);
  keys.bind(terminal::kbAltP, BrowserCommand::PrintBlock);
  keys.bind(terminal::kbAltW, BrowserCommand::WriteBlock);
  return viewer;
}

bool ShowInOwnViewer(const std::string& path, std::string_view topLine, std::string_view helpLine,
                     std::string_view failure, bool searchable) {
  dialogs::ClearTopLine();
  dialogs::ClearBottomLine();
  dialogs::WriteTopLine(topLine);
  dialogs::WriteBottomLine(helpLine);
  const auto viewer = FileViewer::Create(std::string(helpLine), false);
  if (!viewer) return false;
  toolkit::BrowserKeys& keys = viewer->keys();
  keys.bind(terminal::kbAltP, BrowserCommand::PrintBlock);
  keys.bind(terminal::kbAltW, BrowserCommand::WriteBlock);
  keys.unbind(BrowserCommand::NewFile);
  if (searchable) {
    keys.bind(terminal::kbF6, BrowserCommand::Find);
    keys.bind(terminal::kbCtrlF6, BrowserCommand::FindNext);
  }
  viewer->show(path, failure);
  return true;
}

uint64_t ViewerReadLimit() {
  return toolkit::TextBrowser::ReadLimitFor(ViewerBuffer());
}

void ShowRunOutput(std::string_view title, const std::string& text) {
  const dialogs::KeptHelpLines helpLines;
  // Kept in a file made beside this name in the temporary directory and
  // never put in place, so nothing of it is left, whatever ends the program.
  const os::NewFileBeside file((std::filesystem::temp_directory_path() / "jevo-output").string());
  if (!file || !os::WriteFully(file.fd(), text, 0)) {
    dialogs::MessageBox("Unable to Keep the Output: " + std::string(std::strerror(errno)),
                        " ERROR ");
  } else if (!ShowInOwnViewer(file.path(), title, kSearchingViewerHelpLine,
                              "Failed to Open the Output. Error: ", true)) {
    dialogs::MessageBox("UnAble to Open FileViewer", " ERROR ");
  }
}

void ViewFile(const std::string& name) {
  // The viewer lives as long as the if statement, so its window closes right after show. On
  // nullptr the failure has already been reported by OpenTextViewer.
  if (const auto viewer = OpenTextViewer()) viewer->show(name, "Failed to Open File. Error: ");
}

void ViewTextFile() {
  dialogs::ClearBottomLine();
  std::string name;
  const bool chosen =
      dialogs::ChooseFile(".*", config::Defaults().programDir(), " Select File to View ", name);
  // FileViewer itself writes its help line only after a prompt or file list, so the first showing
  // has to come from here.
  dialogs::WriteBottomLine(kViewTextHelpLine);
  if (chosen) ViewFile(name);
}

bool ViewerPrompt(const FileViewer& viewer, toolkit::BrowserQuestion question,
                  std::string_view prompt, int length, std::string& answer) {
  std::string shown(prompt);
  dialogs::ClearBottomLine();
  // Questions other than the two below get no hint from here.
  if (question == toolkit::BrowserQuestion::SearchOptions) {
    shown += "<B/U/G>: ";
    dialogs::WriteBottomLine(" B: BackWards  U:Ignore Case  G:Global");
  } else if (question == toolkit::BrowserQuestion::FileName) {
    dialogs::WriteBottomLine(viewer.writingBlock()
                                 ? " Type in Filename to write to disk "
                                 : " Type in Filename.  Enter : File Directory listing");
  }
  // Every blank of the answer counts here (a search for " the "), so the
  // answer is taken untrimmed.
  answer = dialogs::AskLine(shown, length);
  RestoreHelpLine(viewer);
  return !answer.empty();
}

bool ViewerFileName(const FileViewer& viewer, std::string_view mask, std::string& answer) {
  answer.clear();
  if (ViewerPrompt(viewer, toolkit::BrowserQuestion::FileName, "Filename: ", kFileNameLength,
                   answer))
    return true;
  if (viewer.writingBlock()) return false;

  dialogs::ClearBottomLine();
  dialogs::WriteBottomLine(kFileListHelpLine);
  toolkit::DirList list({kFileListInterior, screen::kGrowing},
                        {dialogs::GreyColours(), toolkit::kDoubleFrame, false, ""});
  list.setErrorHook(dialogs::ReportMenuError);
  if (!list.read(os::CurrentDirectory(), mask.empty() ? "*.*" : std::string(mask), os::kAnyFile)) {
    RestoreHelpLine(viewer);
    return false;
  }
  list.draw();
  const toolkit::PickReport report = list.process();
  if (report.kind == toolkit::PickReport::Kind::Select) answer = list.fullPath(report.index);
  list.erase();
  RestoreHelpLine(viewer);
  return !answer.empty();
}

}  // namespace shell
