/*
 * Applies terminal output to a grid of cells and gives the result back as plain text. Bytes fed to
 * the parser come back through the sink methods, which move the cursor, write or erase cells and
 * scroll rows. Rows leaving the top of the main screen pass through keep into a bounded queue of
 * text pieces, and text() joins that queue with the rows still on the screen. A row is only as
 * long as what was written to it, so code working at the cursor must check its size. Changes to
 * rows call touch first, while reserved_ still counts the caller's rows.
 */
#include "runner/terminal_text.h"

#include <algorithm>

#include "screen/text_columns.h"

namespace runner {
namespace {

using screen::Cell;
using screen::kWideTail;

// Kept lines go in pieces of about this size, or an eighth of the bound.
constexpr size_t kPieceBytes = 64 * 1024;

// Uses MiB only when the number is whole: 16777216 gives "16 MiB", 1000 gives "1000 bytes".
std::string Amount(size_t bytes) {
  constexpr size_t kMiB = size_t(1) << 20;
  if (bytes % kMiB == 0) return std::to_string(bytes / kMiB) + " MiB";
  return std::to_string(bytes) + " bytes";
}

bool IsBlank(const Cell& cell) {
  return cell == Cell{};
}

}  // namespace

// At least one row exists whatever is asked for, so row_ and bottom_ are valid indexes. reserved_
// reads row_, which works because row_ is declared earlier. A bound of 8000 bytes gives pieces of
// 1000; 16 MiB gives the 64 KiB maximum.
TerminalText::TerminalText(int rows, int firstRow, size_t keptBytes)
    : screen_(size_t(std::max(rows, 1))),
      row_(std::clamp(firstRow, 0, std::max(rows, 1) - 1)),
      bottom_(std::max(rows, 1) - 1),
      reserved_(row_),
      keptLimit_(keptBytes),
      pieceBytes_(std::clamp<size_t>(keptBytes / 8, 1, kPieceBytes)) {}

// column_ may rest at kMaxColumns after a full row, and the row is left only when more text comes.
// Ten characters at column 4090 put six on this row and four on the next.
void TerminalText::text(std::string_view ascii) {
  while (!ascii.empty()) {
    if (column_ >= kMaxColumns) newLine();
    const size_t n = std::min(ascii.size(), kMaxColumns - column_);
    const size_t end = column_ + n;
    Row& r = cellsToWrite(end);
    for (size_t i = 0; i < n; ++i) r[column_ + i] = Cell{char32_t(uint8_t(ascii[i]))};
    column_ = end;
    ascii.remove_prefix(n);
  }
}

// With a wide character in cells 4 and 5, writing [5, 6) blanks cell 4 and writing [3, 5) blanks
// cell 5. It must run before the cells are overwritten, since it finds the pair by its tail.
void TerminalText::SplitWide(Row& r, size_t from, size_t to) {
  if (from > 0 && from < r.size() && r[from].ch == kWideTail) r[from - 1] = {};
  if (to < r.size() && r[to].ch == kWideTail) r[to] = {};
}

TerminalText::Row& TerminalText::cellsToWrite(size_t end) {
  touch(row_);
  Row& r = row();
  SplitWide(r, column_, end);
  if (r.size() < end) r.resize(end);
  return r;
}

void TerminalText::put(char32_t ch, int width) {
  // A wide character at column 4095 would need 4097 columns, so it moves to the next row whole
  // instead of being split.
  if (column_ + size_t(width) > kMaxColumns) newLine();
  const size_t end = column_ + size_t(width);
  Row& r = cellsToWrite(end);
  r[column_] = Cell{ch};
  if (width == 2) r[column_ + 1] = Cell{kWideTail};
  column_ = end;
}

void TerminalText::character(char32_t ch) {
  switch (ch) {
    case 0x08:
      if (column_ > 0) --column_;
      return;
    case 0x09:
      // Moves to the next multiple of 8, so 0 goes to 8 and 13 to 16, and stops at the last
      // column. No cells are written.
      column_ = std::min((column_ / 8 + 1) * 8, kMaxColumns - 1);
      return;
    case 0x0A:
    case 0x0B:
    case 0x0C:
      // Line feeds keep the column; only a carriage return or newLine sets it to 0.
      return index();
    case 0x0D:
      column_ = 0;
      return;
    default:
      break;
  }
  // The other control codes (C1 ones too) show nothing on a terminal.
  if (ch < 0x20 || (ch >= 0x7F && ch < 0xA0)) return;
  switch (os::CharWidth(ch)) {
    case 0:
      // A mark of no width joins the text left of the cursor. At column 0, or when the cursor
      // stands past the end of the row's cells, there is nothing to join and it is dropped.
      if (column_ > 0 && column_ <= row().size()) {
        touch(row_);
        Row& r = row();
        screen::JoinMark([&r](int col) -> Cell& { return r[size_t(col)]; }, int(column_ - 1), 0,
                         ch);
      }
      return;
    case 2:
      return put(ch, 2);
    default:
      return put(ch, 1);
  }
}

void TerminalText::newLine() {
  column_ = 0;
  index();
}

// Only the region's bottom row scrolls. A cursor below the region moves down to the last row of
// the screen and then stays there.
void TerminalText::index() {
  if (row_ == bottom_) {
    scrollUp(top_, bottom_, 1);
  } else if (row_ < rowCount() - 1) {
    ++row_;
  }
}

void TerminalText::reverseIndex() {
  if (row_ == top_) {
    scrollDown(top_, bottom_, 1);
  } else if (row_ > 0) {
    --row_;
  }
}

// Rows are kept only when the scroll starts at row 0, and before the rotation, while they still
// stand at their old indexes. With top 2, bottom 5 and one line, rows 3 to 5 move to 2 to 4 and
// row 5 becomes empty.
void TerminalText::scrollUp(int top, int bottom, int lines) {
  lines = std::min(lines, bottom - top + 1);
  touch(top);
  if (top == 0)
    for (int i = 0; i < lines; ++i) keep(screen_[size_t(i)]);
  const auto first = screen_.begin() + top, last = screen_.begin() + bottom + 1;
  std::rotate(first, first + lines, last);
  for (auto r = last - lines; r != last; ++r) r->clear();
}

// Rows pushed past the bottom are discarded, not kept, because only the top of the screen feeds
// the kept lines.
void TerminalText::scrollDown(int top, int bottom, int lines) {
  lines = std::min(lines, bottom - top + 1);
  touch(top);
  const auto first = screen_.begin() + top, last = screen_.begin() + bottom + 1;
  std::rotate(first, last - lines, last);
  for (auto r = first; r != first + lines; ++r) r->clear();
}

// Trims the blank cells left at the row's end, so a fully erased row becomes empty, which
// eraseInDisplay relies on to find the last used row. The caller must call touch itself.
void TerminalText::blank(Row& r, size_t from, size_t to) {
  to = std::min(to, r.size());
  if (from >= to) return;
  SplitWide(r, from, to);
  std::fill(r.begin() + std::ptrdiff_t(from), r.begin() + std::ptrdiff_t(to), Cell{});
  while (!r.empty() && IsBlank(r.back())) r.pop_back();
}

void TerminalText::eraseInLine(int how) {
  touch(row_);
  Row& r = row();
  if (how == 0) return blank(r, column_, r.size());
  if (how == 1) return blank(r, 0, column_ + 1);
  if (how == 2) r.clear();
}

void TerminalText::eraseInDisplay(int how) {
  // Erasing from the home position onward clears the whole screen, so it takes the path that keeps
  // the rows.
  if (how == 0 && row_ == 0 && column_ == 0) how = 2;
  if (how == 0) {
    eraseInLine(0);
    for (int r = row_ + 1; r < rowCount(); ++r) touch(r), screen_[size_t(r)].clear();
  } else if (how == 1) {
    eraseInLine(1);
    for (int r = 0; r < row_; ++r) touch(r), screen_[size_t(r)].clear();
  } else if (how == 2) {
    // What a clear takes off the screen is kept, as if it had scrolled
    // away, so nothing the program showed is lost.
    int last = rowCount() - 1;
    while (last >= 0 && screen_[size_t(last)].empty()) --last;
    for (int r = 0; r <= last; ++r) keep(screen_[size_t(r)]);
    for (Row& r : screen_) r.clear();
    // touch compares with reserved_, so it has to run before the count is set to 0.
    if (reserved_ > 0 || last >= 0) touch(0);
    reserved_ = 0;
  }
}

void TerminalText::deleteCharacters(int count) {
  touch(row_);
  Row& r = row();
  if (column_ >= r.size()) return;
  // The cursor stands on the second half of a wide character, so the first half, which stays,
  // becomes a blank.
  if (column_ > 0 && r[column_].ch == kWideTail) r[column_ - 1] = {};
  const size_t end = std::min(r.size(), column_ + size_t(count));
  r.erase(r.begin() + std::ptrdiff_t(column_), r.begin() + std::ptrdiff_t(end));
  // The deletion may have taken only the first half of a wide character; its tail has now moved to
  // the cursor.
  if (column_ < r.size() && r[column_].ch == kWideTail) r[column_] = {};
}

void TerminalText::insertCharacters(int count) {
  touch(row_);
  Row& r = row();
  if (column_ >= r.size()) return;
  if (column_ > 0 && r[column_].ch == kWideTail) r[column_ - 1] = {}, r[column_] = {};
  r.insert(r.begin() + std::ptrdiff_t(column_), size_t(count), Cell{});
  // Cells pushed past the last column are lost; they do not wrap.
  if (r.size() > kMaxColumns) r.resize(kMaxColumns);
}

// Every cursor jump goes through here, so callers may pass rows and columns beyond the screen.
void TerminalText::moveTo(int row, size_t column) {
  row_ = std::clamp(row, 0, rowCount() - 1);
  column_ = std::min(column, kMaxColumns - 1);
}

void TerminalText::setScrollRegion(int top, int bottom) {
  if (top >= bottom || bottom >= rowCount()) return;
  top_ = top;
  bottom_ = bottom;
  moveTo(0, 0);
}

// Asking for the screen already shown does nothing, so a repeated switch cannot overwrite the
// stored main screen. The new screen takes its size from mainScreen_ because screen_ has just been
// moved from.
void TerminalText::switchScreen(bool alternate, bool withCursor) {
  if (alternate == alternate_) return;
  if (alternate) {
    if (withCursor) mainCursor_ = {row_, column_};
    mainScreen_ = std::move(screen_);
    screen_.assign(mainScreen_.size(), Row());
  } else {
    screen_ = std::move(mainScreen_);
    mainScreen_.clear();
    if (withCursor) moveTo(mainCursor_.row, mainCursor_.column);
  }
  alternate_ = alternate;
}

void TerminalText::reset() {
  // Comes first so that the erase below works on the main screen, whose rows keep accepts; it
  // ignores rows while alternate_ is set.
  switchScreen(false, false);
  eraseInDisplay(2);
  top_ = 0;
  bottom_ = rowCount() - 1;
  moveTo(0, 0);
}

void TerminalText::controlSequence(const ControlSequence& s) {
  const int n = s.countAt(0);
  if (s.marker == '?') {
    if (s.final != 'h' && s.final != 'l') return;
    for (int i = 0; i < s.count; ++i) {
      const int mode = s.at(i);
      if (mode == 1049) switchScreen(s.final == 'h', true);
      if (mode == 47 || mode == 1047) switchScreen(s.final == 'h', false);
    }
    return;
  }
  if (s.marker != 0 || s.intermediate != 0) return;
  const bool inRegion = row_ >= top_ && row_ <= bottom_;
  switch (s.final) {
    case 'A':
      // Stops at the region's top when starting at or below it, otherwise at row 0. With a region
      // from row 5, moving up 10 from row 7 ends at 5, and from row 3 at 0.
      return moveTo(std::max(row_ - n, row_ >= top_ ? top_ : 0), column_);
    case 'B':
    case 'e':
      return moveTo(std::min(row_ + n, row_ <= bottom_ ? bottom_ : rowCount() - 1), column_);
    case 'C':
    case 'a':
      return moveTo(row_, column_ + size_t(n));
    case 'D':
      // column_ is unsigned, so the step is limited to it: 5 back from column 3 gives 0, not a
      // huge number.
      return moveTo(row_, column_ - std::min(column_, size_t(n)));
    case 'E':
      return moveTo(std::min(row_ + n, row_ <= bottom_ ? bottom_ : rowCount() - 1), 0);
    case 'F':
      return moveTo(std::max(row_ - n, row_ >= top_ ? top_ : 0), 0);
    case 'G':
    case '`':
      return moveTo(row_, size_t(n - 1));
    case 'H':
    case 'f':
      return moveTo(s.countAt(0) - 1, size_t(s.countAt(1) - 1));
    case 'd':
      return moveTo(n - 1, column_);
    case 'J':
      return eraseInDisplay(s.at(0));
    case 'K':
      return eraseInLine(s.at(0));
    case 'X': {
      touch(row_);
      return blank(row(), column_, column_ + size_t(n));
    }
    case 'P':
      return deleteCharacters(n);
    case '@':
      return insertCharacters(n);
    case 'L':
      // Inserting lines is a scroll down of the part of the region from the cursor's row; rows
      // above it stay.
      if (inRegion) scrollDown(row_, bottom_, n);
      return;
    case 'M':
      // From the top of the screen the deleted lines scroll off it, as a
      // terminal keeps them.
      if (inRegion) scrollUp(row_, bottom_, n);
      return;
    case 'S':
      return scrollUp(top_, bottom_, n);
    case 'T':
      return scrollDown(top_, bottom_, n);
    case 'r':
      // Parameters count from 1 and the region from 0: 5 and 20 give rows 4 to 19. A bottom of 0
      // means the last row.
      return setScrollRegion(s.countAt(0) - 1, (s.at(1) == 0 ? rowCount() : s.at(1)) - 1);
    case 's':
      if (s.count == 0) saved_ = {row_, column_};
      return;
    case 'u':
      return moveTo(saved_.row, saved_.column);
    default:
      return;
  }
}

void TerminalText::escape(char intermediate, char final) {
  if (intermediate != 0) return;
  switch (final) {
    case '7':
      saved_ = {row_, column_};
      return;
    case '8':
      return moveTo(saved_.row, saved_.column);
    case 'D':
      return index();
    case 'E':
      return newLine();
    case 'M':
      return reverseIndex();
    case 'c':
      return reset();
    default:
      return;
  }
}

// Shrinking from 25 to 10 rows with the cursor on row 20 takes 11 rows off the top and puts the
// cursor on row 9. Growing adds empty rows at the bottom and leaves the cursor alone.
void TerminalText::resize(int rows) {
  rows = std::max(rows, 1);
  const auto fit = [this, rows](std::vector<Row>& screen, int& cursorRow, bool kept) {
    const int count = int(screen.size());
    if (rows < count) {
      // Rows above the cursor scroll off the top, as far as needed to keep
      // it on the screen; the rest go from the bottom.
      const int off = std::max(0, cursorRow - (rows - 1));
      if (off > 0) touch(0);
      for (int i = 0; i < off; ++i)
        if (kept) keep(screen[size_t(i)]);
      screen.erase(screen.begin(), screen.begin() + off);
      screen.resize(size_t(rows));
      cursorRow -= off;
    } else {
      screen.resize(size_t(rows));
    }
  };
  if (alternate_) {
    fit(mainScreen_, mainCursor_.row, true);
    fit(screen_, row_, false);
  } else {
    fit(screen_, row_, true);
  }
  // The scrolling region returns to the full screen, since its old bounds could index rows that
  // are gone.
  top_ = 0;
  bottom_ = rows - 1;
  saved_.row = std::min(saved_.row, rows - 1);
}

// Rows must come in order from the top, because the first reserved_ of them are counted off
// instead of kept. With firstRow 2, the third row to leave is the first one kept.
void TerminalText::keep(const Row& row) {
  if (alternate_) return;
  if (reserved_ > 0) {
    // The caller's row: it leaves the screen, and is not the program's.
    --reserved_;
    aboveTouched_ = true;
    return;
  }
  keepLine(row);
}

void TerminalText::keepLine(const Row& row) {
  // A piece takes lines until it reaches pieceBytes_, so it can exceed that by part of its last
  // line, but no line is split between pieces.
  if (kept_.empty() || kept_.back().text.size() >= pieceBytes_) kept_.emplace_back();
  std::string& text = kept_.back().text;
  const size_t before = text.size();
  AppendLine(text, row);
  ++kept_.back().lines;
  keptBytes_ += text.size() - before;
  // Whole pieces go, oldest first: at a limit of 800 with 830 bytes held, dropping a piece of 101
  // leaves 729. The newest piece stays even when it alone exceeds the limit.
  while (keptBytes_ > keptLimit_ && kept_.size() > 1) {
    droppedLines_ += kept_.front().lines;
    keptBytes_ -= kept_.front().text.size();
    kept_.pop_front();
  }
}

void TerminalText::AppendLine(std::string& text, const Row& row) {
  size_t end = row.size();
  while (end > 0 && row[end - 1].ch == U' ' && row[end - 1].marks[0] == 0) --end;
  for (size_t i = 0; i < end; ++i) {
    const Cell& cell = row[i];
    if (cell.ch < 0x80 && cell.marks[0] == 0) {
      // The first half already gave the wide character's text, so its tail adds nothing.
      if (cell.ch != kWideTail) text += char(cell.ch);
      continue;
    }
    os::AppendUtf8(text, cell.ch);
    for (char32_t mark : cell.marks)
      if (mark != 0) os::AppendUtf8(text, mark);
  }
  text += '\n';
}

std::string TerminalText::text() const {
  std::string out;
  if (droppedLines_ > 0)
    out += "(" + std::to_string(droppedLines_) +
           " lines before these were not kept: a run keeps the last " + Amount(keptLimit_) +
           " of its output)\n";
  for (const Piece& piece : kept_) out += piece.text;
  // While the alternate screen shows, the main screen's rows are in mainScreen_, and those are the
  // ones reported.
  const std::vector<Row>& shown = alternate_ ? mainScreen_ : screen_;
  // The caller's rows above the start, while they are still its own.
  const size_t first = aboveTouched_ ? 0 : size_t(reserved_);
  for (size_t r = first; r < shown.size(); ++r) AppendLine(out, shown[r]);
  // Reduces "a\n\n\n" to "a\n" and a lone "\n" to nothing. The size test comes first so that the
  // character before the last is read only when there is one.
  while (!out.empty() && out.back() == '\n' && (out.size() == 1 || out[out.size() - 2] == '\n'))
    out.pop_back();
  return out;
}

}  // namespace runner
