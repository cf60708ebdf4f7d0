#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <string>
#include <string_view>
#include <vector>

#include "runner/output_parser.h"
#include "screen/screen.h"

namespace runner {

// What a terminal shows of a program's output, kept as text to be read
// after the run: carriage returns, backspaces, tabs, erases, cursor moves,
// scrolling regions and the alternate screen are applied as a terminal
// applies them, and colours and other modes are dropped, as are control
// codes a terminal does not draw. The screen has `rows` rows, each a line
// of up to kMaxColumns characters: a line a narrower terminal would wrap
// stays one line. The lines scrolled off its top are kept above it, the
// newest kKeptBytes of them; older ones are dropped and counted, so that a
// tool that floods cannot fill memory. What the alternate screen shows
// (a full-screen program's) is not kept, as a terminal keeps none of it.
class TerminalText : private OutputSink {
 public:
  static constexpr size_t kMaxColumns = 4096;
  static constexpr size_t kKeptBytes = size_t(16) << 20;

  // The cursor starts on row `firstRow` (from 0): the rows above hold what
  // was there before the program (a line of the caller's own), which the
  // text leaves out while the program has not written over them.
  explicit TerminalText(int rows, int firstRow = 0, size_t keptBytes = kKeptBytes);
  // Its reader refers to it.
  TerminalText(const TerminalText&) = delete;
  TerminalText& operator=(const TerminalText&) = delete;

  void feed(std::string_view bytes) { parser_.feed(bytes); }
  // The terminal took a new number of rows: rows the cursor would leave
  // behind above a smaller screen scroll off its top.
  void resize(int rows);

  // Every line, each ended by a line feed, without the blanks at its end
  // and without the blank lines after the last text. When older lines were
  // dropped, a line first says how many.
  std::string text() const;
  // Whether the rows above `firstRow` are still as they were: nothing was
  // written there, nothing erased, nothing scrolled away.
  bool rowsAboveStartUntouched() const { return !aboveTouched_; }
  uint64_t droppedLines() const { return droppedLines_; }
  // Lines of the output before what is fed were dropped already.
  void noteDropped(uint64_t lines) {
    droppedLines_ += lines;
    aboveTouched_ = true;
  }

 private:
  using Row = std::vector<screen::Cell>;

  void text(std::string_view ascii) override;
  void character(char32_t ch) override;
  void controlSequence(const ControlSequence& sequence) override;
  void escape(char intermediate, char final) override;

  int rowCount() const { return int(screen_.size()); }
  Row& row() { return screen_[size_t(row_)]; }
  void touch(int row) {
    if (row < reserved_) aboveTouched_ = true;
  }
  // A wide character of which one half lies in the cells [from, to) of the
  // row, which are written over or erased, leaves a blank in its other half.
  static void SplitWide(Row& row, size_t from, size_t to);
  // The cursor's row, made ready for its cells [column_, end) to be written.
  Row& cellsToWrite(size_t end);
  // Writes one character of `width` columns at the cursor and moves on.
  void put(char32_t ch, int width);
  void newLine();
  // The cursor down a row, the scrolling region scrolling at its bottom.
  void index();
  void reverseIndex();
  void scrollUp(int top, int bottom, int lines);
  void scrollDown(int top, int bottom, int lines);
  void eraseInLine(int how);
  void eraseInDisplay(int how);
  void blank(Row& row, size_t from, size_t to);
  void deleteCharacters(int count);
  void insertCharacters(int count);
  void moveTo(int row, size_t column);
  void setScrollRegion(int top, int bottom);
  void switchScreen(bool alternate, bool withCursor);
  void reset();
  // A line scrolled off the top of the screen: kept, unless it is one of the
  // rows above the start or belongs to the alternate screen.
  void keep(const Row& row);
  void keepLine(const Row& row);
  // The row's text, without its blanks at the end, and a line feed.
  static void AppendLine(std::string& text, const Row& row);

  OutputParser parser_{*this};
  std::vector<Row> screen_;
  int row_ = 0;
  size_t column_ = 0;
  int top_ = 0, bottom_ = 0;  // the scrolling region, inclusive
  struct SavedCursor {
    int row = 0;
    size_t column = 0;
  } saved_;
  bool alternate_ = false;
  std::vector<Row> mainScreen_;  // while the alternate screen shows
  SavedCursor mainCursor_;

  // The rows above the start still on the screen (the caller's), and
  // whether any of them changed.
  int reserved_ = 0;
  bool aboveTouched_ = false;

  // Kept lines, in pieces of whole lines so that the oldest go a piece at
  // a time.
  struct Piece {
    std::string text;
    uint64_t lines = 0;
  };
  std::deque<Piece> kept_;
  size_t keptBytes_ = 0;
  size_t keptLimit_;
  size_t pieceBytes_;
  uint64_t droppedLines_ = 0;
};

}  // namespace runner
