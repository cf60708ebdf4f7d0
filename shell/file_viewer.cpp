#include "shell/file_viewer.h"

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
#include "os/files.h"
#include "os/memory.h"
#include "os/paths.h"
#include "os/printer.h"
#include "toolkit/console.h"
#include "toolkit/dir_list.h"

namespace shell {
namespace {

using toolkit::BrowserCommand;
using toolkit::TheConsole;

constexpr std::string_view kViewTextHelpLine =
    "F3:New  F6:Srch  ^F6:Rept  F7:BlkB  F8:BlkE  AltW:WrtBlk  AltP:PrtBlk  Esc:Quit";
constexpr uint16_t kViewerHelpTopic = 1001;
// The memory the viewer leaves to everything else.
constexpr uint64_t kMemoryKept = 25000;

// The status line on row 1: the file's name, "Working..." while the viewer
// reads, the cursor's line and column.
constexpr int kNameColumn = 3, kWorkingColumn = 36, kLineLabelColumn = 59, kLineColumn = 64,
              kColumnLabelColumn = 72, kColumnColumn = 76, kStatusWidth = 80;
constexpr toolkit::ColourPair kStatusColours{0x70, 0x0F};
// Found text and position markers, the same on every display.
constexpr uint8_t kFoundAttr = 0x70;

// Prompt box rows and the room around its prompt and field.
constexpr int kFileNameLength = 40;
// The file list of a new file: interior columns 20 to 60, rows 5 to 15.
constexpr toolkit::Rect kFileListInterior{20, 5, 60, 15};
constexpr std::string_view kFileListHelpLine =
    " Enter: View the File   Type a Name's Start: Go to It   Esc: Back";

std::unique_ptr<toolkit::TextBrowser>& TheViewer() {
  static std::unique_ptr<toolkit::TextBrowser> viewer;
  return viewer;
}

void DrawStatus(const toolkit::BrowserStatus& status) {
  toolkit::Screen& screen = TheConsole().screen();
  const uint8_t attr = TheConsole().pick(kStatusColours);
  screen.fill({1, 1, kStatusWidth, 1}, U' ', attr);
  screen.write(kNameColumn, 1, os::SplitPath(status.fileName).name, attr, kLineLabelColumn - 2);
  if (status.busy) screen.write(kWorkingColumn, 1, "Working...", attr);
  screen.write(kLineLabelColumn, 1, "Line", attr);
  screen.write(kLineColumn, 1, std::to_string(status.line), attr, kColumnLabelColumn - 1);
  screen.write(kColumnLabelColumn, 1, "Col", attr);
  screen.write(kColumnColumn, 1, std::to_string(status.column), attr, kStatusWidth);
}

bool IsBlockWrite() {
  return Viewer() && Viewer()->currentCommand() == BrowserCommand::WriteBlock;
}

void RestoreHelpLine() {
  dialogs::ClearBottomLine();
  dialogs::WriteBottomLine(ViewerHelpLine());
}

}  // namespace

std::string& ViewerHelpLine() {
  static std::string line;
  return line;
}

toolkit::TextBrowser* Viewer() {
  return TheViewer().get();
}

bool CreateViewer(bool statusLine) {
  toolkit::Console& console = TheConsole();
  const toolkit::ColourSet& blue = dialogs::BlueColours();
  toolkit::WindowLook look;
  look.frame = toolkit::kSingleSideDoubleTopFrame;
  look.frameAttr = console.attr(blue, toolkit::Role::Frame);
  look.titleAttr = console.attr(blue, toolkit::Role::Title);
  const toolkit::BrowserColours colours{console.attr(blue, toolkit::Role::Text),
                                        console.attr(blue, toolkit::Role::Block), kFoundAttr,
                                        kFoundAttr};
  toolkit::BrowserHooks hooks;
  hooks.prompt = &ViewerPrompt;
  hooks.fileName = &ViewerFileName;
  hooks.error = &dialogs::ReportMenuError;
  if (statusLine) hooks.status = &DrawStatus;
  hooks.print = &os::PrintText;
  hooks.help = &help::HelpRequestHandler;
  hooks.helpIndex = kViewerHelpTopic;
  const uint64_t memory = os::FreeMemory();
  const size_t buffer = size_t(memory > kMemoryKept ? memory - kMemoryKept : 0);
  const toolkit::Rect interior{2, 3, console.width() - 1, console.height() - 2};
  TheViewer() = toolkit::TextBrowser::Create(console, interior, look, colours, buffer, hooks);
  return Viewer() != nullptr;
}

bool OpenTextViewer() {
  if (!CreateViewer(true)) {
    dialogs::MessageBox("UnAble to Open FileViewer", " ERROR ");
    return false;
  }
  toolkit::BrowserKeys& keys = Viewer()->keys();
  keys.bind(toolkit::kbF3, BrowserCommand::NewFile);
  keys.bind(toolkit::kbF6, BrowserCommand::Find);
  keys.bind(toolkit::kbCtrlF6, BrowserCommand::FindNext);
  keys.bind(toolkit::kbAltP, BrowserCommand::PrintBlock);
  keys.bind(toolkit::kbAltW, BrowserCommand::WriteBlock);
  return true;
}

void ShowInViewer(const std::string& name, std::string_view failure) {
  if (const int error = Viewer()->open(name)) {
    dialogs::MessageBox(std::string(failure) + std::to_string(error), " ERROR ");
    return;
  }
  Viewer()->run();
  dialogs::ClearBottomLine();
  dialogs::ClearTopLine();
}

void CloseViewer() {
  TheViewer().reset();
}

void ViewFile(const std::string& name) {
  if (!OpenTextViewer()) return;
  ShowInViewer(name, "Failed to Open File. Error: ");
  CloseViewer();
}

void ViewTextFile() {
  ViewerHelpLine() = kViewTextHelpLine;
  dialogs::ClearBottomLine();
  std::string name;
  const bool chosen =
      dialogs::ChooseFile(".*", config::Defaults().programDir(), " Select File to View ", name);
  dialogs::WriteBottomLine(ViewerHelpLine());
  if (chosen) ViewFile(name);
}

bool ViewerPrompt(std::string_view prompt, int length, std::string& answer) {
  std::string shown(prompt);
  dialogs::ClearBottomLine();
  const std::string upper = dialogs::UpperCase(prompt);
  if (upper == "OPTIONS: ") {
    shown += "<B/U/G>: ";
    dialogs::WriteBottomLine(" B: BackWards  U:Ignore Case  G:Global");
  } else if (upper == "FILENAME: " && !IsBlockWrite()) {
    dialogs::WriteBottomLine(" Type in Filename.  Enter : File Directory listing");
  }
  if (IsBlockWrite()) dialogs::WriteBottomLine(" Type in Filename to write to disk ");

  // Every blank of the answer counts here (a search for " the "), so the
  // answer is taken untrimmed.
  answer = dialogs::AskLine(shown, length);
  RestoreHelpLine();
  return !answer.empty();
}

bool ViewerFileName(std::string_view mask, std::string& answer) {
  answer.clear();
  if (ViewerPrompt("Filename: ", kFileNameLength, answer)) return true;
  if (IsBlockWrite()) return false;

  dialogs::ClearBottomLine();
  dialogs::WriteBottomLine(kFileListHelpLine);
  toolkit::DirList list(kFileListInterior,
                        {dialogs::GreyColours(), toolkit::kDoubleFrame, false, ""});
  if (!list.read(os::CurrentDirectory(), mask.empty() ? "*.*" : std::string(mask), os::kAnyFile)) {
    RestoreHelpLine();
    return false;
  }
  list.draw();
  const toolkit::PickReport report = list.process();
  if (report.kind == toolkit::PickReport::Kind::Select) answer = list.fullPath(report.index);
  list.erase();
  RestoreHelpLine();
  return !answer.empty();
}

}  // namespace shell
