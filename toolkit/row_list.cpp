/*
 * Runs a scrolling list whose rows are painted by a callback. process reads keys and clicks;
 * steer, move and point turn them into focus changes, and whatever the list does not handle itself
 * ends the run as a report. Focus changes meet in focusChanged, which scrolls, redraws and tells
 * the hook. The focus stays below the entry count, or is 0 for an empty list. draw creates the
 * window and erase drops it, so a run leaves the list on screen until erase is called.
 */
#include "toolkit/row_list.h"

#include <algorithm>

#include "terminal/console.h"

namespace toolkit {

RowList::RowList(Placement placement, ComponentLook look)
    : placement_(std::move(placement)),
      interior_(placement_.designed()),
      look_(std::move(look)),
      keys_(terminal::StandardKeys()) {}

void RowList::setCount(size_t count) {
  count_ = count;
  focused_ = count_ == 0 ? 0 : std::min(focused_, count_ - 1);
  focusChanged();
}

void RowList::setFocused(size_t i) {
  focused_ = count_ == 0 ? 0 : std::min(i, count_ - 1);
  focusChanged();
}

// Sets all three values before the one call of focusChanged, so the list redraws and the hook runs
// once. The first row is only a wish: scrollToFocus changes it if the focus would be hidden.
void RowList::setEntries(size_t count, size_t focused, size_t first) {
  count_ = count;
  focused_ = count_ == 0 ? 0 : std::min(focused, count_ - 1);
  first_ = first;
  focusChanged();
}

void RowList::focusChanged() {
  // Any focus change forgets the remembered click, so point stores clickedEntry_ after calling
  // setFocused, not before.
  clickedEntry_.reset();
  scrollToFocus();
  if (isOnScreen()) redraw();
  if (focusHook_) focusHook_(focused_);
}

void RowList::centerFocus() {
  // With 10 rows and focus 23 the first entry becomes 18; if there are only 25 entries,
  // scrollToFocus pulls it back to 15.
  first_ = focused_ > rows() / 2 ? focused_ - rows() / 2 : 0;
  scrollToFocus();
  if (isOnScreen()) redraw();
}

void RowList::scrollToFocus() {
  // At least one, so that the arithmetic below also holds for a list without rows.
  const size_t page = std::max<size_t>(rows(), 1);
  if (focused_ < first_) first_ = focused_;
  // With a page of 10 starting at 0, focus 12 gives first 3, which puts the focus on the last row.
  if (focused_ >= first_ + page) first_ = focused_ + 1 - page;
  // No blank rows below the last entry while earlier ones are hidden.
  if (count_ >= page && first_ + page > count_) first_ = count_ - page;
  if (count_ < page) first_ = 0;
}

void RowList::setTitle(std::string title) {
  look_.title = std::move(title);
  if (!isOnScreen()) return;
  erase();
  draw();
}

void RowList::moveTo(Placement placement) {
  // Noted before erase, which drops the window.
  const bool shown = isOnScreen();
  erase();
  placement_ = std::move(placement);
  interior_ = placement_.designed();
  scrollToFocus();
  if (shown) draw();
}

void RowList::draw() {
  if (isOnScreen()) return;
  window_.emplace(placement_, WindowLookOf(look_));
  // Laid out anew at another size, the list tells its owner again, whose
  // lines may show more or less of the focused entry.
  window_->setRepaint([this] {
    relaid();
    if (focusHook_) focusHook_(focused_);
  });
  window_->open(terminal::TheConsole());
  // Only the open window knows where the interior landed on this screen; until then interior_
  // holds the designed rectangle.
  relaid();
}

void RowList::relaid() {
  interior_ = window_->interior();
  scrollToFocus();
  redraw();
}

void RowList::redraw() {
  terminal::Console& console = terminal::TheConsole();
  const uint8_t blank = console.attr(look_.colours, screen::Role::ListItem);
  for (size_t row = 0; row < rows(); ++row) {
    const int y = interior_.y1 + int(row);
    // Blanks the full row first, since the painter may cover only part of it and rows past the
    // last entry get no painter call.
    console.screen().fill({interior_.x1, y, interior_.x2, y}, U' ', blank);
    const size_t i = first_ + row;
    if (i < count_ && painter_) painter_(i, interior_.x1, interior_.x2, y, i == focused_);
  }
}

void RowList::erase() {
  if (!isOnScreen()) return;
  window_->close();
  window_.reset();
}

std::optional<PickReport> RowList::pointed(terminal::Key key) {
  const terminal::MouseEvent& mouse = key.mouse;
  if (!interior_.contains(mouse.x, mouse.y)) {
    for (const auto& [area, command] : areas_) {
      if (!area().contains(mouse.x, mouse.y)) continue;
      // The click goes back to the console, so whoever handles the reported command can read it
      // again and see where it fell.
      terminal::TheConsole().putBack(key);
      return PickReport{PickReport::Kind::Command, focused_, command};
    }
    return std::nullopt;
  }
  switch (point(mouse)) {
    case Pointing::Chosen:
      return PickReport{PickReport::Kind::Select, focused_};
    case Pointing::Alternate:
      if (alternateClick_ == terminal::Command::None) break;
      return PickReport{PickReport::Kind::Command, focused_, alternateClick_};
    case Pointing::Missed:
    case Pointing::Moved:
      break;
  }
  return std::nullopt;
}

// Returns whether the command was a movement, even if the focus could not move. steps counts for
// Up and Down only; overshooting is left to the clamp in setFocused, which is also how End,
// passing the count, reaches the last entry.
bool RowList::move(terminal::Command command, size_t steps) {
  const size_t page = std::max<size_t>(rows(), 1);
  switch (command) {
    case terminal::Command::Up:
      if (focused_ > 0) setFocused(focused_ > steps ? focused_ - steps : 0);
      return true;
    case terminal::Command::Down:
      setFocused(focused_ + steps);
      return true;
    case terminal::Command::PageUp:
      setFocused(focused_ > page ? focused_ - page : 0);
      return true;
    case terminal::Command::PageDown:
      setFocused(focused_ + page);
      return true;
    case terminal::Command::Home:
      setFocused(0);
      return true;
    case terminal::Command::End:
      setFocused(count_);
      return true;
    default:
      return false;
  }
}

// Key bindings come before type-ahead, so a bound character never searches. A space counts as
// typed text only when it continues a search. A character that finds nothing rings the bell but is
// still used up.
bool RowList::steer(terminal::Key key) {
  const terminal::Command command = keys_.lookup(key);
  if (command == terminal::Command::None && names_ && key.typesCharacter()) {
    terminal::Console& console = terminal::TheConsole();
    const terminal::KeyStamp& stamp = console.lastKey();
    if (key.ch != U' ' || typeAhead_.goesOn(stamp)) {
      if (const std::optional<size_t> found =
              typeAhead_.type(key.ch, stamp, focused_, count_, names_))
        setFocused(*found);
      else
        console.bell();
      return true;
    }
  }
  return move(command);
}

RowList::Pointing RowList::point(const terminal::MouseEvent& mouse, bool focusShown) {
  if (!interior_.contains(mouse.x, mouse.y)) return Pointing::Missed;
  if (mouse.isWheel()) {
    move(mouse.action == terminal::MouseEvent::Action::WheelUp ? terminal::Command::Up
                                                               : terminal::Command::Down,
         kWheelStep);
    return Pointing::Moved;
  }
  if (mouse.action != terminal::MouseEvent::Action::Click ||
      mouse.button == terminal::MouseEvent::Button::Middle)
    return Pointing::Missed;
  // With the interior starting at row 5 and entry 20 shown first, a click on row 7 means entry 22.
  const size_t entry = first_ + size_t(mouse.y - interior_.y1);
  if (entry >= count_) return Pointing::Missed;
  // A second click whose first one went elsewhere, or chose, is nobody's.
  if (mouse.secondClick && clickedEntry_ != entry) return Pointing::Missed;
  if (mouse.button == terminal::MouseEvent::Button::Right || mouse.ctrl) {
    setFocused(entry);
    clickedEntry_ = entry;
    return Pointing::Alternate;
  }
  // A plain click on another entry only focuses it and the second click chooses it; on the focused
  // entry the first click chooses at once, unless the caller says the focus is not shown.
  if (mouse.secondClick || (entry == focused_ && focusShown)) {
    clickedEntry_.reset();
    return Pointing::Chosen;
  }
  setFocused(entry);
  clickedEntry_ = entry;
  return Pointing::Moved;
}

void RowList::bindArea(std::function<screen::Rect()> area, terminal::Command command) {
  areas_.emplace_back(std::move(area), command);
}

PickReport RowList::process() {
  draw();
  for (;;) {
    // Waiting is limited only while there is idle work. Once that work returns false it is
    // dropped, and the loop blocks for the next key.
    const terminal::Key key =
        idleWork_ ? terminal::TheConsole().pollKey(kIdleTickMs) : terminal::TheConsole().readKey();
    if (key == terminal::kbNone) {
      if (idleWork_ && !idleWork_()) idleWork_ = nullptr;
      continue;
    }
    if (key.isMouse()) {
      if (const std::optional<PickReport> report = pointed(key)) return *report;
      continue;
    }
    if (steer(key)) continue;
    const terminal::Command command = keys_.lookup(key);
    switch (command) {
      case terminal::Command::None:
      case terminal::Command::Left:
      case terminal::Command::Right:
        break;
      case terminal::Command::Select:
        return {PickReport::Kind::Select, focused_};
      case terminal::Command::Cancel:
      case terminal::Command::Quit:
        return {PickReport::Kind::Cancel, focused_};
      case terminal::Command::Help:
        keys_.requestHelp(helpKind_, helpIndex_);
        break;
      default:
        return {PickReport::Kind::Command, focused_, command};
    }
  }
}

}  // namespace toolkit
