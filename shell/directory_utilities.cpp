#include "shell/directory_utilities.h"

#include <sys/stat.h>

#include <vector>

#include "dialogs/boxes.h"
#include "dialogs/colours.h"
#include "dialogs/file_helpers.h"
#include "dialogs/prompts.h"
#include "dialogs/screen_lines.h"
#include "help/help.h"
#include "os/files.h"
#include "os/paths.h"
#include "shell/change_directory.h"
#include "toolkit/dir_list.h"

namespace shell {
namespace {

using toolkit::Command;
using toolkit::PickReport;
using toolkit::UserCommand;

constexpr std::string_view kTopLine =
    "\x01 Directory Utilities: <Space>: Mark File  F3:Select All  F4:Clear All\x01";
constexpr std::string_view kBottomLine =
    "\x01 Alt-C: Copy   Alt-D: Delete  Alt-M:Move  Ctrl-D: Chg Dir Tree  Esc: Done \x01";
constexpr uint16_t kHelpTopic = 2002;
constexpr int kDestinationWidth = 40;

constexpr toolkit::Rect kListInterior{10, 4, 70, 15};
// Out of the way of the directory tree at columns 50 to 75.
constexpr toolkit::Rect kListBesideTree{2, 3, 45, 20};

constexpr Command kMarkAll = UserCommand(1);
constexpr Command kClearMarks = UserCommand(2);
constexpr Command kCopy = UserCommand(3);
constexpr Command kMove = UserCommand(4);
constexpr Command kDelete = UserCommand(5);
constexpr Command kChangeDirectory = UserCommand(6);

void WriteLines() {
  dialogs::WriteTopLine(kTopLine);
  dialogs::WriteBottomLine(kBottomLine);
}

bool IsDirectory(const std::string& path) {
  struct stat st {};
  return !path.empty() && ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// What differs between a copy and a move.
struct Transfer {
  std::string_view prompt, notice, invalidTitle;
  bool deleteSource;
};
constexpr Transfer kCopyFiles{"Copy to Dir: ", "Copying: ", " Selection Error ", false};
constexpr Transfer kMoveFiles{"Move to Dir: ", "Moving: ", "Selection Error", true};

class UtilitiesScreen {
 public:
  explicit UtilitiesScreen(std::string_view mask)
      : mask_(mask),
        list_(kListInterior, {dialogs::GreyColours(), toolkit::kDoubleFrame, false, ""}) {
    toolkit::KeyMap& keys = list_.keyMap();
    keys.bind(toolkit::kbF3, kMarkAll);
    keys.bind(toolkit::kbF4, kClearMarks);
    keys.bind(toolkit::kbAltC, kCopy);
    keys.bind(toolkit::kbAltM, kMove);
    keys.bind(toolkit::kbAltD, kDelete);
    keys.bind(toolkit::kbCtrlD, kChangeDirectory);
    keys.setHelpHook(help::HelpRequestHandler);
    list_.setHelpIndex(kHelpTopic);
  }

  void run() {
    WriteLines();
    if (!list_.read(os::CurrentDirectory(), mask_, os::kDirectory)) {
      dialogs::ClearTopLine();
      return;
    }
    list_.draw();
    while (handle(list_.process())) {
    }
    list_.erase();
    dialogs::ClearTopLine();
  }

 private:
  bool handle(const PickReport& report) {
    switch (report.kind) {
      case PickReport::Kind::Cancel:
        return false;
      case PickReport::Kind::Select:  // Enter on a file
        list_.toggleMark(report.index);
        return true;
      case PickReport::Kind::Command:
        break;
    }
    if (report.command == kMarkAll) list_.markAll();
    if (report.command == kClearMarks) list_.unmarkAll();
    if (report.command == kCopy) transfer(kCopyFiles);
    if (report.command == kMove) transfer(kMoveFiles);
    if (report.command == kDelete) deleteMarked();
    if (report.command == kChangeDirectory) changeDirectory();
    return true;
  }

  // The full paths of the marked files, in list order.
  std::vector<std::string> markedNames() const {
    std::vector<std::string> names;
    for (size_t i : list_.markedEntries()) names.push_back(list_.fullPath(i));
    return names;
  }

  // Reads the list anew, which also leaves no entry marked.
  void endOperation() {
    list_.reread();
    list_.unmarkAll();
  }

  void transfer(const Transfer& how) {
    const std::vector<std::string> names = markedNames();
    const std::string destination = CleanDestination(
        dialogs::AskString(how.prompt, kDestinationWidth, dialogs::AnswerCase::AsTyped));
    if (!IsDirectory(destination)) {
      dialogs::MessageBox("Not a Valid Directory", how.invalidTitle);
      endOperation();
      return;
    }
    const std::string into = os::WithTrailingSeparator(destination);
    for (const std::string& name : names) {
      dialogs::ShowNotice(std::string(how.notice) + name + " to " + into, "Please Wait");
      const bool copied = dialogs::CopyOneFile(name, into + os::SplitPath(name).name);
      if (how.deleteSource && copied) dialogs::DeleteOneFile(name);
      dialogs::HideNotice();
      if (how.deleteSource && !copied)
        dialogs::MessageBox("Copy Error: File not Deleted", "File Error");
    }
    endOperation();
  }

  void deleteMarked() {
    const std::vector<std::string> names = markedNames();
    if (dialogs::AskYesNo("Deleting File(s), Continue?") != 'N') {
      for (const std::string& name : names) {
        dialogs::ShowNotice("Deleting: " + name, "Please Wait");
        dialogs::DeleteOneFile(name);
        dialogs::HideNotice();
      }
    }
    endOperation();
  }

  void changeDirectory() {
    dialogs::ClearTopLine();
    dialogs::ClearBottomLine();
    list_.moveTo(kListBesideTree);
    ChangeDirectory();
    list_.moveTo(kListInterior);
    list_.read(os::CurrentDirectory(), "*.*", os::kAnyFile);
    WriteLines();
  }

  std::string mask_;
  toolkit::DirList list_;
};

}  // namespace

std::string CleanDestination(std::string_view typed) {
  std::string clean;
  for (char c : typed)
    if (c != '/' || clean.empty() || clean.back() != '/') clean += c;
  return clean;
}

void DirectoryUtilities(std::string_view mask) {
  UtilitiesScreen(mask).run();
}

}  // namespace shell
