#include "toolkit/dir_tree.h"

#include <algorithm>
#include <chrono>
#include <functional>
#include <vector>

#include "screen/text_columns.h"
#include "terminal/console.h"

namespace toolkit {
namespace {

// The lines before a name take two columns per depth; past this share of
// the width the outer levels give way to an ellipsis.
constexpr int kRoomForName = 8;

// Left and Right in the tree's key map, and how far each scrolls the names.
constexpr terminal::Command kNamesLeft = terminal::Command(0x81);
constexpr terminal::Command kNamesRight = terminal::Command(0x82);
constexpr int kNameShiftStep = 8;

// How long the first screen waits for the whole tree, once the way to the
// current directory is read: a small one is shown whole, a large one as far
// as it is read by then.
constexpr int kWholeTreeWaitMs = 25;
// How often a wait for the reading looks for a key typed meanwhile.
constexpr int kKeyLookMs = 10;
// The share of the time between keys that taking the tree as far as it is
// read may use: a tree of millions takes a while each time.
constexpr int kTreeTakingShare = 5;
constexpr std::string_view kReadingTitle = " Reading... ";
constexpr std::string_view kUnreadableMark = " (cannot be read)";

// Waits until `ready` or, at most, `ms` (-1: no limit). Keys typed
// meanwhile wait for the screen they are meant for, but one that `leaves`
// ends the wait at once.
bool WaitUnlessLeft(const std::function<bool(int)>& ready, int ms,
                    const std::function<bool(terminal::Key)>& leaves) {
  terminal::Console& console = terminal::TheConsole();
  std::vector<terminal::Key> typed;
  bool isReady = false;
  for (int waited = 0; ms < 0 || waited < ms; waited += kKeyLookMs) {
    if ((isReady = ready(ms < 0 ? kKeyLookMs : std::min(kKeyLookMs, ms - waited)))) break;
    const terminal::Key key = console.backend().pendingKey();
    if (key == terminal::kbNone) continue;
    typed.push_back(key);
    if (leaves(key)) break;
  }
  for (const terminal::Key key : typed) console.putBack(key);
  return isReady;
}

}  // namespace

DirTreeView::DirTreeView(Placement placement, ComponentLook look)
    : list_(std::move(placement), std::move(look)) {
  list_.setHelp(terminal::ComponentKind::DirectoryList, terminal::kNoHelpIndex);
  list_.setPainter(
      [this](size_t i, int x1, int x2, int y, bool focused) { paintRow(i, x1, x2, y, focused); });
  list_.setNames([this](size_t i) { return nameOf(i); });
  list_.keyMap().bind(terminal::kbLeft, kNamesLeft);
  list_.keyMap().bind(terminal::kbRight, kNamesRight);
}

std::string_view DirTreeView::nameOf(size_t index) const {
  return index == 0 ? std::string_view(tree_.root()) : tree_[index].name;
}

void DirTreeView::setFocusHook(std::function<void()> hook) {
  list_.setFocusHook([hook = std::move(hook)](size_t) { hook(); });
}

void DirTreeView::setRoot(std::string root, std::string current) {
  pendingRoot_ = std::move(root);
  current_ = std::move(current);
  if (isOnScreen()) {
    loadIfDue();
    list_.redraw();
  }
}

void DirTreeView::clear() {
  pendingRoot_.reset();
  reading_.reset();
  tree_ = os::DirectoryTree();
  currentEntry_.reset();
  currentId_.reset();
  nameShift_ = 0;
  list_.setIdleWork(nullptr);
  list_.setCount(0);
  list_.setTitle("");
}

void DirTreeView::loadIfDue() {
  if (!pendingRoot_) return;
  reading_.reset();  // the threads of a tree no longer wanted end first
  reading_ = std::make_unique<os::DirectoryTreeReading>(*pendingRoot_, current_);
  pendingRoot_.reset();
  // The first screen opens on the current directory: keys typed before its
  // way is read wait for it, but Esc closes the tree at once.
  os::DirectoryTreeReading& read = *reading_;
  const auto leaves = [this](terminal::Key key) {
    const terminal::Command command = list_.keyMap().lookup(key);
    return command == terminal::Command::Cancel || command == terminal::Command::Quit;
  };
  if (WaitUnlessLeft([&](int ms) { return read.waitForFirst(ms); }, -1, leaves))
    WaitUnlessLeft([&](int ms) { return read.waitFor(ms); }, kWholeTreeWaitMs, leaves);
  takeTree();
  nameShift_ = 0;
  currentEntry_ = tree_.find(current_);
  currentId_.reset();
  if (currentEntry_) currentId_ = tree_[*currentEntry_].id;
  list_.setCount(tree_.size());
  list_.setFocused(currentEntry_.value_or(0));
  list_.centerFocus();
  const bool reading = !reading_->done();
  list_.setTitle(reading ? std::string(kReadingTitle) : "");
  list_.setIdleWork(reading ? std::function<bool()>([this] { return showReading(); }) : nullptr);
}

void DirTreeView::takeTree() {
  const auto start = std::chrono::steady_clock::now();
  tree_ = reading_->tree();
  const auto took = std::chrono::steady_clock::now() - start;
  nextTaking_ = std::chrono::steady_clock::now() + took * kTreeTakingShare;
}

bool DirTreeView::showReading() {
  const bool done = reading_->done();
  if (!done && (!reading_->changed() || std::chrono::steady_clock::now() < nextTaking_))
    return true;
  const size_t row = list_.focused() - list_.firstShown();
  const os::DirectoryTree shown = std::move(tree_);
  takeTree();
  // The highlight stays on its directory, on the same row of the window
  // where it can; one that turned out to be left out (another mount, gone)
  // gives way to its nearest ancestor.
  size_t focused = 0;
  for (size_t at = list_.focused(); at < shown.size(); at = shown[at].parent) {
    if (const auto found = tree_.indexOfId(shown[at].id)) {
      focused = *found;
      break;
    }
    if (at == 0) break;
  }
  currentEntry_ = currentId_ ? tree_.indexOfId(*currentId_) : std::nullopt;
  list_.setEntries(tree_.size(), focused, focused >= row ? focused - row : 0);
  if (done) {
    list_.setTitle("");
    reading_.reset();
  }
  return !done;
}

void DirTreeView::draw() {
  loadIfDue();
  list_.draw();
}

std::string DirTreeView::focusedPath() const {
  return tree_.empty() ? std::string() : tree_.fullPath(list_.focused());
}

void DirTreeView::paintRow(size_t index, int x1, int x2, int y, bool focused) {
  terminal::Console& console = terminal::TheConsole();
  const bool isCurrent = currentEntry_ == index;
  screen::Role role = focused ? screen::Role::SelectedItem : screen::Role::ListItem;
  if (isCurrent) role = focused ? screen::Role::SelectedMarkedItem : screen::Role::MarkedItem;
  const uint8_t attr = console.attr(list_.look().colours, role);
  screen::Screen& screen = console.screen();
  screen.fill({x1, y, x2, y}, U' ', attr);
  const auto shown = [&](std::string_view name) {
    return nameShift_ == 0 ? std::string(name) : "…" + screen::DropColumns(name, nameShift_);
  };
  if (index == 0) {
    screen.write(x1, y, shown(nameOf(0)), attr, x2);
    return;
  }

  // From the entry up to the root: whether each level has more below it.
  const os::DirectoryTree::Entry& e = tree_[index];
  std::vector<bool> levelGoesOn(e.depth, false);
  for (size_t at = index; at != 0; at = tree_[at].parent)
    levelGoesOn[tree_[at].depth - 1] = !tree_.isLastChild(at);
  std::u32string lines;
  for (uint32_t level = 0; level + 1 < e.depth; ++level)
    lines += levelGoesOn[level] ? U"│ " : U"  ";
  lines += levelGoesOn[e.depth - 1] ? U"├─" : U"└─";
  lines += e.end > index + 1 ? U'┬' : U'─';

  const size_t room = size_t(std::max(x2 - x1 + 1 - kRoomForName, 1));
  int x = x1;
  if (lines.size() > room) {
    screen.put(x++, y, U'…', attr);
    lines.erase(0, lines.size() - room + 1);
  }
  for (char32_t c : lines) screen.put(x++, y, c, attr);
  const int end = screen.write(x, y, shown(nameOf(index)), attr, x2);
  if (tree_.unreadable(index)) screen.write(end, y, kUnreadableMark, attr, x2);
}

void DirTreeView::shiftNames(int columns) {
  // As far as the last character of the longest name in sight.
  int furthest = 0;
  const size_t end = std::min(tree_.size(), list_.firstShown() + list_.rows());
  for (size_t i = list_.firstShown(); i < end; ++i)
    furthest = std::max(furthest, screen::ColumnsBeforeLast(nameOf(i)));
  nameShift_ = std::clamp(nameShift_ + columns, 0, furthest);
  if (isOnScreen()) list_.redraw();
}

PickReport DirTreeView::process() {
  loadIfDue();
  for (;;) {
    const PickReport report = list_.process();
    if (report.kind == PickReport::Kind::Command && report.command == kNamesLeft) {
      shiftNames(-kNameShiftStep);
    } else if (report.kind == PickReport::Kind::Command && report.command == kNamesRight) {
      shiftNames(kNameShiftStep);
    } else {
      return report;
    }
  }
}

}  // namespace toolkit
