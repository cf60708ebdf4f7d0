#include "toolkit/text_browser.h"

#include <algorithm>
#include <atomic>
#include <charconv>
#include <thread>

#include "os/wake_event.h"
#include "screen/text_columns.h"
#include "text/block_file.h"
#include "text/line_layout.h"

namespace toolkit {
namespace {

// How often the key loop looks whether the line count has finished.
constexpr int kBusyPollMs = 50;

// Keeps the first `count` characters of a UTF-8 text.
void KeepCharacters(std::string& text, size_t count) {
  size_t pos = 0;
  for (size_t n = 0; n < count && pos < text.size(); ++n) os::DecodeUtf8(text, pos);
  text.resize(pos);
}

// The least room the line-number prompt gives; more when the number of the
// last line has as many digits, so that the cursor after the last digit
// still leaves the first in sight.
constexpr int kLineNumberLength = 6;

// 0 to 9 give 1, 1234 gives 4.
int DigitsOf(uint64_t number) {
  int digits = 1;
  for (; number >= 10; number /= 10) ++digits;
  return digits;
}

// A line number as typed: digits, perhaps between blanks; 0 when it is not
// a positive number.
uint64_t ParseLineNumber(std::string_view answer) {
  // For "  42 " first is 2 and the last non-blank is at 3, which leaves "42". A sign, a letter
  // after the digits or a number too large for 64 bits gives 0, the same as a typed 0.
  const size_t first = answer.find_first_not_of(' ');
  if (first == std::string_view::npos) return 0;
  answer = answer.substr(first, answer.find_last_not_of(' ') - first + 1);
  uint64_t number = 0;
  const auto [end, error] = std::from_chars(answer.data(), answer.data() + answer.size(), number);
  if (error != std::errc() || end != answer.data() + answer.size()) return 0;
  return number;
}

}  // namespace

std::unique_ptr<TextBrowser> TextBrowser::Create(terminal::Console& console, Placement placement,
                                                 WindowLook look, BrowserColours colours,
                                                 size_t bufferBytes, BrowserHooks hooks) {
  const screen::Rect interior = placement.interiorOn(console.screen(), look.frame.has_value());
  if (PagesFor(bufferBytes) < kMinimumPages || interior.empty()) return nullptr;
  const screen::Rect needed = look.frame ? FrameAround(interior) : interior;
  const screen::Rect screen = console.screen().bounds();
  if (!screen.contains(needed.x1, needed.y1) || !screen.contains(needed.x2, needed.y2))
    return nullptr;
  return std::unique_ptr<TextBrowser>(new TextBrowser(
      console, std::move(placement), std::move(look), colours, bufferBytes, std::move(hooks)));
}

TextBrowser::TextBrowser(terminal::Console& console, Placement placement, WindowLook look,
                         BrowserColours colours, size_t bufferBytes, BrowserHooks hooks)
    : console_(console),
      window_(std::move(placement), std::move(look)),
      colours_(colours),
      hooks_(std::move(hooks)),
      savedCursor_(console.screen().cursor()),
      readLimit_(ReadLimitFor(bufferBytes)),
      lines_(std::make_unique<text::FileLines>(file_)) {
  window_.setRepaint([this] {
    interior_ = window_.interior();
    keepCursorInView();
    draw();
  });
  window_.open(console_);
  interior_ = window_.interior();
  console_.screen().fill(interior_, U' ', colours_.text);
}

TextBrowser::~TextBrowser() {
  close();
}

void TextBrowser::close() {
  if (!window_.isOpen()) return;
  window_.close();
  screen::Screen& screen = console_.screen();
  screen.setCursor(savedCursor_.x, savedCursor_.y);
  screen.showCursor(savedCursor_.visible);
}

template <typename Work>
auto TextBrowser::working(Work work) {
  busy_ = true;
  showStatus();
  console_.refresh();
  auto result = work();
  // What follows may wait for a key (a message, a prompt): the status says
  // so only while the work itself runs.
  busy_ = false;
  showStatus();
  return result;
}

template <typename Work>
auto TextBrowser::stoppable(Work work, std::string_view stopped)
    -> std::optional<decltype(work(std::stop_token{}))> {
  std::optional<decltype(work(std::stop_token{}))> result;
  os::WakeEvent done;
  std::atomic<bool> finished{false};
  busy_ = true;
  showStatus();
  console_.refresh();
  std::jthread worker([&](std::stop_token stop) {
    auto r = work(stop);
    if (!stop.stop_requested()) result = std::move(r);
    finished = true;
    done.signal();
  });
  terminal::Backend& backend = console_.backend();
  bool stop = false;
  while (!stop) {
    // The keys first: a stop key typed while the work ran stops it, even
    // when it has just ended.
    for (terminal::Key key = backend.pendingKey(); key != terminal::kbNone && !stop;
         key = backend.pendingKey()) {
      stop = key == terminal::kbEsc || key == terminal::kStopKey;
      if (!stop) typedAhead_.push_back(key);
    }
    if (stop || finished) break;
    os::WaitForReadable({backend.inputFd(), done.fd()}, kBusyPollMs);
    showStatus();
    console_.refresh();
  }
  if (stop) worker.request_stop();
  worker.join();
  busy_ = false;
  if (stop) {
    result.reset();
    stopped_ = stopped;
  }
  showStatus();
  return result;
}

bool TextBrowser::waitForCount() {
  return stoppable([&](std::stop_token stop) { return lines_->waitForCount(stop); }, "Stopped")
      .value_or(false);
}

terminal::Key TextBrowser::nextKey() {
  if (!typedAhead_.empty()) {
    const terminal::Key key = typedAhead_.front();
    typedAhead_.pop_front();
    return key;
  }
  return lines_->counted() ? console_.readKey() : console_.pollKey(kBusyPollMs);
}

void TextBrowser::show(os::FileMap file) {
  lines_.reset();  // it reads the old mapping
  file_ = std::move(file);
  lines_ = std::make_unique<text::FileLines>(file_);
  rowsDeferredAfter_.reset();
}

int TextBrowser::open(const std::string& path) {
  os::FileMap file;
  if (const int error = file.open(path, readLimit_)) return error;
  show(std::move(file));
  name_ = path;
  gone_ = false;
  top_ = cursor_ = text::LinePos{};
  column_ = leftColumn_ = 0;
  blockBegin_.reset();
  blockEnd_.reset();
  blockHidden_ = false;
  found_.reset();
  markers_ = {};
  return 0;
}

BrowserCommand TextBrowser::run() {
  for (;;) {
    draw();
    const terminal::Key key = nextKey();
    if (key == terminal::kbNone) continue;
    if (key.isMouse()) {
      followChanges();
      point(key.mouse);
      continue;
    }
    const BrowserCommand command =
        keys_.isPrefix(key) ? keys_.lookup(key, nextKey()) : keys_.lookup(key);
    if (command == BrowserCommand::None) continue;
    current_ = command;
    stopped_.clear();
    if (command == BrowserCommand::Quit) return command;
    if (command != BrowserCommand::Help && command != BrowserCommand::NewFile) followChanges();
    perform(command);
    current_ = BrowserCommand::None;
  }
}

// ---- Lines and positions ----

uint64_t TextBrowser::cursorOffset() {
  return lines_->offsetOf(cursor_, column_);
}

std::optional<TextBrowser::Range> TextBrowser::shownBlock() const {
  // Both ends must be set and in order: a begin at 200 with an end at 100 is no block, nor are two
  // equal ends.
  if (blockHidden_ || !blockBegin_ || !blockEnd_ || *blockBegin_ >= *blockEnd_) return std::nullopt;
  return Range{*blockBegin_, *blockEnd_};
}

// ---- Commands ----

void TextBrowser::followChanges() {
  gone_ = os::FileMap::GoneFrom(name_);
  if (!file_.changedSince(name_)) return;
  os::FileMap fresh;
  if (fresh.open(name_, readLimit_) != 0) return;  // what is shown stays
  const uint64_t topNumber = lines_->numberOf(top_), cursorNumber = lines_->numberOf(cursor_);
  show(std::move(fresh));
  // Marks on text that is gone go with it; the found text may be another.
  const uint64_t size = file_.size();
  auto keepIfThere = [&](std::optional<uint64_t>& mark) {
    if (mark && *mark > size) mark.reset();
  };
  keepIfThere(blockBegin_);
  keepIfThere(blockEnd_);
  for (auto& marker : markers_) keepIfThere(marker);
  found_.reset();
  // The same line numbers, where the file still has them, once its lines
  // are counted anew; else, or when a key stops the count, the same places.
  if (topNumber != text::LinePos::kUnknown && cursorNumber != text::LinePos::kUnknown &&
      waitForCount()) {
    top_ = lines_->lineNumbered(topNumber);
    cursor_ = lines_->lineNumbered(cursorNumber);
  } else {
    top_ = lines_->lineAt(top_.start);
    cursor_ = lines_->lineAt(cursor_.start);
  }
  fillWindow();
  keepCursorInView();
}

void TextBrowser::perform(BrowserCommand command) {
  using C = BrowserCommand;
  const int number = int(command);
  if (number >= int(C::SetMarker0) && number < int(C::SetMarker0) + kMarkerCount) {
    markers_[size_t(number - int(C::SetMarker0))] = cursorOffset();
    return;
  }
  if (number >= int(C::GoToMarker0) && number < int(C::GoToMarker0) + kMarkerCount) {
    if (const auto& marker = markers_[size_t(number - int(C::GoToMarker0))]) jumpTo(*marker);
    return;
  }
  switch (command) {
    case C::Help:
      if (hooks_.help) hooks_.help(terminal::ComponentKind::Viewer, hooks_.helpIndex);
      break;
    case C::Up:
      moveUp(1);
      break;
    case C::Down:
      moveDown(1);
      break;
    case C::Left:
      moveLeft();
      break;
    case C::Right:
      moveRight();
      break;
    case C::LineStart:
      column_ = 0;
      break;
    case C::LineEnd:
      column_ = lines_->columnOf(cursor_, lines_->textEnd(cursor_));
      break;
    case C::PageUp:
      moveUp(rows());
      break;
    case C::PageDown:
      moveDown(rows());
      break;
    case C::FileStart:
      top_ = cursor_ = text::LinePos{};
      column_ = 0;
      break;
    case C::FileEnd:
      goToFileEnd();
      break;
    case C::WindowTop:
      cursor_ = top_;
      break;
    case C::WindowBottom:
      cursor_ = top_;
      for (int row = 1; row < rows(); ++row)
        if (const auto next = nextLine(cursor_)) cursor_ = *next;
      keepCursorInView();
      break;
    case C::ScrollUp:
      scrollText(true);
      break;
    case C::ScrollDown:
      scrollText(false);
      break;
    case C::BlockBegin:
      blockBegin_ = cursorOffset();
      blockHidden_ = false;
      break;
    case C::BlockEnd:
      blockEnd_ = cursorOffset();
      blockHidden_ = false;
      break;
    case C::ToggleBlock:
      blockHidden_ = !blockHidden_;
      break;
    case C::GoToBlockBegin:
      if (blockBegin_) jumpTo(*blockBegin_);
      break;
    case C::GoToBlockEnd:
      if (blockEnd_) jumpTo(*blockEnd_);
      break;
    case C::Find:
      find();
      break;
    case C::FindNext:
      if (searchText_.empty()) {
        find();
      } else {
        search(false);
      }
      break;
    case C::GoToLine:
      goToLine();
      break;
    case C::WriteBlock:
      writeBlock();
      break;
    case C::PrintBlock:
      printBlock();
      break;
    case C::NewFile:
      openAnotherFile();
      break;
    case C::SwitchReading:
      switchReading();
      break;
    default:
      break;
  }
  // Sideways, the window follows the cursor.
  if (column_ < leftColumn_) leftColumn_ = column_;
  if (column_ >= leftColumn_ + uint64_t(columns())) leftColumn_ = column_ - uint64_t(columns()) + 1;
}

void TextBrowser::moveDown(int lines) {
  // A page moves the text and the cursor together, as far as the file goes.
  for (int n = 0; n < lines; ++n) {
    const auto next = nextLine(cursor_);
    if (!next) break;
    cursor_ = *next;
    // For a page the top goes along: with 20 rows, top 1 and cursor 5 become 21 and 25. For a
    // single line the top stays, and keepCursorInView() scrolls only when the cursor leaves the
    // window.
    if (lines > 1)
      if (const auto top = nextLine(top_)) top_ = *top;
  }
  fillWindow();
  keepCursorInView();
}

void TextBrowser::moveUp(int lines) {
  for (int n = 0; n < lines; ++n) {
    const auto previous = previousLine(cursor_);
    if (!previous) break;
    cursor_ = *previous;
    if (lines > 1)
      if (const auto top = previousLine(top_)) top_ = *top;
  }
  // The top has only moved towards the start, so no rows came free at the bottom and fillWindow()
  // is not needed.
  keepCursorInView();
}

void TextBrowser::moveLeft() {
  if (column_ == 0) return;
  // Onto the start of the character shown just left of the cursor.
  const uint64_t offset = lines_->offsetOf(cursor_, column_ - 1);
  // Going from column to offset and back finds the character's first column: with a wide character
  // in columns 4 and 5 and the cursor on 6, column 5 leads to 4. The fallback below makes sure
  // that the cursor moves left in any case.
  const uint64_t start = lines_->columnOf(cursor_, offset);
  column_ = start < column_ ? start : column_ - 1;
}

void TextBrowser::moveRight() {
  // Past the character under the cursor; beyond the text, a column at a time.
  text::LineLayout layout = lines_->layoutNear(cursor_, column_);
  text::ShownChar ch;
  while (layout.next(ch)) {
    if (ch.column + uint64_t(ch.width) > column_) {
      column_ = ch.column + uint64_t(ch.width);
      return;
    }
  }
  ++column_;
}

void TextBrowser::scrollText(bool towardsStart) {
  const auto top = towardsStart ? previousLine(top_) : nextLine(top_);
  if (!top) return;
  top_ = *top;
  // The cursor stays on its line while that line is in view.
  if (cursor_.start < top_.start) cursor_ = top_;
  if (rowOf(cursor_) >= rows())
    if (const auto previous = previousLine(cursor_)) cursor_ = *previous;
}

int TextBrowser::rowOf(const text::LinePos& line) {
  if (line.start < top_.start) return -1;
  text::LinePos shown = top_;
  for (int row = 0; row < rows(); ++row) {
    if (shown.start == line.start) return row;
    const auto next = nextLine(shown);
    if (!next) break;
    shown = *next;
  }
  return rows();
}

void TextBrowser::switchReading() {
  const uint64_t offset = cursorOffset();
  lines_->chooseReading(lines_->reading() == os::TextReading::Pc ? os::TextReading::Utf8
                                                                 : os::TextReading::Pc);
  keepCursorOn(offset);
}

void TextBrowser::keepCursorOn(uint64_t offset) {
  column_ = lines_->columnOf(cursor_, offset);
  if (column_ < leftColumn_ || column_ >= leftColumn_ + uint64_t(columns())) leftColumn_ = 0;
  if (column_ >= leftColumn_ + uint64_t(columns())) leftColumn_ = column_ - uint64_t(columns()) + 1;
}

void TextBrowser::point(const terminal::MouseEvent& mouse) {
  if (!interior_.contains(mouse.x, mouse.y)) return;
  if (mouse.isWheel()) {
    for (int step = 0; step < kWheelLines; ++step)
      scrollText(mouse.action == terminal::MouseEvent::Action::WheelUp);
    return;
  }
  if (!mouse.isClick() || mouse.secondClick) return;
  // The line shown on the row clicked; below the end of the file, its last.
  text::LinePos line = top_;
  for (int y = interior_.y1; y < mouse.y; ++y) {
    const auto next = nextLine(line);
    if (!next) break;
    line = *next;
  }
  const uint64_t column = leftColumn_ + uint64_t(mouse.x - interior_.x1);
  const uint64_t textEnd = lines_->columnOf(line, lines_->textEnd(line));
  cursor_ = line;
  // On a wide character, its first column; past the text, the column clicked.
  column_ = column < textEnd ? lines_->columnOf(line, lines_->offsetOf(line, column)) : column;
}

void TextBrowser::goToFileEnd() {
  cursor_ = lines_->lastLine();
  column_ = lines_->columnOf(cursor_, lines_->textEnd(cursor_));
  top_ = cursor_;
  fillWindow();
}

void TextBrowser::jumpTo(uint64_t offset) {
  cursor_ = lines_->lineAt(offset);
  column_ = lines_->columnOf(cursor_, std::min(offset, lines_->textEnd(cursor_)));
  if (const int row = rowOf(cursor_); row >= 0 && row < rows()) return;
  // Out of view: the window is centred on the cursor's line.
  top_ = cursor_;
  for (int row = 0; row < rows() / 2; ++row)
    if (const auto previous = previousLine(top_)) top_ = *previous;
  fillWindow();
}

void TextBrowser::keepCursorInView() {
  if (cursor_.start < top_.start) top_ = cursor_;
  if (rowOf(cursor_) < rows()) return;
  top_ = cursor_;
  for (int row = 1; row < rows(); ++row)
    if (const auto previous = previousLine(top_)) top_ = *previous;
}

void TextBrowser::showColumns(uint64_t begin, uint64_t end) {
  const uint64_t width = uint64_t(columns());
  // `end` is the column after the range. With 80 columns from 0, the range 100 to 110 moves the
  // left edge to 30. The test on `begin` comes second so that a range wider than the window shows
  // its start: 100 to 200 gives 120 first, then 100.
  if (end > leftColumn_ + width) leftColumn_ = end - width;
  if (begin < leftColumn_) leftColumn_ = begin;
}

void TextBrowser::fillWindow() {
  // Near the end of the file the window shows as many lines as it can.
  int shown = 1;
  for (text::LinePos line = top_; shown < rows(); ++shown) {
    const auto next = nextLine(line);
    if (!next) break;
    line = *next;
  }
  for (; shown < rows(); ++shown) {
    const auto previous = previousLine(top_);
    if (!previous) break;
    top_ = *previous;
  }
}

// ---- Questions ----

bool TextBrowser::ask(BrowserQuestion question, std::string_view prompt, int length,
                      std::string& answer) {
  // Cleared first because goToLine() passes the same string again after a bad number. Without a
  // prompt hook nothing is asked and the result is false.
  answer.clear();
  if (!hooks_.prompt || !hooks_.prompt(question, prompt, length, answer) || answer.empty())
    return false;
  // Only as much of the answer as there is room for is kept.
  KeepCharacters(answer, size_t(length));
  return true;
}

void TextBrowser::reportError(std::string_view message, std::string_view file) const {
  if (hooks_.error) hooks_.error(message, file);
}

void TextBrowser::find() {
  std::string text, options;
  if (!ask(BrowserQuestion::SearchText, "Search for: ", 30, text) ||
      !ask(BrowserQuestion::SearchOptions, "Options: ", 5, options))
    return;
  searchText_ = text;
  searchOptions_ = text::ParseSearchOptions(options);
  search(searchOptions_.global);
}

void TextBrowser::search(bool fromWholeFile) {
  const bool backwards = searchOptions_.backwards;
  uint64_t from = cursorOffset();
  if (fromWholeFile) {
    from = backwards ? text().size() : 0;
  } else if (!backwards && found_ && found_->begin == from) {
    ++from;  // past the text found last, which the cursor is on
  }
  const text::TextPattern pattern(searchText_, searchOptions_.ignoreCase, lines_->reading());
  const auto searched =
      stoppable([&](std::stop_token stop) { return lines_->find(pattern, backwards, from, stop); },
                "Search stopped");
  if (!searched) return;  // stopped: the viewer stays where it was
  const auto& hit = *searched;
  if (!hit) {
    reportError("Search string not found");
    return;
  }
  found_ = Range{hit->offset, hit->offset + hit->length};
  jumpTo(hit->offset);
  // The found text shows whole, as far as it lies on the cursor's line.
  const uint64_t end = std::min(found_->end, lines_->textEnd(cursor_));
  showColumns(column_, std::max(column_ + 1, lines_->columnOf(cursor_, end)));
}

void TextBrowser::goToLine() {
  // Until the lines are counted, the file has at most one line a byte.
  const uint64_t mostLines = lines_->counted() ? lines_->lineCount() : file_.size() + 1;
  const int length = std::max(kLineNumberLength, DigitsOf(mostLines) + 1);
  for (std::string answer; ask(BrowserQuestion::LineNumber, "Line number: ", length, answer);) {
    if (const uint64_t line = ParseLineNumber(answer)) {
      if (waitForCount()) jumpTo(lines_->lineNumbered(line).start);
      return;
    }
    reportError("Invalid number");
  }
}

void TextBrowser::writeBlock() {
  const auto block = shownBlock();
  if (!block) {
    reportError("No block marked");
    return;
  }
  std::string name;
  if (!hooks_.fileName || !hooks_.fileName("", name) || name.empty()) return;
  const std::string failure = working([&] {
    return text::WriteBlockToFile(name, text().substr(block->begin, block->end - block->begin));
  });
  file_.doneWith(block->begin, block->end - block->begin);
  if (!failure.empty()) reportError(failure, name);
}

void TextBrowser::printBlock() {
  const auto block = shownBlock();
  if (!block) {
    reportError("No block marked");
    return;
  }
  if (!hooks_.print) return;
  const std::string failure =
      working([&] { return hooks_.print(text().substr(block->begin, block->end - block->begin)); });
  file_.doneWith(block->begin, block->end - block->begin);
  if (!failure.empty()) reportError(failure);
}

void TextBrowser::openAnotherFile() {
  std::string name;
  if (!hooks_.fileName || !hooks_.fileName("", name) || name.empty()) return;
  if (const int error = open(name))
    reportError("Unable to open file, " + os::FileMap::WhyNotOpened(name, error), name);
}

// ---- Drawing ----

bool TextBrowser::isMarked(uint64_t offset, const std::optional<Range>& block) const {
  // A marker that is not set compares unequal to every offset, 0 included, so no separate test is
  // needed.
  for (const auto& marker : markers_)
    if (marker == offset) return true;
  // The ends of a block are shown as markers while it is not shown itself.
  return !block && (blockBegin_ == offset || blockEnd_ == offset);
}

// The order of the tests is the order of precedence: a marker shows on top of the found text, and
// the found text on top of the block around it.
uint8_t TextBrowser::attributeAt(uint64_t offset, const std::optional<Range>& block) const {
  if (isMarked(offset, block)) return colours_.marker;
  if (found_ && found_->contains(offset)) return colours_.found;
  if (block && block->contains(offset)) return colours_.block;
  return colours_.text;
}

void TextBrowser::draw() {
  screen::Screen& screen = console_.screen();
  // The count may have found that the text is no UTF-8, or a line about to
  // be drawn does: then all of it is drawn in the PC reading.
  const uint64_t cursorAt = cursorOffset();
  if (lines_->followCount()) keepCursorOn(cursorAt);
  for (bool stray = true; stray;) {
    screen.fill(interior_, U' ', colours_.text);
    const std::optional<Range> block = shownBlock();
    std::optional<text::LinePos> line = top_;
    stray = false;
    for (int y = interior_.y1; y <= interior_.y2 && line; ++y) {
      stray = drawLine(y, *line, block) || stray;
      // The rows after a long line whose end the count has not reached
      // are left for the next draw, which comes while the count runs: the
      // screen shows at once, and the next draw finds the end in the
      // count, or else looks for it.
      if (!lines_->endKnown(*line) && rowsDeferredAfter_ != line->start) {
        rowsDeferredAfter_ = line->start;
        break;
      }
      line = nextLine(*line);
    }
    stray = stray && lines_->strayByteFound();
    if (stray) keepCursorOn(cursorAt);
  }
  screen.setCursor(interior_.x1 + int(column_ - leftColumn_),
                   interior_.y1 + std::clamp(rowOf(cursor_), 0, rows() - 1));
  screen.showCursor(true);
  showStatus();
}

bool TextBrowser::drawLine(int y, const text::LinePos& line, const std::optional<Range>& block) {
  screen::Screen& screen = console_.screen();
  bool stray = false;
  const uint64_t right = leftColumn_ + uint64_t(columns());
  auto xOf = [&](uint64_t column) { return interior_.x1 + int(column - leftColumn_); };
  text::LineLayout layout = lines_->layoutToShow(line, leftColumn_, right);
  text::ShownChar ch;
  bool cut = false;  // the line goes on past the window's right edge
  while (layout.next(ch)) {
    stray = stray || ch.stray;
    if (ch.width == 0) {  // a combining mark joins the character before it
      if (ch.column > leftColumn_ && ch.column <= right)
        screen.joinMark(xOf(ch.column), y, ch.ch, interior_.x1);
      continue;
    }
    if (ch.column >= right) {
      cut = true;
      break;
    }
    if (ch.column + uint64_t(ch.width) <= leftColumn_) continue;
    const uint8_t attr = attributeAt(ch.offset, block);
    for (int k = 0; k < ch.width; ++k) {
      const uint64_t column = ch.column + uint64_t(k);
      if (column < leftColumn_ || column >= right) continue;
      // A wide character cut by an edge of the window shows as a blank.
      char32_t shown = ch.ch;
      if (ch.width == 2 && ch.ch != U' ') {
        const bool whole = ch.column >= leftColumn_ && ch.column + 1 < right;
        shown = !whole ? U' ' : k == 0 ? ch.ch : screen::kWideTail;
      }
      screen.put(xOf(column), y, shown, attr);
    }
  }
  // The line's break takes the cell after its text when it is marked,
  // found or in the block, so that an empty line of a block shows too.
  const uint64_t breakColumn = layout.column();
  if (!cut && breakColumn >= leftColumn_ && breakColumn < right) {
    const uint8_t attr = attributeAt(layout.offset(), block);
    if (attr != colours_.text) screen.put(xOf(breakColumn), y, U' ', attr);
  }
  return stray;
}

uint64_t TextBrowser::shownLineNumber() {
  // Once the count has reached the cursor's line its number is known; till
  // then the number shown is the count so far, climbing.
  if (cursor_.number == text::LinePos::kUnknown) cursor_.number = lines_->numberOf(cursor_);
  if (cursor_.number != text::LinePos::kUnknown) return cursor_.number;
  return lines_->linesCountedFromStart();
}

std::string TextBrowser::notice() const {
  if (!stopped_.empty()) return stopped_;
  if (gone_) return "File is gone";
  if (file_.cut()) return "Cut at " + std::to_string(readLimit_) + " bytes";
  return "";
}

void TextBrowser::showStatus() {
  if (hooks_.status)
    hooks_.status({name_, busy_ || !lines_->counted(), notice(), shownLineNumber(), column_ + 1,
                   lines_->reading()});
}

}  // namespace toolkit
