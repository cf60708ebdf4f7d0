#include "toolkit/file_dialog.h"

#include <algorithm>
#include <cerrno>
#include <optional>

#include "os/attributes.h"
#include "os/dir_listing.h"
#include "os/files.h"
#include "os/mask.h"
#include "os/paths.h"
#include "os/runtime_error.h"
#include "screen/text_columns.h"

namespace toolkit {
namespace {

constexpr std::string_view kParent = "..";

// The letter after the '&' of a label, 0 when it has none.
char32_t HotLetter(std::string_view text) {
  const size_t amp = text.find('&');
  if (amp == std::string_view::npos || amp + 1 >= text.size()) return 0;
  size_t pos = amp + 1;
  return os::DecodeUtf8(text, pos);
}

bool IsHotKey(const HotLabel& label, terminal::Key key) {
  const char32_t letter = HotLetter(label.text);
  return letter != 0 && key == terminal::AltKey(letter);
}

// The lists have no frame of their own: they stand inside the dialog.
ComponentLook ListLook(const screen::ColourSet& colours) {
  ComponentLook look;
  look.colours = colours;
  return look;
}

bool IsDirectory(const std::string& path) {
  const std::optional<uint8_t> attributes = os::GetAttributes(path);
  return attributes && (*attributes & os::kDirectory);
}

std::string StripTrailingSlash(std::string_view line) {
  // Takes off one slash at most: "src/" becomes "src" and "../" becomes "..".
  return std::string(line.ends_with('/') ? line.substr(0, line.size() - 1) : line);
}

using screen::Edge;
// How the parts follow the window: the lists share the extra columns and
// take the extra rows; the directories' label stands over its list, the
// buttons keep their distance from the right edge.
constexpr screen::Anchors kFilesGrow{Edge::Start, Edge::Start, Edge::Centre, Edge::End};
constexpr screen::Anchors kDirectoriesGrow{Edge::Centre, Edge::Start, Edge::End, Edge::End};
constexpr screen::Anchors kOverDirectories{Edge::Centre, Edge::Start, Edge::Centre, Edge::Start};
constexpr screen::Anchors kRightSide{Edge::End, Edge::Start, Edge::End, Edge::Start};

}  // namespace

FileDialog::FileDialog(terminal::Console& console, const screen::Rect& interior,
                       screen::Anchors anchors, WindowLook look, FileDialogLayout layout,
                       const screen::ColourSet& colours, const screen::ColourSet& buttonColours)
    : console_(console),
      window_({interior, anchors}, std::move(look)),
      layout_(std::move(layout)),
      colours_(colours),
      buttonColours_(buttonColours),
      name_(
          [&] {
            FieldSpec spec;
            spec.placeInside(window_, layout_.nameRow, layout_.nameColumn);
            spec.width = layout_.nameWidth;
            spec.maxLength = layout_.nameMaxLength;
            spec.colours = {attr(screen::Role::Prompt), attr(screen::Role::Field),
                            attr(screen::Role::SelectedField)};
            // A name typed into the field replaces the mask or name shown.
            spec.firstKeyReplaces = true;
            return spec;
          }(),
          ""),
      files_{RowList(Placement([this](const screen::Screen&) {
                       return onScreen(layout_.files, kFilesGrow);
                     }),
                     ListLook(colours)),
             {}},
      directories_{RowList(Placement([this](const screen::Screen&) {
                             return onScreen(layout_.directories, kDirectoriesGrow);
                           }),
                           ListLook(colours)),
                   {}} {
  window_.setRepaint([this] { relaid(); });
  files_.rows.setPainter([this](size_t i, int x1, int x2, int y, bool current) {
    paintLine(files_, Part::Files, screen::Role::ListItem, i, x1, x2, y, current);
  });
  directories_.rows.setPainter([this](size_t i, int x1, int x2, int y, bool current) {
    paintLine(directories_, Part::Directories, screen::Role::DirectoryItem, i, x1, x2, y, current);
  });
  for (ListPart* list : {&files_, &directories_})
    list->rows.setNames([list](size_t i) { return std::string_view(list->lines[i]); });
}

void FileDialog::setLines(ListPart& list, std::vector<std::string> lines) {
  // The rows ask for lines by index, so the lines are in place before the new count is set. Views
  // returned earlier by the name callback do not outlive this assignment.
  list.lines = std::move(lines);
  list.rows.setCount(list.lines.size());
  list.rows.setFocused(0);
}

void FileDialog::paintLine(const ListPart& list, Part part, screen::Role role, size_t index, int x1,
                           int x2, int y, bool current) {
  screen::Screen& screen = console_.screen();
  const uint8_t a = attr(current && focus_ == part ? screen::Role::SelectedItem : role);
  screen.fill({x1, y, x2, y}, U' ', a);
  screen.write(
      x1, y, screen::FitColumns(list.lines[index], size_t(x2 - x1 + 1), screen::CutAt::End), a, x2);
}

int FileDialog::start(std::string_view mask) {
  const os::PathParts parts = os::SplitPath(mask);
  // A mask that starts with / works without a current directory; a relative one has nothing to
  // start from and fails.
  const std::string current = os::CurrentDirectory();
  if (current.empty() && (parts.directory.empty() || parts.directory.front() != '/'))
    return os::IoErrorNumber(ENOENT, false);
  mask_ = parts.name;
  if (!enterDirectory(os::AbsolutePath(parts.directory, current)))
    return os::IoErrorNumber(errno, false);
  name_.setText(mask_);
  return 0;
}

bool FileDialog::enterDirectory(const std::string& directory) {
  std::vector<os::ListedEntry> entries;
  // Nothing in the dialog has changed yet, so on failure the old directory and its lists stay in
  // use.
  if (!os::ListDirectory(directory, entries)) return false;
  std::vector<std::string> files, subdirectories;
  for (const os::ListedEntry& e : entries) {
    // Hidden entries are left out of both lists. The system attribute and the mask are tested for
    // files alone, so a subdirectory is listed even when its name does not match.
    if (e.attributes & os::kHidden) continue;
    if (e.isDirectory()) {
      subdirectories.push_back(e.name);
    } else if (!(e.attributes & os::kSystem) && os::FileMatchesMask(directory, e.name, mask_)) {
      files.push_back(e.name);
    }
  }
  os::SortByName(files);
  os::SortByName(subdirectories);
  // Put together after sorting so that the parent comes first: /a with b and c gives ../, b/, c/.
  // The root gets no parent line.
  std::vector<std::string> directories;
  if (directory != "/") directories.push_back(std::string(kParent) + "/");
  for (const std::string& d : subdirectories) directories.push_back(d + "/");
  directory_ = directory;
  setLines(files_, std::move(files));
  setLines(directories_, std::move(directories));
  return true;
}

// Entering the file list copies the highlighted name into the name field. The directory list and
// the buttons leave the field alone, so OK accepts the text that is shown.
void FileDialog::focus(Part part) {
  focus_ = part;
  if (part == Part::Name) name_.begin();
  if (part == Part::Files && !files_.lines.empty()) name_.setText(currentLine(files_));
}

void FileDialog::focusNext(int step) {
  constexpr int kParts = int(Part::Help) + 1;
  // Adding kParts keeps the sum from going negative: Shift-Tab on part 0 gives kParts - 1, the
  // last part. Help has to remain the last part for kParts to be right.
  focus(Part((int(focus_) + step + kParts) % kParts));
}

// Returns true just for a file. A mask or directory that can be listed refills the lists and goes
// back to the name field; anything else rings the bell.
bool FileDialog::acceptName() {
  const std::string text = name_.text();
  const os::PathParts parts = os::SplitPath(text);
  const std::string base =
      parts.directory.empty() ? directory_ : os::AbsolutePath(parts.directory, directory_);
  if (text.empty() || os::HasWildcards(parts.directory)) {
    console_.bell();
    return false;
  }
  if (os::HasWildcards(parts.name)) {
    // A new mask, perhaps in another directory.
    const std::string previous = mask_;
    mask_ = parts.name;
    if (!enterDirectory(base)) {
      // The lists still hold the files of the old mask, so mask_ has to go back to it.
      mask_ = previous;
      console_.bell();
      return false;
    }
    name_.setText(mask_);
    focus(Part::Name);
    return false;
  }
  const std::string path = os::AbsolutePath(text, directory_);
  if (IsDirectory(path)) {
    if (!enterDirectory(path)) console_.bell();
    name_.setText(mask_);
    focus(Part::Name);
    return false;
  }
  // A file: its directory must exist for the name to mean anything.
  if (parts.name.empty() || !IsDirectory(base)) {
    console_.bell();
    return false;
  }
  // The file itself was not required to exist, so the name of a new file is accepted too.
  chosen_ = path;
  return true;
}

bool FileDialog::press(Part button) {
  switch (button) {
    case Part::Ok:
      return acceptName();
    case Part::Cancel:
      // chosen_ is still empty here, which makes run return false.
      return true;
    case Part::Help:
      if (help_) help_();
      return false;
    default:
      return false;
  }
}

bool FileDialog::handlePartKey(terminal::Key key) {
  switch (focus_) {
    case Part::Name:
      if (key == terminal::kbEnter) return acceptName();
      if (name_.handleKey(key) == LineEditor::KeyUse::Refused) console_.bell();
      return false;
    case Part::Files:
      if (key == terminal::kbEnter) {
        if (files_.lines.empty()) {
          console_.bell();
          return false;
        }
        chosen_ = os::JoinPath(directory_, currentLine(files_));
        return true;
      }
      if (files_.rows.steer(key) && !files_.lines.empty()) name_.setText(currentLine(files_));
      return false;
    case Part::Directories:
      if (key == terminal::kbEnter && !directories_.lines.empty()) {
        const std::string line = StripTrailingSlash(currentLine(directories_));
        if (!enterDirectory(os::AbsolutePath(line, directory_))) console_.bell();
        name_.setText(mask_);
        return false;
      }
      directories_.rows.steer(key);
      return false;
    case Part::Ok:
    case Part::Cancel:
    case Part::Help:
      if (key == terminal::kbEnter || key == terminal::kbSpace) return press(focus_);
      return false;
  }
  return false;
}

bool FileDialog::click(const terminal::MouseEvent& mouse) {
  const int x = mouse.x, y = mouse.y;
  // The lists take the wheel and the second click of a double click too.
  for (const auto& [list, part] :
       {std::pair{&files_, Part::Files}, std::pair{&directories_, Part::Directories}}) {
    if (!list->rows.interior().contains(x, y)) continue;
    const bool focused = focus_ == part;  // its highlight shows only then
    if (!focused) focus(part);
    switch (list->rows.point(mouse, focused)) {
      case RowList::Pointing::Chosen:
        return handlePartKey(terminal::kbEnter);
      case RowList::Pointing::Moved:
        if (part == Part::Files && !files_.lines.empty()) name_.setText(currentLine(files_));
        break;
      case RowList::Pointing::Missed:
      case RowList::Pointing::Alternate:
        break;
    }
    return false;
  }
  if (!mouse.isClick() || mouse.secondClick) return false;
  for (const auto& [button, part] :
       {std::pair{&layout_.ok, Part::Ok}, std::pair{&layout_.cancel, Part::Cancel},
        std::pair{&layout_.help, Part::Help}})
    if (buttonArea(*button).contains(x, y)) return press(part);
  if (name_.spec().covers(x, y) || labelArea(layout_.nameLabel).contains(x, y)) {
    const bool editing = focus_ == Part::Name;
    if (!editing) focus(Part::Name);
    if (name_.spec().covers(x, y)) name_.placeCaret(x, editing);
  } else if (labelArea(layout_.filesLabel).contains(x, y)) {
    focus(Part::Files);
  } else if (labelArea(layout_.directoriesLabel).contains(x, y)) {
    focus(Part::Directories);
  }
  return false;
}

bool FileDialog::handleKey(terminal::Key key) {
  if (key.isMouse()) return click(key.mouse);
  if (key == terminal::kbEsc) return true;
  if (key == terminal::kbTab || key == terminal::kbShiftTab) {
    focusNext(key == terminal::kbTab ? 1 : -1);
    return false;
  }
  if (key == terminal::kbF1) return press(Part::Help);
  if (IsHotKey(layout_.nameLabel, key)) {
    focus(Part::Name);
    return false;
  }
  if (IsHotKey(layout_.filesLabel, key)) {
    focus(Part::Files);
    return false;
  }
  if (IsHotKey(layout_.directoriesLabel, key)) {
    focus(Part::Directories);
    return false;
  }
  if (IsHotKey(layout_.ok.label, key)) return press(Part::Ok);
  if (IsHotKey(layout_.cancel.label, key)) return press(Part::Cancel);
  if (IsHotKey(layout_.help.label, key)) return press(Part::Help);
  return handlePartKey(key);
}

screen::Rect FileDialog::onScreen(const screen::Rect& r, screen::Anchors anchors) const {
  const screen::Rect& designed = window_.placement().designed();
  const screen::Rect given{designed.x1 + r.x1 - 1, designed.y1 + r.y1 - 1, designed.x1 + r.x2 - 1,
                           designed.y1 + r.y2 - 1};
  return screen::Follow(given, anchors, designed, window_.interior());
}

screen::Rect FileDialog::labelArea(const HotLabel& label) const {
  const bool hasHotKey = label.text.find('&') != std::string::npos;  // the '&' is not shown
  const int shown = int(os::Utf8Length(label.text)) - (hasHotKey ? 1 : 0);
  const screen::Anchors anchors =
      &label == &layout_.directoriesLabel ? kOverDirectories : screen::kFromTopLeft;
  return onScreen({label.column, label.row, label.column + shown - 1, label.row}, anchors);
}

screen::Rect FileDialog::buttonArea(const FileDialogLayout::Button& button) const {
  const HotLabel& label = button.label;
  return onScreen({label.column, label.row, label.column + button.width - 1, label.row},
                  kRightSide);
}

void FileDialog::drawLabel(const HotLabel& label, bool focused) {
  screen::Screen& screen = console_.screen();
  const uint8_t plain = attr(focused ? screen::Role::SelectedPrompt : screen::Role::Prompt);
  const screen::Rect area = labelArea(label);
  int x = area.x1;
  const int y = area.y1;
  bool nextIsHot = false;
  for (size_t pos = 0; pos < label.text.size();) {
    const char32_t ch = os::DecodeUtf8(label.text, pos);
    if (ch == U'&' && !nextIsHot) {
      nextIsHot = true;
      continue;
    }
    screen.put(x++, y, ch, nextIsHot ? attr(screen::Role::Hotkey) : plain);
    nextIsHot = false;
  }
}

void FileDialog::drawButton(const FileDialogLayout::Button& button, bool focused, bool isDefault) {
  screen::Screen& screen = console_.screen();
  const uint8_t plain = buttonAttr(focused     ? screen::Role::SelectedButton
                                   : isDefault ? screen::Role::DefaultButton
                                               : screen::Role::Button);
  const screen::Rect area = buttonArea(button);
  const int x = area.x1, y = area.y1;
  screen.fill(area, U' ', plain);
  std::string shown = button.label.text;
  const size_t amp = shown.find('&');
  if (amp != std::string::npos) shown.erase(amp, 1);
  const int start = x + std::max(0, (button.width - int(os::Utf8Length(shown))) / 2);
  screen.write(start, y, shown, plain, x + button.width - 1);
  if (amp != std::string::npos && !focused) {
    const int hotX = start + int(os::Utf8Length(std::string_view(shown).substr(0, amp)));
    screen.recolour({hotX, y, hotX, y}, buttonAttr(screen::Role::Hotkey));
  }
  // The button's shadow: half blocks beside it and below it.
  const uint8_t shadow = buttonAttr(screen::Role::ButtonShadow);
  screen.put(x + button.width, y, U'▄', shadow);
  for (int i = 1; i <= button.width; ++i) screen.put(x + i, y + 1, U'▀', shadow);
}

void FileDialog::draw() {
  for (ListPart* list : {&files_, &directories_}) {
    if (list->rows.isOnScreen()) {
      list->rows.redraw();
    } else {
      list->rows.draw();
    }
  }
  drawParts();
}

void FileDialog::relaid() {
  console_.screen().fill(window_.interior(), U' ', attr(screen::Role::Text));
  name_.setWidth(layout_.nameWidth + extraColumns());
  drawParts();
}

void FileDialog::drawParts() {
  screen::Screen& screen = console_.screen();
  drawLabel(layout_.nameLabel, focus_ == Part::Name);
  drawLabel(layout_.directoryLabel, false);
  drawLabel(layout_.filesLabel, focus_ == Part::Files);
  drawLabel(layout_.directoriesLabel, focus_ == Part::Directories);

  const int width = layout_.directoryWidth + extraColumns();
  const screen::Rect dir = onScreen({layout_.directoryColumn, layout_.directoryRow,
                                     layout_.directoryColumn + width - 1, layout_.directoryRow},
                                    screen::kFromTopLeft);
  screen.fill(dir, U' ', attr(screen::Role::Text));
  screen.write(dir.x1, dir.y1,
               screen::FitColumns(os::WithTrailingSeparator(directory_), size_t(width),
                                  screen::CutAt::Start),
               attr(screen::Role::Text), dir.x2);

  drawButton(layout_.ok, focus_ == Part::Ok, true);
  drawButton(layout_.cancel, focus_ == Part::Cancel, false);
  drawButton(layout_.help, focus_ == Part::Help, false);

  // The name field last: when it is being edited it places the cursor.
  name_.draw(screen, focus_ == Part::Name);
  if (focus_ != Part::Name) screen.showCursor(false);
}

bool FileDialog::run() {
  screen::Screen& screen = console_.screen();
  const screen::Cursor saved = screen.cursor();
  chosen_.clear();
  window_.open(console_);
  relaid();
  focus(Part::Name);
  for (;;) {
    draw();
    // The name field takes text; the lists and buttons take the Alt keys.
    using Typing = terminal::Console::Typing;
    if (handleKey(console_.readKey(focus_ == Part::Name ? Typing::Text : Typing::Commands))) break;
  }
  files_.rows.erase();
  directories_.rows.erase();
  window_.close();
  screen.setCursor(saved.x, saved.y);
  screen.showCursor(saved.visible);
  return !chosen_.empty();
}

}  // namespace toolkit
