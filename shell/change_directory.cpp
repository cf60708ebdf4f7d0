#include "shell/change_directory.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <string>

#include "dialogs/boxes.h"
#include "dialogs/colours.h"
#include "dialogs/prompts.h"
#include "dialogs/screen_lines.h"
#include "help/help.h"
#include "os/drives.h"
#include "screen/text_columns.h"
#include "terminal/console.h"
#include "toolkit/dir_tree.h"

namespace shell {
namespace {

constexpr terminal::Command kChangeDrive = terminal::UserCommand(1);
constexpr uint16_t kTreeHelpTopic = 5005;
constexpr std::string_view kTopLine = "\x01 Change Directory: Enter to Select\x01";
constexpr std::string_view kBottomLine = "\x01 Ctrl-C: Change Drive \x01";
constexpr int kBottomLineColumns = 22;  // its text without the ^A marks
// The tree on the right half of the screen, growing into the extra rows and
// columns.
constexpr screen::Rect kTreeInterior{50, 3, 75, 22};
constexpr screen::Anchors kTreeGrows{screen::Edge::Centre, screen::Edge::Start, screen::Edge::End,
                                     screen::Edge::End};

// The bottom line with the highlighted directory's full path after its
// text, the end of the path kept when it does not fit, so that every name
// of the tree can be read whole.
void ShowHighlighted(const std::string& path) {
  const size_t room = size_t(std::max(terminal::TheConsole().width() - kBottomLineColumns - 1, 0));
  dialogs::ClearBottomLine();
  dialogs::WriteBottomLine(std::string(kBottomLine) + " " +
                           screen::FitColumns(path, room, screen::CutAt::Start));
}

// Points the tree at a drive, or empties it with the bell when the drive
// does not exist.
void ShowDrive(toolkit::DirTreeView& tree, char drive) {
  const std::optional<os::Drive> found = os::FindDrive(drive);
  if (!found) {
    terminal::TheConsole().bell();
    tree.clear();
    return;
  }
  tree.setRoot(found->mountPoint, os::DriveCurrentDirectory(drive));
}

}  // namespace

bool DirectoryTree(char drive, std::string& path) {
  dialogs::WriteTopLine(kTopLine);
  dialogs::WriteBottomLine(kBottomLine);
  toolkit::DirTreeView tree(
      {kTreeInterior, kTreeGrows},
      {dialogs::BlueColours(), toolkit::kSingleSideDoubleTopFrame, false, ""});
  tree.setFocusHook([&tree] { ShowHighlighted(tree.focusedPath()); });
  tree.keyMap().bind(terminal::kbCtrlC, kChangeDrive);
  tree.keyMap().setHelpHook(help::HelpRequestHandler);
  tree.setHelpIndex(kTreeHelpTopic);
  ShowDrive(tree, drive);

  path.clear();
  for (bool done = false; !done;) {
    const toolkit::PickReport report = tree.process();
    switch (report.kind) {
      case toolkit::PickReport::Kind::Select:
        path = tree.focusedPath();
        done = true;
        break;
      case toolkit::PickReport::Kind::Cancel:
        done = true;
        break;
      case toolkit::PickReport::Kind::Command:
        if (report.command != kChangeDrive) break;
        if (const char asked = dialogs::AskDrive("Enter New Drive: "); asked != drive) {
          drive = asked;
          ShowDrive(tree, drive);
        }
        break;
    }
  }
  tree.erase();
  dialogs::ClearTopLine();
  // The path goes; the line's own text stays for the caller to replace.
  dialogs::ClearBottomLine();
  dialogs::WriteBottomLine(kBottomLine);
  return !path.empty();
}

void ChangeDirectory() {
  std::string path;
  if (!DirectoryTree(os::CurrentDriveLetter(), path)) {
    dialogs::MessageBox("Error Selecting Directory", "Error");
    return;
  }
  if (!os::ChangeDirectory(path)) {
    // A directory deeper than the system's path limit is in the tree, read
    // relative to its parent, but no path names it.
    dialogs::MessageBox(errno == ENAMETOOLONG
                            ? "Directory Not Made Current: Its Path Is Longer Than " +
                                  std::to_string(PATH_MAX - 1) + " Bytes"
                            : std::string("Directory Not Found"),
                        "Error");
  }
}

}  // namespace shell
