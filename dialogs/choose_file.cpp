#include "dialogs/choose_file.h"

#include <climits>

#include "dialogs/boxes.h"
#include "dialogs/colours.h"
#include "terminal/console.h"
#include "toolkit/file_dialog.h"

namespace dialogs {
namespace {

// The dialog's interior as given for 80 x 25 (it grows into a larger
// screen), and its parts by row and column of the interior.
constexpr screen::Rect kInterior{17, 5, 63, 19};
// A typed name is never cut, since a cut one names another file; the
// caller refuses a path its record cannot hold, as it does a chosen one.
// The field takes the longest text the system takes as a path.
constexpr size_t kTypedNameLimit = PATH_MAX - 1;
// On the bottom frame line: what typing does in the dialog's lists.
constexpr std::string_view kListsHint = " Letters in a list: go to a name ";

toolkit::FileDialogLayout Layout() {
  toolkit::FileDialogLayout layout;
  layout.nameLabel = {2, 2, "File &name:"};
  layout.nameRow = 2;
  layout.nameColumn = 13;
  layout.nameWidth = 34;
  layout.nameMaxLength = kTypedNameLimit;
  layout.directoryLabel = {4, 2, "Directory:"};
  layout.directoryRow = 4;
  layout.directoryColumn = 13;
  layout.directoryWidth = 34;
  layout.filesLabel = {6, 2, "&Files"};
  layout.files = {2, 7, 16, 15};
  layout.directoriesLabel = {6, 20, "&Directories"};
  layout.directories = {20, 7, 34, 15};
  layout.ok = {{7, 38, "O&K"}, 8};
  layout.cancel = {{10, 38, "Cancel"}, 8};
  layout.help = {{13, 38, "Help"}, 8};
  return layout;
}

}  // namespace

bool ChooseFile(std::string_view extension, std::string_view directory, std::string_view title,
                std::string& fileName) {
  terminal::Console& console = terminal::TheConsole();
  toolkit::FileDialog dialog(console, kInterior, screen::kGrowing,
                             FramedBoxLook(CyanColours(), title), Layout(), CyanColours(),
                             ButtonColours());
  const std::string mask = std::string(directory) + "*" + std::string(extension);
  if (const int error = dialog.start(mask); error != 0) {
    MessageBox("Error opening File Dialog Box" + std::to_string(error), " ERROR ");
    return false;
  }
  dialog.setFooter(std::string(kListsHint), console.attr(CyanColours(), screen::Role::Title));
  const bool chosen = dialog.run();
  if (chosen) fileName = dialog.chosenPath();
  return chosen;
}

}  // namespace dialogs
