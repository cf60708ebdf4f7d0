/*
 * Builds the menu bar and its pull-down menus from one static table and keeps them, with the help
 * line, in two file-level owners. OpenMenuAndHelpLine builds the menu, makes the help line,
 * connects the two through the current-item hook and draws both. ReleaseMenuAndHelpLine erases and
 * destroys them. The accessors dereference the owners without a test, so they may be called only
 * while the objects exist.
 */
#include "shell/main_menu.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "dialogs/boxes.h"
#include "dialogs/colours.h"
#include "help/help.h"
#include "shell/commands.h"
#include "shell/terminal_session.h"

namespace shell {
namespace {

using screen::Rect;
using toolkit::MenuItem;

// Rows of entries and separators count from 1 at the top of the interior. The first sub-menu spans
// screen rows 3 to 10, which gives 8 rows: entries take 1 to 4, 6 and 8, separators 5 and 7. A new
// entry needs a free row or a taller interior.
struct SubMenu {
  Rect interior;
  std::vector<MenuItem> entries;
  std::vector<int> separators;  // rows within the interior
};

struct BarEntry {
  MenuItem item;
  SubMenu subMenu;
};

// The entries exactly as they are shown, blanks included; each with its
// position, select letter (1-based in the text), command and help text.
const std::vector<BarEntry>& MenuTable() {
  // Built on the first call and shared afterwards. The number after the row or column picks the
  // select letter: in "Start JV" 7 is the "J", in "eXit" 2 is the "X". Changing a text, its blanks
  // included, can therefore move the letter.
  static const std::vector<BarEntry> table = {
      {{"JEvo", 2, 1, cmJevoMenu, "Archive File Menu and More"},
       {{3, 3, 21, 10},
        {
            {"Select Files", 1, 1, cmSelectFiles, "Select Files to be Archived"},
            {"Name Archive ", 2, 6, cmNameArchive, "Enter name to give to Archive file"},
            {"Change Default", 3, 1, cmChangeJvDefault, "Change Default Settings"},
            {"Start JV", 4, 7, cmStartJv, "Start Archiving Files"},
            {"Change Dir", 6, 8, cmChangeDir, "Change to Current Directory"},
            {"eXit      <Alt-X>", 8, 2, cmExit, "Exit Jevo"},
        },
        {5, 7}}},
      {{"UnJEvo", 8, 1, cmUnJevoMenu, "De Archive menu"},
       {{9, 3, 32, 8},
        {
            {"Select FileName", 1, 1, cmSelectFileName, "Select File to UnArchive"},
            {"Files to DeArchive", 2, 10, cmFilesToDeArchive,
             "Select One or more Files to UnArchive/ Otherwise all"},
            {"Change Default", 3, 1, cmChangeUnJvDefault, "Change Default Settings"},
            {"Start UnJevo", 4, 7, cmStartUnJevo, "Start Program"},
            {"View/Edit Archive List", 6, 1, cmViewArchiveList,
             "View And Edit list of archived files"},
        },
        {5}}},
      {{"Setup", 16, 1, cmSetupMenu, "Setup Configurations"},
       {{17, 3, 41, 8},
        {
            {"Select Default JV ", 1, 16, cmSelectDefaultJv, "Select Default JV Configuration"},
            {"Select Default UnJV", 2, 16, cmSelectDefaultUnJv,
             "Select UnJV Default Configuration"},
            {"Select Archive Viewer", 3, 8, cmSelectArchiveViewer,
             "Select default for Archive FileViewer"},
            {"Select Default for Scan ", 4, 1, cmSelectDefaultScan,
             "Select Default for Virus Scan Program"},
            {"Select Default Clean", 5, 16, cmSelectDefaultClean,
             "Select Default for Clean Virus Program"},
            {"Select EXE Default", 6, 8, cmSelectExeDefault,
             "Select Default for Exe Archive program"},
        },
        {}}},
      {{"Accesories", 23, 1, cmAccessoriesMenu, "Other tools"},
       {{24, 3, 39, 10},
        {
            {"View Text File", 1, 6, cmViewTextFile, "TextFile Viewer"},
            {"Make EXE", 2, 7, cmMakeExe, "Make An Exe Archive file"},
            {"Virus Scan", 3, 1, cmVirusScan, "Run Virus Scan Program"},
            {"Run Clean", 4, 5, cmRunClean, "Run Clean Program"},
            {"Run Pklite", 5, 7, cmRunPklite, "Run Pklite Program"},
            {"Dos Command", 7, 1, cmDosCommand, "Submit Single Dos Command"},
            {"File Utilities", 8, 6, cmFileUtilities, "Copy Move Delete Files"},
        },
        {6}}},
  };
  return table;
}

constexpr int kBarRow = 1, kBarLeft = 1, kBarRight = toolkit::MenuBar::kRightEdge;
constexpr screen::ColourPair kHelpLineColour{0x78, 0x07};
constexpr std::string_view kMenuFailure = "Error initializing menu: ";

// Empty until BuildMainMenu fills it; `helpLine` follows later, in OpenMenuAndHelpLine.
std::unique_ptr<toolkit::Menu> menu;
std::optional<toolkit::HelpWindow> helpLine;

}  // namespace

// Valid from BuildMainMenu until the release; before or after that it dereferences a null pointer.
toolkit::Menu& MainMenu() {
  return *menu;
}

toolkit::HelpWindow& HelpLine() {
  return *helpLine;
}

// Adding goes on after an entry fails, and the status is read once at the end. A second call
// replaces the earlier menu, so references obtained from MainMenu() then dangle.
uint16_t BuildMainMenu() {
  const toolkit::MenuLook barLook{dialogs::GreyColours(), std::nullopt, false, ""};
  const toolkit::MenuLook subMenuLook{dialogs::GreyColours(), toolkit::kSingleFrame, true, ""};
  menu = std::make_unique<toolkit::Menu>(
      std::make_unique<toolkit::MenuBar>(kBarRow, kBarLeft, kBarRight, barLook));
  // Installed first, so that an entry that cannot be added is reported.
  menu->setErrorHook(&dialogs::ReportMenuError);
  toolkit::MenuPane& bar = menu->top();
  for (const BarEntry& entry : MenuTable()) {
    bar.addItem(entry.item);
    // The call names no bar entry, so it has to follow the addItem of the entry it belongs to.
    toolkit::MenuList& sub = bar.addSubMenu(entry.subMenu.interior, subMenuLook);
    for (const MenuItem& item : entry.subMenu.entries) sub.addItem(item);
    for (int row : entry.subMenu.separators) sub.addSeparator(row);
  }
  // The key that the "eXit" entry shows in its text; changing one means changing the other.
  menu->keyMap().bind(terminal::kbAltX, terminal::Command::Quit);
  menu->keyMap().setHelpHook(&help::HelpRequestHandler);
  return menu->errorStatus();
}

bool OpenMenuAndHelpLine() {
  // On failure nothing has been drawn and `helpLine` is still empty, while `menu` stays allocated
  // until the release.
  if (const uint16_t status = BuildMainMenu(); status != toolkit::kMenuOk) {
    WriteConsoleLine(std::string(kMenuFailure) + std::to_string(status));
    return false;
  }
  terminal::Console& console = ShellConsole();
  helpLine.emplace(toolkit::HelpWindow::kLastRow, 1, toolkit::HelpWindow::kRightEdge,
                   kHelpLineColour);
  // Set after the help line exists and before the menu is drawn, so the hook has a line to write
  // to from the start.
  menu->setCurrentItemHook(&ShowItemHelp);
  helpLine->draw(console);
  menu->draw(console);
  return true;
}

// The tests let this run after a failed opening or a second time. Erasing comes first because it
// needs the objects that the resets destroy.
void ReleaseMenuAndHelpLine() {
  if (menu) menu->erase();
  if (helpLine) helpLine->erase();
  menu.reset();
  helpLine.reset();
}

// A null item blanks the line, and the call does nothing while there is no help line.
void ShowItemHelp(const toolkit::MenuItem* item) {
  if (helpLine) helpLine->show(item ? item->helpText : "");
}

}  // namespace shell
