/*
 * Checks how a run's raw terminal output becomes plain text. A table pairs byte strings with the
 * text expected, each fed whole and again byte by byte; further tests cover the byte limit and its
 * notice, resizes, and the rows above the start. Last, random streams go through both TerminalText
 * and libvterm, and the two texts must agree. The small helpers build input and expected text from
 * the same line numbers, so a test can state which lines survive.
 */
#include "runner/terminal_text.h"

#include "runner/kept_output.h"

#include <gtest/gtest.h>
#include <vterm.h>

#include <memory>
#include <random>
#include <string>
#include <vector>

#include "os/utf8.h"

namespace runner {
namespace {

// Feeds everything in one call to a fresh terminal, so nothing carries over between cases. The
// default of 5 rows is small enough for the longer cases to scroll.
std::string Kept(std::string_view bytes, int rows = 5, int firstRow = 0) {
  TerminalText text(rows, firstRow);
  text.feed(bytes);
  return text.text();
}

std::string Lines(int from, int to) {
  std::string text;
  for (int i = from; i <= to; ++i) text += "line " + std::to_string(i) + "\n";
  return text;
}

// The input side of Lines. The carriage return is needed because a line feed alone keeps the
// column, and each line would then start where the one before ended.
std::string Crlf(int from, int to) {
  std::string bytes;
  for (int i = from; i <= to; ++i) bytes += "line " + std::to_string(i) + "\r\n";
  return bytes;
}

// The bytes with control codes written out, for a failure message.
std::string Visible(std::string_view bytes) {
  // Unsigned, because a plain char may be negative for UTF-8 bytes, which would then pass the test
  // for control codes. As it is, bytes from 0x80 up are copied unchanged.
  std::string shown;
  for (unsigned char c : bytes) {
    // Tested first, since ESC is itself below 0x20 and would otherwise come out as \x1B.
    if (c == 0x1B) {
      shown += "\\e";
    } else if (c < 0x20 || c == 0x7F) {
      char hex[8];
      std::snprintf(hex, sizeof hex, "\\x%02X", c);
      shown += hex;
    } else {
      shown += char(c);
    }
  }
  return shown;
}

struct Case {
  const char* name;
  std::string bytes;
  std::string text;
};

TEST(TerminalText, KeepsWhatATerminalShows) {
  // The expected text follows from five rows. In the scroll region case, "top" stays on row 1
  // while a to e are each written on row 5 of the region 2 to 5. The fifth and sixth scrolls of
  // rows would be needed to lose c: the line ends after d and e push out only a and b, leaving c,
  // d and e. Crlf(1, 12) scrolls 8 lines off the top and leaves 4 on the screen, and both parts
  // must join in order.
  const Case cases[] = {
      {"lines", "one\r\ntwo\r\n", "one\ntwo\n"},
      {"a carriage return writes over the line", "copying 10%\rcopying 100%\r\ndone\r\n",
       "copying 100%\ndone\n"},
      {"a backspace moves back without erasing", "abc\b\bX\r\n", "aXc\n"},
      {"progress drawn and taken back with backspaces",
       "  0M Scan /archives/" + std::string(20, '\b') + std::string(20, ' ') +
           std::string(20, '\b') + "1 file, 158 bytes (1 KiB)\r\n",
       "1 file, 158 bytes (1 KiB)\n"},
      {"a backspace stops at the line start", "\b\bab\r\n", "ab\n"},
      {"erase to the line end", "abcdef\r\x1b[Kxy\r\n", "xy\n"},
      {"erase to the cursor", "abcdef\x1b[3D\x1b[1K\r\n", "    ef\n"},
      {"erase the whole line", "abc\x1b[2Kdef\r\n", "   def\n"},
      {"erase characters", "abcdef\r\x1b[2Xg\r\n", "g cdef\n"},
      {"delete and insert characters", "abcdef\r\x1b[2P\x1b[C\x1b[2@x\r\n", "cx def\n"},
      {"cursor up writes over an earlier line", "a\r\nb\r\n\x1b[2AX\r\n", "X\nb\n"},
      {"a position from the top left", "one\r\ntwo\r\n\x1b[1;2HN", "oNe\ntwo\n"},
      {"a column", "abcdef\x1b[3GX\r\n", "abXdef\n"},
      {"tab stops every 8 columns", "a\tb\tc\r\n", "a       b       c\n"},
      {"control codes draw nothing",
       "a\x01\x07\x0e\x7f"
       "b\r\n",
       "ab\n"},
      {"colours and titles draw nothing", "\x1b]0;title\x07\x1b[1;31mred\x1b[0m\r\n", "red\n"},
      {"a line feed alone keeps the column", "ab\ncd\r\n", "ab\n  cd\n"},
      {"wide characters", "字x\r\n", "字x\n"},
      {"half a wide character written over leaves a blank", "字\bX\r\n", " X\n"},
      {"a combining mark joins its character", "e\u0301!\r\n", "e\u0301!\n"},
      {"a line no terminal is wide enough for stays one", std::string(300, 'x') + "\r\n",
       std::string(300, 'x') + "\n"},
      {"blanks at a line's end go", "a   \r\n", "a\n"},
      {"blank lines at the end go", "a\r\n\r\n\r\n", "a\n"},
      {"blank lines between stay", "a\r\n\r\nb\r\n", "a\n\nb\n"},
      {"a last line without its end", "ok\r\nprompt: ", "ok\nprompt:\n"},
      {"nothing at all", "", ""},
      {"lines off the top are kept in order", Crlf(1, 12), Lines(1, 12)},
      {"a clear keeps what it took off the screen", "old\r\n\x1b[H\x1b[2Jnew\r\n", "old\nnew\n"},
      {"the alternate screen keeps nothing",
       "before\r\n\x1b[?1049hfull\r\nscreen\x1b[?1049lafter\r\n", "before\nafter\n"},
      {"lines scrolled inside a region are not kept",
       "top\r\n\x1b[2;5r\x1b[5;1Ha\r\nb\r\nc\r\nd\r\ne\r\n\x1b[r", "top\nc\nd\ne\n"},
      {"deleted lines are gone", "a\r\nb\r\nc\x1b[2;1H\x1b[M", "a\nc\n"},
      {"lines deleted at the top scroll off it", "a\r\nb\x1b[1;1H\x1b[M", "a\nb\n"},
      {"inserted lines push the rest down", "a\r\nb\x1b[1;1H\x1b[L", "\na\nb\n"},
      {"a reverse index at the top adds a line above", "a\x1b[H\x1bMz", "z\na\n"},
      {"a saved cursor comes back",
       "ab\x1b"
       "7\r\nxyz\x1b"
       "8c\r\n",
       "abc\nxyz\n"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Kept(c.bytes), c.text) << c.name;
    // Fed byte by byte, the text is the same.
    TerminalText text(5);
    // The cuts fall inside UTF-8 characters and escape sequences, so the parser has to carry its
    // state from one call to the next. The view points at the loop's own copy of the byte and is
    // good only during the call.
    for (char b : c.bytes) text.feed(std::string_view(&b, 1));
    EXPECT_EQ(text.text(), c.text) << c.name << ", byte by byte";
  }
}

TEST(TerminalText, KeepsTheNewestLinesAndSaysHowManyWentBefore) {
  // Three rows, starting at the top, with a limit of 100 bytes.
  TerminalText text(3, 0, 100);
  text.feed(Crlf(1, 100));
  const std::string kept = text.text();
  // Without a dropped line there would be no notice, and the split at the first newline below
  // would cut off a real line instead.
  EXPECT_GT(text.droppedLines(), 0u);
  EXPECT_EQ(
      kept.substr(0, kept.find('\n') + 1),
      "(" + std::to_string(text.droppedLines()) +
          " lines before these were not kept: a run keeps the last 100 bytes of its output)\n");
  EXPECT_EQ(kept.substr(kept.find('\n') + 1), Lines(int(text.droppedLines()) + 1, 100));
}

// The bytes are kept as they came, the newest within the bound, and read
// as the terminal would have read them: the lines that went are counted.
TEST(KeptOutput, KeepsTheNewestBytesAndReadsThemAsTheTerminalDid) {
  KeptOutput kept(3, 0, 200);
  std::string bytes;
  // Each progress figure is overwritten by the longer text after the carriage return, so it never
  // shows, yet its bytes still count towards the 200.
  for (int i = 1; i <= 100; ++i)
    bytes += " " + std::to_string(i) + "%\rline " + std::to_string(i) + "\r\n";
  // Pieces of 7 bytes do not line up with the lines, so lines arrive cut in the middle; substr
  // shortens the last piece.
  for (size_t at = 0; at < bytes.size(); at += 7) kept.feed(std::string_view(bytes).substr(at, 7));
  const std::string text = kept.text();
  const size_t noticeEnd = text.find('\n') + 1;
  // Works out the first kept line from the newlines after the notice: with 10 lines kept it is 91,
  // and the notice must then speak of 90.
  const int first =
      101 - int(std::count(text.begin() + std::ptrdiff_t(noticeEnd), text.end(), '\n'));
  EXPECT_GT(first, 1);
  EXPECT_EQ(
      text.substr(0, noticeEnd),
      "(" + std::to_string(first - 1) +
          " lines before these were not kept: a run keeps the last 200 bytes of its output)\n");
  EXPECT_EQ(text.substr(noticeEnd), Lines(first, 100));
  EXPECT_FALSE(kept.read().rowsAboveStartUntouched);

  // The rows it had when each byte came.
  KeptOutput resized(5, 1);
  // Counting rows from zero, the three lines fill rows 1 to 3 and the cursor waits on row 4.
  // Shrinking to two rows pushes the caller's row 0 off the top, so the flag turns false while all
  // three lines stay in the text.
  resized.feed(Crlf(1, 3));
  resized.resize(2);
  resized.feed("four");
  const KeptOutput::Read read = resized.read();
  EXPECT_EQ(read.text, Lines(1, 3) + "four\n");
  EXPECT_FALSE(read.rowsAboveStartUntouched);
}

TEST(TerminalText, LeavesOutTheRowsAboveItsStartWhileTheyAreTheCallers) {
  // The run starts on the second of four rows, so the first still holds what the caller drew and
  // must not appear in the text.
  TerminalText text(4, 1);
  text.feed("short\r\n");
  EXPECT_EQ(text.text(), "short\n");
  EXPECT_TRUE(text.rowsAboveStartUntouched());

  text.feed("line 1\r\nline 2");
  EXPECT_TRUE(text.rowsAboveStartUntouched());
  text.feed("\r\n");  // the first row scrolls away
  EXPECT_FALSE(text.rowsAboveStartUntouched());
  EXPECT_EQ(text.text(), "short\n" + Lines(1, 2));

  // The position 1;1 is the row above the start. Writing there makes it part of the output, so it
  // now belongs in the text.
  TerminalText overwritten(4, 1);
  overwritten.feed("\x1b[1;1Hmine\r\n");
  EXPECT_FALSE(overwritten.rowsAboveStartUntouched());
  EXPECT_EQ(overwritten.text(), "mine\n");
}

TEST(TerminalText, AResizeScrollsOffWhatWouldLeaveTheScreen) {
  TerminalText text(5);
  // All five rows are in use with the cursor on the last, so a height of two forces the first
  // three lines off the top.
  text.feed(Crlf(1, 4) + "five");
  text.resize(2);
  text.feed("\r\nsix\r\n");
  EXPECT_EQ(text.text(), Lines(1, 4) + "five\nsix\n");
  // Growing adds blank rows below and brings no line back: "six" is on row 1, rows 2 to 5 are
  // blank, and "bottom" goes on row 6.
  text.resize(6);
  text.feed("\x1b[6;1Hbottom");
  EXPECT_EQ(text.text(), Lines(1, 4) + "five\nsix\n\n\n\n\nbottom\n");
}

// libvterm's reading of the same bytes on a screen wide enough for every
// line: the lines it scrolls off the top, then its rows.
class VtermText {
 public:
  // The callbacks get this object's address, so it must stay where it was built. They are set
  // before any input, so no scrolled line is missed.
  VtermText(int rows, int columns) : vt_(vterm_new(rows, columns), &vterm_free) {
    vterm_set_utf8(vt_.get(), 1);
    screen_ = vterm_obtain_screen(vt_.get());
    vterm_screen_set_callbacks(screen_, &kCallbacks, this);
    vterm_screen_reset(screen_, 1);
  }
  void feed(std::string_view bytes) { vterm_input_write(vt_.get(), bytes.data(), bytes.size()); }
  std::string text() const {
    std::string out = scrolled_;
    int rows = 0, columns = 0;
    vterm_get_size(vt_.get(), &rows, &columns);
    for (int r = 0; r < rows; ++r) {
      std::vector<VTermScreenCell> cells{size_t(columns)};
      for (int c = 0; c < columns; ++c) vterm_screen_get_cell(screen_, {r, c}, &cells[size_t(c)]);
      (out += LineOf(cells.data(), columns)) += '\n';
    }
    // Drops a newline only while it ends an empty line, as TerminalText does: "a\n\n\n" becomes
    // "a\n", and a lone "\n" becomes nothing.
    while (!out.empty() && out.back() == '\n' && (out.size() == 1 || out[out.size() - 2] == '\n'))
      out.pop_back();
    return out;
  }

 private:
  // Used for scrolled lines and screen rows alike, so both lose their trailing blanks in the same
  // way.
  static std::string LineOf(const VTermScreenCell* cells, int columns) {
    std::string line;
    for (int c = 0; c < columns; ++c) {
      const VTermScreenCell& cell = cells[c];
      // The right half of a wide character whose left half was deleted.
      if (cell.chars[0] == 0 || cell.chars[0] > 0x10FFFF) {
        line += ' ';
        continue;
      }
      // A cell holds a character and its combining marks, ended by a zero unless the array is
      // full.
      for (int i = 0; i < VTERM_MAX_CHARS_PER_CELL && cell.chars[i] != 0; ++i)
        os::AppendUtf8(line, char32_t(cell.chars[i]));
      // Together with the loop's own step this passes over the right half of a wide character:
      // from column 4 to 6.
      c += cell.width - 1;
    }
    while (!line.empty() && line.back() == ' ') line.pop_back();
    return line;
  }
  static int PushLine(int columns, const VTermScreenCell* cells, void* user) {
    (static_cast<VtermText*>(user)->scrolled_ += LineOf(cells, columns)) += '\n';
    return 1;
  }
  // Static because libvterm keeps the pointer to this table, not a copy.
  static constexpr VTermScreenCallbacks kCallbacks = {.damage = nullptr,
                                                      .moverect = nullptr,
                                                      .movecursor = nullptr,
                                                      .settermprop = nullptr,
                                                      .bell = nullptr,
                                                      .resize = nullptr,
                                                      .sb_pushline = &PushLine,
                                                      .sb_popline = nullptr};

  std::unique_ptr<VTerm, decltype(&vterm_free)> vt_;
  VTermScreen* screen_ = nullptr;
  std::string scrolled_;
};

// Random output made of text and the moves and erases tools use, read by
// both: the texts agree. The screen is short, so lines scroll off often.
// (Where the cursor stands on half of a wide character, terminals differ
// among themselves; the table above has wide characters.)
TEST(TerminalText, ReadsOutputAsLibvtermDoes) {
  // ESC 7 and ESC 8 are split literals because a hex escape would take the digit as part of
  // itself.
  const std::vector<std::string> pieces = {"ab",
                                           "xyz",
                                           "e\u0301",
                                           "\r",
                                           "\r\n",
                                           "\n",
                                           "\b",
                                           "\b\b\b",
                                           "\t",
                                           "\x1b[K",
                                           "\x1b[1K",
                                           "\x1b[2K",
                                           "\x1b[A",
                                           "\x1b[2B",
                                           "\x1b[3C",
                                           "\x1b[2D",
                                           "\x1b[5G",
                                           "\x1b[2;3H",
                                           "\x1b[P",
                                           "\x1b[2@",
                                           "\x1b[3X",
                                           "\x1b[L",
                                           "\x1b[M",
                                           "\x1b[1m",
                                           "\x1bM",
                                           "\x1b"
                                           "7",
                                           "\x1b"
                                           "8"};
  constexpr int kRows = 4, kCases = 400, kPiecesPerCase = 60;
  // A fixed seed repeats the same streams on each run with the same standard library.
  std::mt19937 random(31);
  std::uniform_int_distribution<size_t> pick(0, pieces.size() - 1);
  for (int n = 0; n < kCases; ++n) {
    std::string bytes;
    for (int i = 0; i < kPiecesPerCase; ++i) bytes += pieces[pick(random)];
    TerminalText ours(kRows);
    ours.feed(bytes);
    // Much wider than these streams tend to reach, since libvterm wraps at its edge while
    // TerminalText keeps a long line whole.
    VtermText theirs(kRows, 400);
    theirs.feed(bytes);
    ASSERT_EQ(ours.text(), theirs.text()) << Visible(bytes);
  }
}

}  // namespace
}  // namespace runner
