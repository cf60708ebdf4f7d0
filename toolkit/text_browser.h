#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <stop_token>
#include <string>
#include <string_view>

#include "os/file_map.h"
#include "screen/geometry.h"
#include "terminal/console.h"
#include "terminal/key_map.h"
#include "text/file_lines.h"
#include "text/text_search.h"
#include "toolkit/text_browser_keys.h"
#include "toolkit/window.h"

namespace toolkit {

struct BrowserColours {
  uint8_t text = 0x07;
  uint8_t block = 0x70;   // the marked block
  uint8_t found = 0x70;   // the text a search found
  uint8_t marker = 0x70;  // position markers, and the ends of a block not shown
};

// What the status line shows; the browser's caller draws it.
struct BrowserStatus {
  std::string_view fileName;  // as it was opened
  bool busy = false;          // reading: lines are being counted or a search runs
  std::string notice;         // what became of the file: gone, or read only in part
  uint64_t line = 1;          // the cursor's line, from 1 (while busy, perhaps the count so far)
  uint64_t column = 1;        // the cursor's column, from 1
  os::TextReading reading = os::TextReading::Utf8;
};

// What a question of the browser asks for. The prompt hook asks all but
// the file name, which the file-name hook asks.
enum class BrowserQuestion { SearchText, SearchOptions, LineNumber, FileName };

struct BrowserHooks {
  // Asks for a line of text: what it is for, the prompt and the room for
  // the answer; true with a non-empty answer, false to cancel.
  std::function<bool(BrowserQuestion question, std::string_view prompt, int length,
                     std::string& answer)>
      prompt;
  // Asks for a file name, offering a mask ("" for all files).
  std::function<bool(std::string_view mask, std::string& name)> fileName;
  // Reports a failure: the message, and the file it concerns (empty for
  // none), whose name keeps its spelling.
  std::function<void(std::string_view message, std::string_view file)> error;
  std::function<void(const BrowserStatus& status)> status;
  // Prints a block; returns the failure's message, or an empty text.
  std::function<std::string(std::string_view block)> print;
  terminal::KeyMap::HelpHook help;
  uint16_t helpIndex = terminal::kNoHelpIndex;
};

// A read-only window over a text file of any size. The file is mapped,
// never loaded: the first screen needs only the lines it shows, and the
// line numbers come from an index counted in the background (the status
// is busy meanwhile; a jump that needs a line number waits for it). A key
// takes about as long on a line of any length (FileLines).
//
// A cursor moves over the text; the window follows it, sideways too, and
// shows a found text whole where the window is wide enough. The block runs
// from the block-begin mark up to (not including) the block-end mark.
// Searches, block writing and printing, file names and line numbers are
// asked and reported through the hooks; the keys are in keys(). A click
// on the text puts the cursor there, the wheel scrolls the text.
//
// The text has one reading (text/text_reading.h): UTF-8, or the PC
// character set when its first bytes, the line count or a line drawn show
// a byte that is no UTF-8; a key switches to the other reading.
//
// The file may change on disk meanwhile: before each command the browser
// looks whether it was shortened, grown, written or replaced, and if so
// maps it again and counts its lines anew, keeping the cursor's line
// number where the file still has it. A file deleted meanwhile keeps its
// text, and the status says it is gone. A file that reports size 0 is read
// whole, as far as the buffer goes, and the status says when that cut it.
class TextBrowser {
 public:
  // The memory rule of the browser's file buffer: pages of 4096 bytes, each
  // with 10 bytes of bookkeeping, and at least two of them.
  static constexpr size_t kPageSize = 4096;
  static constexpr size_t kPageBookkeeping = 10;
  static constexpr size_t kMinimumPages = 2;
  static constexpr int kWheelLines = 3;
  static constexpr size_t PagesFor(size_t bufferBytes) {
    return bufferBytes / (kPageSize + kPageBookkeeping);
  }
  // The most of a file of size 0 that a browser of that buffer reads.
  static constexpr uint64_t ReadLimitFor(size_t bufferBytes) {
    return std::min<uint64_t>(bufferBytes, os::FileMap::kReadLimit);
  }

  // Opens the browser's window where `placement` puts it (on a resize it
  // goes there anew and shows as many lines as it has room for); nullptr
  // when the buffer holds fewer than two pages or the window does not fit
  // the screen.
  static std::unique_ptr<TextBrowser> Create(terminal::Console& console, Placement placement,
                                             WindowLook look, BrowserColours colours,
                                             size_t bufferBytes, BrowserHooks hooks);
  ~TextBrowser();
  TextBrowser(const TextBrowser&) = delete;
  TextBrowser& operator=(const TextBrowser&) = delete;

  BrowserKeys& keys() { return keys_; }

  // Shows the file at path from its start, in place of the file shown
  // before. Returns 0, or the system's error number (the old file stays).
  int open(const std::string& path);
  const std::string& fileName() const { return name_; }

  // Handles keys until a command ends the browser (Quit); returns it.
  BrowserCommand run();
  // The command being carried out, so hooks can tell why they were called.
  BrowserCommand currentCommand() const { return current_; }

  // Puts back what the window covered; the browser shows nothing after.
  void close();

 private:
  struct Range {
    uint64_t begin = 0, end = 0;
    bool contains(uint64_t offset) const { return offset >= begin && offset < end; }
  };

  TextBrowser(terminal::Console& console, Placement placement, WindowLook look,
              BrowserColours colours, size_t bufferBytes, BrowserHooks hooks);

  std::string_view text() const { return file_.bytes(); }
  int rows() const { return interior_.height(); }
  int columns() const { return interior_.width(); }

  std::optional<text::LinePos> nextLine(const text::LinePos& line) { return lines_->next(line); }
  std::optional<text::LinePos> previousLine(const text::LinePos& line) {
    return lines_->previous(line);
  }
  uint64_t cursorOffset();
  std::optional<Range> shownBlock() const;

  // Shows the file mapped, with its lines to count.
  void show(os::FileMap file);
  // Maps the file again when it changed on disk since it was mapped.
  void followChanges();
  void perform(BrowserCommand command);
  void moveDown(int lines);
  void moveUp(int lines);
  void moveLeft();
  void moveRight();
  void scrollText(bool towardsStart);
  // Reads the text the other way, the cursor staying on its character.
  void switchReading();
  // Lays the cursor's line out anew after the reading changed.
  void keepCursorOn(uint64_t offset);
  // A click puts the cursor on the character clicked; a wheel step scrolls
  // the text kWheelLines lines, as the scroll keys do.
  void point(const terminal::MouseEvent& mouse);
  void goToFileEnd();
  void jumpTo(uint64_t offset);
  void keepCursorInView();
  // The row of the window a line shows on, from 0: -1 above the window,
  // rows() below it.
  int rowOf(const text::LinePos& line);
  // Scrolls sideways so that the text [begin, end) of the cursor's line
  // shows, all of it when the window is wide enough, its start otherwise.
  void showColumns(uint64_t begin, uint64_t end);
  void fillWindow();

  void find();
  void search(bool fromWholeFile);
  void goToLine();
  void writeBlock();
  void printBlock();
  void openAnotherFile();

  bool ask(BrowserQuestion question, std::string_view prompt, int length, std::string& answer);
  void reportError(std::string_view message, std::string_view file = {}) const;
  // Shows the status as busy while `work` runs.
  template <typename Work>
  auto working(Work work);
  // Runs work(stop) on a thread of its own, the status busy, while the keys
  // are watched: Esc or Ctrl-\ stops it and gives nothing, the status then
  // saying `stopped`; any other key waits for after it.
  template <typename Work>
  auto stoppable(Work work, std::string_view stopped)
      -> std::optional<decltype(work(std::stop_token{}))>;
  // Waits for the line count as stoppable work; false when a key stopped it.
  bool waitForCount();
  // The next key: one typed while work ran first.
  terminal::Key nextKey();

  void draw();
  // Draws one line; true when it showed a byte that is no UTF-8.
  bool drawLine(int y, const text::LinePos& line, const std::optional<Range>& block);
  uint8_t attributeAt(uint64_t offset, const std::optional<Range>& block) const;
  bool isMarked(uint64_t offset, const std::optional<Range>& block) const;
  void showStatus();
  uint64_t shownLineNumber();
  std::string notice() const;

  terminal::Console& console_;
  Window window_;
  screen::Rect interior_;
  BrowserColours colours_;
  BrowserHooks hooks_;
  BrowserKeys keys_ = DefaultBrowserKeys();
  screen::Cursor savedCursor_;

  uint64_t readLimit_;  // the most of a file of size 0 that is read
  os::FileMap file_;
  bool gone_ = false;                       // the path names no file any more
  std::unique_ptr<text::FileLines> lines_;  // file_'s lines; made after it, dropped before it
  std::string name_;

  text::LinePos top_, cursor_;
  // The long line after which a draw left the rows for the next one.
  std::optional<uint64_t> rowsDeferredAfter_;
  uint64_t column_ = 0;      // the cursor's column, from 0
  uint64_t leftColumn_ = 0;  // the first column shown
  std::optional<uint64_t> blockBegin_, blockEnd_;
  bool blockHidden_ = false;
  std::optional<Range> found_;
  std::array<std::optional<uint64_t>, kMarkerCount> markers_;

  std::string searchText_;
  text::SearchOptions searchOptions_;
  bool busy_ = false;
  std::string stopped_;  // what a key stopped, until the next command
  std::deque<terminal::Key> typedAhead_;
  BrowserCommand current_ = BrowserCommand::None;
};

}  // namespace toolkit
