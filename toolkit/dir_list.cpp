/*
 * Shows one folder at a time as a pick list in which the user walks the tree and marks files.
 * Control runs in process(): the inner list reports a key or click, marks and folder changes are
 * dealt with here, and the other reports go to the caller. Each folder change goes through read(),
 * which lists, filters and sorts, then replaces the entries as a whole, so entry indexes and marks
 * hold only until the next successful read. Row details are filled in later, when a wide enough
 * row is painted.
 */
#include "toolkit/dir_list.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstring>
#include <ctime>

#include "os/drives.h"
#include "os/mask.h"
#include "os/paths.h"
#include "screen/text_columns.h"
#include "terminal/console.h"

namespace toolkit {
namespace {

// These masks skip the test of each name, so "*.*" also takes names without a dot.
bool MatchesEverything(const std::string& mask) {
  return mask.empty() || mask == "*" || mask == "*.*";
}

// Rounds up to the next unit until the text, its letter included, has at most nine characters, one
// less than the column: 999999999 stays as it is, 1234567890 becomes 1205633K.
std::string SizeText(uint64_t size) {
  static constexpr const char* kUnits[] = {"", "K", "M", "G", "T", "P"};
  std::string text = std::to_string(size);
  for (int unit = 0; text.size() > 9 && unit < 5;) {
    size = (size + 1023) / 1024;
    text = std::to_string(size) + kUnits[++unit];
  }
  return text;
}

std::string TimeText(int64_t seconds) {
  const time_t t = time_t(seconds);
  struct tm local {};
  char text[32] = "";
  if (localtime_r(&t, &local)) std::strftime(text, sizeof text, "%Y-%m-%d %H:%M", &local);
  return text;
}

std::string AttributeText(uint8_t attributes) {
  std::string text = "   ";
  if (attributes & os::kReadOnly) text[0] = 'R';
  if (attributes & os::kHidden) text[1] = 'H';
  if (attributes & os::kSystem) text[2] = 'S';
  return text;
}

// Why a directory could not be listed, for the error hook.
std::string FolderNotOpened(int error) {
  if (error == ENAMETOOLONG)
    return "Folder Not Opened: Its Path Is Longer Than " + std::to_string(PATH_MAX - 1) + " Bytes";
  return "Folder Not Opened: " + std::string(std::strerror(error));
}

// Widths of the detail columns: size, time (only in wide lists), attributes.
constexpr int kSizeWidth = 10, kTimeWidth = 17, kAttributeWidth = 4;
// At 30 columns the size and attributes take 14 and leave 16 for the name; at 50 the time joins
// them and 19 are left.
constexpr int kWidthForSize = 30, kWidthForTime = 50;

}  // namespace

FolderSource FileSystemFolders() {
  return {
      .list = os::ListDirectory,
      .fillDetails = os::FillDetails,
      .isTop =
          [](const std::string& folder) { return os::DriveOfPath(folder).mountPoint == folder; },
      .drives = true};
}

// The callbacks capture `this`, so the object has to stay at its address as long as list_ may call
// them.
DirList::DirList(Placement placement, ComponentLook look, FolderSource source)
    : list_(std::move(placement), std::move(look)), source_(std::move(source)) {
  list_.keyMap().bind(terminal::kbSpace, kToggleMarkCommand);
  list_.keyMap().bind(terminal::kbIns, kToggleMarkCommand);
  list_.setAlternateClick(kToggleMarkCommand);
  list_.setHelp(terminal::ComponentKind::DirectoryList, terminal::kNoHelpIndex);
  list_.setPainter(
      [this](size_t i, int x1, int x2, int y, bool focused) { paintRow(i, x1, x2, y, focused); });
  // A drive entry is found by its letter between "[-" and "-]" only by moving.
  list_.setNames([this](size_t i) {
    return entries_[i].kind == Kind::Drive ? std::string_view() : entries_[i].file.name;
  });
}

// The mask holds for files alone, the attribute filter for directories too. On failure the old
// listing stays as it was. directory_ and mask_ themselves may be passed, as reread() does, but
// not a reference into entries_: those are cleared before the directory is copied.
bool DirList::read(const std::string& directory, const std::string& mask, uint8_t filter) {
  std::vector<os::ListedEntry> listed;
  if (!source_.list(directory, listed)) return false;
  const bool everything = MatchesEverything(mask);
  // Sorted as indexes into `listed`, each entry moved once into place.
  std::vector<uint32_t> directories, files;
  for (uint32_t i = 0; i < listed.size(); ++i) {
    const os::ListedEntry& l = listed[i];
    if (!os::PassesAttributeFilter(l.attributes, filter)) continue;
    if (l.isDirectory())
      directories.push_back(i);
    else if (everything || os::FileMatchesMask(directory, l.name, mask))
      files.push_back(i);
  }
  const auto name = [&](uint32_t i) { return std::string_view(listed[i].name); };
  os::SortByName(directories, name);
  os::SortByName(files, name);

  const std::vector<os::Drive> drives = source_.drives ? os::Drives() : std::vector<os::Drive>();
  entries_.clear();
  entries_.shrink_to_fit();
  entries_.reserve(1 + directories.size() + files.size() + drives.size());
  if (!source_.isTop(directory)) entries_.push_back({Kind::Parent, {"..", os::kDirectory}});
  // Moving may empty the names in `listed`, which the sorts read through `name`, so both sorts
  // must be done by now.
  for (uint32_t i : directories) entries_.push_back({Kind::Directory, std::move(listed[i])});
  for (uint32_t i : files) entries_.push_back({Kind::File, std::move(listed[i])});
  for (const os::Drive& d : drives)
    entries_.push_back({Kind::Drive, {d.mountPoint, os::kDirectory, true}, d.letter});

  directory_ = directory;
  mask_ = mask;
  filter_ = filter;
  // The count first: a list on the screen paints its rows at once.
  list_.setCount(entries_.size());
  list_.setFocused(0);
  updateTitle();
  return true;
}

// read() puts the focus on entry 0, so the old index is saved first. It is a position, not a name:
// when a file has been added above, the focus lands on another entry. Marks are lost.
bool DirList::reread() {
  const size_t focus = list_.focused();
  if (!read(directory_, mask_, filter_)) return false;
  list_.setFocused(focus);
  return true;
}

std::string DirList::fullPath(size_t i) const {
  const Entry& e = entries_[i];
  switch (e.kind) {
    case Kind::Parent:
      return os::AbsolutePath("..", directory_);
    case Kind::Drive:
      return os::DriveCurrentDirectory(e.drive);
    default:
      return os::JoinPath(directory_, e.file.name);
  }
}

void DirList::setMarked(size_t i, bool marked) {
  if (entries_[i].kind != Kind::File || entries_[i].marked == marked) return;
  entries_[i].marked = marked;
  if (isOnScreen()) list_.redraw();
}

void DirList::markAll() {
  for (Entry& e : entries_) e.marked = e.kind == Kind::File;
  if (isOnScreen()) list_.redraw();
}

void DirList::unmarkAll() {
  for (Entry& e : entries_) e.marked = false;
  if (isOnScreen()) list_.redraw();
}

std::vector<size_t> DirList::markedEntries() const {
  std::vector<size_t> marked;
  for (size_t i = 0; i < entries_.size(); ++i)
    if (entries_[i].marked) marked.push_back(i);
  return marked;
}

void DirList::moveTo(Placement placement) {
  list_.moveTo(std::move(placement));
  updateTitle();
}

void DirList::redraw() {
  if (isOnScreen()) list_.redraw();
}

void DirList::updateTitle() {
  // Two columns go to the blanks around the title; the floor of 0 keeps a very narrow list from
  // turning a negative width into a huge size_t.
  const size_t room = size_t(std::max(list_.interior().width() - 2, 0));
  list_.setTitle(
      " " + screen::FitColumns(os::JoinPath(directory_, mask_), room, screen::CutAt::Start) + " ");
}

void DirList::paintRow(size_t index, int x1, int x2, int y, bool focused) {
  terminal::Console& console = terminal::TheConsole();
  screen::Screen& screen = console.screen();
  Entry& e = entries_[index];
  const screen::ColourSet& colours = list_.look().colours;
  screen::Role role = e.kind == Kind::File ? screen::Role::ListItem : screen::Role::DirectoryItem;
  if (e.marked)
    role = focused ? screen::Role::SelectedMarkedItem : screen::Role::MarkedItem;
  else if (focused)
    role = screen::Role::SelectedItem;
  const uint8_t attr = console.attr(colours, role);
  screen.fill({x1, y, x2, y}, U' ', attr);

  if (e.kind == Kind::Drive) {
    screen.write(x1 + 1, y, std::string("[-") + e.drive + "-]", attr, x2);
    return;
  }
  const int width = x2 - x1 + 1;
  // The first column the details take, moving left as they are added. In a row from 0 to 39 the
  // attributes set it to 36 and the size to 26, so the name runs from 1 to 24 at most, and columns
  // 0 and 25 are left for the marks.
  int detailsX = x2 + 1;
  if (width >= kWidthForSize && e.kind != Kind::Parent) {
    source_.fillDetails(directory_, e.file);
    detailsX = x2 + 1 - kAttributeWidth;
    screen.write(detailsX + 1, y, AttributeText(e.file.attributes), attr, x2);
    if (width >= kWidthForTime) {
      detailsX -= kTimeWidth;
      screen.write(detailsX + 1, y, TimeText(e.file.modified), attr, x2);
    }
    detailsX -= kSizeWidth;
    const std::string size = e.kind == Kind::Directory ? "<DIR>" : SizeText(e.file.size);
    screen.write(detailsX + kSizeWidth - int(size.size()), y, size, attr, x2);
  }
  const std::string name = e.kind == Kind::File ? e.file.name : e.file.name + "/";
  const int end = screen.write(x1 + 1, y, name, attr, detailsX - 2);
  if (e.marked) {
    screen.put(x1, y, U'<', attr);
    screen.put(std::min(end, detailsX - 1), y, U'>', attr);
  }
}

void DirList::enter(size_t index) {
  // A copy, since read() overwrites directory_.
  const std::string came = directory_;
  const bool backingUp = entries_[index].kind == Kind::Parent;
  // The message is made from errno, so nothing that may change it belongs between the failed
  // listing and there.
  if (!read(fullPath(index), mask_, filter_)) {
    if (error_) {
      error_(FolderNotOpened(errno));
    } else {
      terminal::TheConsole().bell();
    }
    return;
  }
  // Otherwise the focus stays on entry 0, where read() put it; so it does when the directory just
  // left is not listed, say because the filter drops it.
  if (!backingUp) return;
  // Back up: the directory just left gets the focus.
  for (size_t i = 0; i < entries_.size(); ++i)
    if (entries_[i].kind == Kind::Directory && fullPath(i) == came) list_.setFocused(i);
}

PickReport DirList::process() {
  for (;;) {
    const PickReport report = list_.process();
    if (report.kind == PickReport::Kind::Command && report.command == kToggleMarkCommand) {
      // In an empty list the reported index has no entry behind it.
      if (count()) toggleMark(report.index);
      continue;
    }
    if (report.kind == PickReport::Kind::Select) {
      if (!count()) continue;
      if (entries_[report.index].kind != Kind::File) {
        enter(report.index);
        continue;
      }
    }
    return report;
  }
}

}  // namespace toolkit
