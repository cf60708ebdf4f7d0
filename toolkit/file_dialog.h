#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "screen/colour_set.h"
#include "screen/geometry.h"
#include "terminal/console.h"
#include "toolkit/line_editor.h"
#include "toolkit/row_list.h"

namespace toolkit {

// A text at a row and column of the dialog's interior (from 1); an '&'
// marks the letter after it as the hot key (Alt and that letter) and is
// not shown.
struct HotLabel {
  int row = 1, column = 1;
  std::string text;
};

// Where the parts of a file dialog stand inside its interior. Rectangles
// count rows and columns of the interior from 1.
struct FileDialogLayout {
  HotLabel nameLabel;
  int nameRow = 1, nameColumn = 1, nameWidth = 1;
  size_t nameMaxLength = 1;
  HotLabel directoryLabel;
  int directoryRow = 1, directoryColumn = 1, directoryWidth = 1;
  HotLabel filesLabel;
  screen::Rect files;
  HotLabel directoriesLabel;
  screen::Rect directories;
  // A button's label is centred in its width; its hot key presses it.
  struct Button {
    HotLabel label;
    int width = 1;
  };
  Button ok, cancel, help;
};

// A dialog for choosing a file, in a window of its own. On a screen larger
// than 80 x 25 it grows as its placement says: the lists share the extra
// columns and take the extra rows, the name field and the directory line
// grow with the width, and the buttons keep their distance from the right
// edge. Its parts: the name field, the directory line,
// the list of files that match the mask, the list of directories ("../"
// first, then the subdirectories) and the OK (default), Cancel and Help
// buttons. Tab and Shift-Tab move between the parts, the hot keys go to a
// part or press a button. In the name field, Enter takes what was typed:
// a mask ("*.txt", "sub/*.c") lists that directory with that mask; a path
// (absolute, or relative to the shown directory) to a directory goes there;
// anything else is the chosen file, taken in the shown directory when it
// has no directory of its own. Moving in the file list (type-ahead too)
// puts the file's name in the name field; Enter on a file chooses it, Enter
// on a directory goes there. Esc or Cancel ends without a choice. A click
// on a button presses it, a click on the name field, a list or their
// labels moves there (in the name field, to the character clicked); in a
// list the mouse works as on a RowList, and the click that chooses is
// Enter there. Names keep their spelling; hidden names are not listed.
class FileDialog {
 public:
  // The window's interior as given for 80 x 25 (its parts are given for
  // it), how it follows the screen, and its frame and title.
  FileDialog(terminal::Console& console, const screen::Rect& interior, screen::Anchors anchors,
             WindowLook look, FileDialogLayout layout, const screen::ColourSet& colours,
             const screen::ColourSet& buttonColours);
  FileDialog(const FileDialog&) = delete;
  FileDialog& operator=(const FileDialog&) = delete;

  // Reads the directory part of mask (relative to the current directory;
  // none: the current directory). 0 when the dialog is ready, otherwise
  // the error number of the failed read.
  int start(std::string_view mask);

  // F1 and the Help button call the hook; without one they do nothing.
  void setHelpHook(std::function<void()> hook) { help_ = std::move(hook); }
  // A text centred on the window's bottom frame line.
  void setFooter(std::string text, uint8_t attr) {
    window_.setFrameText(Window::FramePlace::BottomCentre, std::move(text), attr);
  }

  // Runs until a file is chosen (true, see chosenPath) or the dialog is
  // left without a choice (false).
  bool run();
  const std::string& chosenPath() const { return chosen_; }
  // The directory shown, as a full path.
  const std::string& directory() const { return directory_; }

 private:
  // One of the dialog's two lists: the lines it shows, on a row list.
  struct ListPart {
    RowList rows;
    std::vector<std::string> lines;
  };

  enum class Part { Name, Files, Directories, Ok, Cancel, Help };

  bool enterDirectory(const std::string& directory);
  void focus(Part part);
  void focusNext(int step);
  // What a key does; true when the dialog ends.
  bool handleKey(terminal::Key key);
  bool handlePartKey(terminal::Key key);
  // A click presses a button, or moves to the part clicked (or to its
  // label); the wheel moves in a list. True when the dialog ends.
  bool click(const terminal::MouseEvent& mouse);
  bool acceptName();
  bool press(Part button);
  void setLines(ListPart& list, std::vector<std::string> lines);
  // Paints one line of a list; the current one stands out while the list
  // has the focus.
  void paintLine(const ListPart& list, Part part, screen::Role role, size_t index, int x1, int x2,
                 int y, bool current);
  const std::string& currentLine(const ListPart& list) const {
    return list.lines[list.rows.focused()];
  }
  void draw();
  // Everything but the lists, which draw themselves.
  void drawParts();
  // The window laid out anew: the interior cleared and the parts drawn.
  void relaid();
  void drawLabel(const HotLabel& label, bool focused);
  void drawButton(const FileDialogLayout::Button& button, bool focused, bool isDefault);
  // Where a rectangle counted in the interior as given lies on the screen
  // now, following the interior by `anchors`.
  screen::Rect onScreen(const screen::Rect& inInterior, screen::Anchors anchors) const;
  // The columns the window has more than as given.
  int extraColumns() const {
    return window_.interior().width() - window_.placement().designed().width();
  }
  // The screen cells a label's shown text and a button take.
  screen::Rect labelArea(const HotLabel& label) const;
  screen::Rect buttonArea(const FileDialogLayout::Button& button) const;

  uint8_t attr(screen::Role role) const { return console_.attr(colours_, role); }
  uint8_t buttonAttr(screen::Role role) const { return console_.attr(buttonColours_, role); }

  terminal::Console& console_;
  Window window_;
  FileDialogLayout layout_;
  screen::ColourSet colours_, buttonColours_;
  LineEditor name_;
  ListPart files_, directories_;
  std::string directory_;
  std::string mask_;  // the name part of the mask
  std::string chosen_;
  Part focus_ = Part::Name;
  std::function<void()> help_;
};

}  // namespace toolkit
