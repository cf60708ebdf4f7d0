/*
 * Runs two lists side by side over one shared vector, SelectedFiles: the directory list marks
 * files, the other shows the paths added so far. The second list is given only a row count; its
 * painter and its type-ahead read the vector by index, so code that changes the vector calls
 * showSelected to bring the count in line. Keys stay with the directory list's loop until Tab or a
 * click starts a nested loop on the selections, which hands them back when it ends.
 */
#include "shell/select_files.h"

#include <string>
#include <vector>

#include "dialogs/boxes.h"
#include "dialogs/colours.h"
#include "dialogs/screen_lines.h"
#include "dialogs/text.h"
#include "help/help.h"
#include "os/attributes.h"
#include "shell/archive_name.h"
#include "shell/done_line.h"
#include "shell/marked_file_screen.h"
#include "shell/run_tool.h"
#include "shell/shell_state.h"
#include "terminal/console.h"
#include "toolkit/row_list.h"

namespace shell {
namespace {

using toolkit::PickReport;

constexpr std::string_view kTopLine =
    "Select Files to Archive: Press <Space> to Mark a File   CTRL-D:Chg Directory";
constexpr std::string_view kBottomLine =
    " F2:SELECT Marked Files  F3:Select ALL  F4:CLR All  F5:Start Over  Esc:Done ";
constexpr std::string_view kSelectionsBottomLine = "\x01 Esc: \x01Return to Directory List  ";

constexpr uint16_t kListHelpTopic = 3003;
constexpr uint16_t kSelectionsHelpTopic = 4004;

// The two lists side by side share the extra columns, and grow into the
// extra rows.
constexpr screen::Rect kFilesInterior{2, 4, 38, 22};
constexpr screen::Anchors kFilesGrow{screen::Edge::Start, screen::Edge::Start, screen::Edge::Centre,
                                     screen::Edge::End};
constexpr screen::Rect kSelectionsInterior{41, 4, 79, 22};
constexpr screen::Anchors kSelectionsGrow{screen::Edge::Centre, screen::Edge::Start,
                                          screen::Edge::End, screen::Edge::End};
// A click or wheel step on the directory list, which ends the scrolling of
// the selections.
constexpr terminal::Command kToFiles = terminal::UserCommand(0);

// The callbacks set up in the constructor capture `this`, so an object must stay where it was
// built for as long as its lists are in use.
class SelectionScreen {
 public:
  explicit SelectionScreen(std::string_view mask)
      : files_(mask, {.placement = {kFilesInterior, kFilesGrow},
                      .look = toolkit::ComponentLook{dialogs::BlueColours(),
                                                     toolkit::kSingleSideDoubleTopFrame, false, ""},
                      .topLine = kTopLine,
                      .bottomLine = kBottomLine,
                      .helpTopic = kListHelpTopic,
                      .attributeFilter = os::kAnyFile,
                      .attributeFilterAfterChange = os::kAnyFile}),
        selections_({kSelectionsInterior, kSelectionsGrow},
                    {dialogs::GreyColours(), toolkit::kSingleSideDoubleTopFrame, false,
                     " File Selections Made "}) {
    selections_.setHelp(terminal::ComponentKind::PickList, kSelectionsHelpTopic);
    selections_.keyMap().setHelpHook(help::HelpRequestHandler);
    selections_.setPainter([this](size_t i, int x1, int x2, int y, bool focused) {
      paintSelection(i, x1, x2, y, focused);
    });
    // Type-ahead looks at the file names: every path starts alike.
    selections_.setNames([](size_t i) {
      // For a path without a slash rfind gives npos, and npos + 1 wraps to 0, so the whole text is
      // the name; "/srv/a.txt" gives "a.txt".
      const std::string_view path = State().SelectedFiles[i];
      return path.substr(path.rfind('/') + 1);
    });

    files_.bind(terminal::kbF2, [this] { addMarked(); });
    files_.bind(terminal::kbF5, [this] {
      State().SelectedFiles.clear();
      showSelected();
    });
    files_.bind(terminal::kbF9, [this] { archive(); });
    files_.bind(terminal::kbTab, [this] { scrollSelections(); });
    // The mouse goes from one list to the other.
    files_.bindArea([this] { return selections_.interior(); }, [this] { scrollSelections(); });
    // Here a command is bound instead of a callback: it comes out of process() in the report,
    // where the loop of scrollSelections sees it and ends.
    selections_.bindArea([this] { return files_.list().interior(); }, kToFiles);
    // The directory tree opens where the selections stand.
    files_.setAroundTree({[this] { selections_.erase(); }, [this] { selections_.draw(); }});
  }

  void run() {
    files_.writeLines();
    // Selections left from an earlier visit go before the first draw, so the list opens with no
    // rows.
    State().SelectedFiles.clear();
    showSelected();
    selections_.draw();
    if (!files_.open()) {
      dialogs::MessageBox("Failed to Open Directory listing...", " ERROR ");
      selections_.erase();
      dialogs::ClearTopLine();
      return;
    }
    files_.run();
    selections_.erase();
  }

 private:
  // Brings the selections up to date with SelectedFiles (a list on the
  // screen paints its rows again).
  void showSelected() { selections_.setCount(State().SelectedFiles.size()); }

  void addMarked() {
    std::vector<std::string> marked = files_.markedPaths();
    std::vector<std::string>& selected = State().SelectedFiles;
    // Appends, so the paths of earlier F2 presses stay in front; the strings are moved, as
    // `marked` is not used again.
    selected.insert(selected.end(), std::make_move_iterator(marked.begin()),
                    std::make_move_iterator(marked.end()));
    showSelected();
    // Were the marks kept, the next F2 would add the same files a second time.
    files_.list().unmarkAll();
  }

  // The archive run right away; it empties SelectedFiles when it is done.
  void archive() {
    dialogs::ClearTopLine();
    dialogs::ClearBottomLine();  // the prompt writes its own line there
    AskArchiveName(State().ArchiveName);
    RunTool(RunKind::Archive);
    showSelected();
    // The help lines were cleared for the prompt and the run, so they are written anew; the done
    // line comes last because it uses the top line too.
    files_.writeLines();
    ShowDoneLine();
  }

  void scrollSelections() {
    dialogs::ClearBottomLine();
    dialogs::WriteBottomLine(kSelectionsBottomLine);
    // Set before the redraw, since the painter reads it to choose the colour of the current row.
    selectionsFocused_ = true;
    selections_.redraw();
    // Reports other than Cancel and kToFiles change nothing here; the loop just asks for the next
    // one.
    for (PickReport report = selections_.process();
         report.kind != PickReport::Kind::Cancel && report.command != kToFiles;
         report = selections_.process()) {
    }
    selectionsFocused_ = false;
    selections_.redraw();
    dialogs::ClearBottomLine();
    dialogs::WriteBottomLine(kBottomLine);
  }

  void paintSelection(size_t i, int x1, int x2, int y, bool focused) {
    terminal::Console& console = terminal::TheConsole();
    const screen::Role role =
        focused && selectionsFocused_ ? screen::Role::SelectedItem : screen::Role::ListItem;
    const uint8_t attr = console.attr(dialogs::GreyColours(), role);
    console.screen().fill({x1, y, x2, y}, U' ', attr);
    // Both end columns belong to the row, hence the + 1: columns 41 to 79 leave 39 cells for the
    // shortened path.
    console.screen().write(
        x1, y, dialogs::ShortenForDisplay(State().SelectedFiles[i], size_t(x2 - x1 + 1)), attr, x2);
  }

  MarkedFileScreen files_;
  toolkit::RowList selections_;
  bool selectionsFocused_ = false;
};

}  // namespace

void SelectFiles(std::string_view mask) {
  SelectionScreen(mask).run();
}

}  // namespace shell
