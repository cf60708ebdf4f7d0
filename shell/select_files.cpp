#include "shell/select_files.h"

#include <string>

#include "dialogs/boxes.h"
#include "dialogs/colours.h"
#include "dialogs/screen_lines.h"
#include "dialogs/text.h"
#include "help/help.h"
#include "os/files.h"
#include "shell/archive_name.h"
#include "shell/change_directory.h"
#include "shell/run_tool.h"
#include "shell/shell_state.h"
#include "toolkit/console.h"
#include "toolkit/dir_list.h"

namespace shell {
namespace {

using toolkit::Command;
using toolkit::PickReport;
using toolkit::UserCommand;

constexpr std::string_view kTopLine =
    "Select Files to Archive: Press <Space> to Mark a File   CTRL-D:Chg Directory";
constexpr std::string_view kBottomLine =
    " F2:SELECT Marked Files  F3:Select ALL  F4:CLR All  F5:Start Over  Esc:Done ";
constexpr std::string_view kSelectionsBottomLine = "\x01 Esc: \x01Return to Directory List  ";

constexpr uint16_t kListHelpTopic = 3003;
constexpr uint16_t kSelectionsHelpTopic = 4004;

constexpr Command kAddMarked = UserCommand(1);
constexpr Command kMarkAll = UserCommand(2);
constexpr Command kClearMarks = UserCommand(3);
constexpr Command kStartOver = UserCommand(4);
constexpr Command kArchive = UserCommand(5);
constexpr Command kShowSelections = UserCommand(6);
constexpr Command kChangeDirectory = UserCommand(7);

void WriteLines() {
  dialogs::WriteTopLine(kTopLine);
  dialogs::WriteBottomLine(kBottomLine);
}

class SelectionScreen {
 public:
  explicit SelectionScreen(std::string_view mask)
      : mask_(mask),
        files_({2, 4, 38, 22},
               {dialogs::BlueColours(), toolkit::kSingleSideDoubleTopFrame, false, ""}),
        selections_({41, 4, 79, 22}, {dialogs::GreyColours(), toolkit::kSingleSideDoubleTopFrame,
                                      false, " File Selections Made "}) {
    selections_.setCount(kMaxSelectedFiles);
    selections_.setHelp(toolkit::ComponentKind::PickList, kSelectionsHelpTopic);
    selections_.keyMap().setHelpHook(help::HelpRequestHandler);
    selections_.setPainter([this](size_t i, int x1, int x2, int y, bool focused) {
      paintSelection(i, x1, x2, y, focused);
    });

    toolkit::KeyMap& keys = files_.keyMap();
    keys.bind(toolkit::kbF2, kAddMarked);
    keys.bind(toolkit::kbF3, kMarkAll);
    keys.bind(toolkit::kbF4, kClearMarks);
    keys.bind(toolkit::kbF5, kStartOver);
    keys.bind(toolkit::kbF9, kArchive);
    keys.bind(toolkit::kbTab, kShowSelections);
    keys.bind(toolkit::kbCtrlD, kChangeDirectory);
    keys.setHelpHook(help::HelpRequestHandler);
    files_.setHelpIndex(kListHelpTopic);
  }

  void run() {
    WriteLines();
    State().SelectedFiles.clear();
    selections_.draw();
    if (!files_.read(os::CurrentDirectory(), mask_, os::kAnyFile)) {
      dialogs::MessageBox("Failed to Open Directory listing...", " ERROR ");
      selections_.erase();
      dialogs::ClearTopLine();
      return;
    }
    files_.draw();
    while (handle(files_.process())) {
    }
    selections_.erase();
    files_.erase();
    dialogs::ClearTopLine();
  }

 private:
  // Carries out one report of the directory list; false when the screen ends.
  bool handle(const PickReport& report) {
    switch (report.kind) {
      case PickReport::Kind::Cancel:
        return false;
      case PickReport::Kind::Select:  // Enter on a file
        files_.toggleMark(report.index);
        return true;
      case PickReport::Kind::Command:
        break;
    }
    if (report.command == kAddMarked) addMarked();
    if (report.command == kMarkAll) files_.markAll();
    if (report.command == kClearMarks) files_.unmarkAll();
    if (report.command == kStartOver) {
      State().SelectedFiles.clear();
      selections_.redraw();
    }
    if (report.command == kArchive) archive();
    if (report.command == kShowSelections) showSelections();
    if (report.command == kChangeDirectory) changeDirectory();
    return true;
  }

  void addMarked() {
    std::vector<std::string>& selected = State().SelectedFiles;
    size_t refused = 0;
    for (size_t i : files_.markedEntries()) {
      if (selected.size() < kMaxSelectedFiles)
        selected.push_back(files_.fullPath(i));
      else
        ++refused;
    }
    selections_.redraw();
    files_.unmarkAll();
    if (refused)
      dialogs::MessageBox("List Full: " + std::to_string(kMaxSelectedFiles) + " Files at Most, " +
                              std::to_string(refused) + " Not Added",
                          " ERROR ");
  }

  // The archive run right away; it empties SelectedFiles when it is done.
  void archive() {
    dialogs::ClearTopLine();
    dialogs::ClearBottomLine();  // the prompt writes its own line there
    AskArchiveName(State().ArchiveName);
    RunTool(RunKind::Archive);
    selections_.redraw();
    WriteLines();
  }

  void showSelections() {
    dialogs::ClearBottomLine();
    dialogs::WriteBottomLine(kSelectionsBottomLine);
    selectionsFocused_ = true;
    selections_.redraw();
    while (selections_.process().kind != PickReport::Kind::Cancel) {
    }
    selectionsFocused_ = false;
    selections_.redraw();
    dialogs::ClearBottomLine();
    dialogs::WriteBottomLine(kBottomLine);
  }

  void changeDirectory() {
    dialogs::ClearTopLine();
    dialogs::ClearBottomLine();
    selections_.erase();
    ChangeDirectory();
    files_.read(os::CurrentDirectory(), "*.*", os::kAnyFile);
    WriteLines();
    selections_.draw();
  }

  void paintSelection(size_t i, int x1, int x2, int y, bool focused) {
    toolkit::Console& console = toolkit::TheConsole();
    const toolkit::Role role =
        focused && selectionsFocused_ ? toolkit::Role::SelectedItem : toolkit::Role::ListItem;
    const uint8_t attr = console.attr(dialogs::GreyColours(), role);
    console.screen().fill({x1, y, x2, y}, U' ', attr);
    const std::vector<std::string>& selected = State().SelectedFiles;
    if (i < selected.size())
      console.screen().write(x1, y, dialogs::ShortenForDisplay(selected[i], size_t(x2 - x1 + 1)),
                             attr, x2);
  }

  std::string mask_;
  toolkit::DirList files_;
  toolkit::RowList selections_;
  bool selectionsFocused_ = false;
};

}  // namespace

void SelectFiles(std::string_view mask) {
  SelectionScreen(mask).run();
}

}  // namespace shell
