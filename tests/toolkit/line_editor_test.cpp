/*
 * Runs LineEditor on a headless 80 by 25 terminal and checks the text, the screen row, the cursor
 * and the bell count. Keys, typed text and then callbacks are queued first; run takes them in that
 * order until a key ends the edit, so a callback sees the screen as it is between two keys. That
 * is why checks on the middle of an edit stand before the call to run, and why a script needs a
 * closing Enter, Esc or command key.
 */
#include "toolkit/line_editor.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "screen/text_columns.h"
#include "terminal/console.h"
#include "terminal/headless_backend.h"

namespace toolkit {
namespace {

// In order: the prompt, the field at rest and the field while it is edited.
constexpr FieldColours kColours{0x70, 0x1F, 0x2E};

// With no width given the field is as wide as its longest text and need not scroll. Field(10, 5)
// instead shows five columns of a text of up to ten characters.
FieldSpec Field(size_t maxLength, int width = 0) {
  FieldSpec spec;
  spec.x = 10;
  spec.y = 5;
  spec.prompt = "Name: ";  // the field starts at column 16
  spec.width = width > 0 ? width : int(maxLength);
  spec.maxLength = maxLength;
  spec.colours = kColours;
  return spec;
}

class LineEditorTest : public ::testing::Test {
 protected:
  screen::Screen& screen() { return terminal::TheConsole().screen(); }
  // The field starts at column 16, so a width of 5 reads columns 16 to 20.
  std::string fieldText(int width) { return screen().rowText(5, 16, 15 + width); }
  void press(const std::vector<terminal::Key>& keys) {
    for (terminal::Key k : keys) term.keys({k});
  }

  // The scope refers to the terminal, so the terminal is declared first: it is built before the
  // scope and destroyed after it.
  terminal::HeadlessBackend term{80, 25};
  terminal::ConsoleScope scope{term};
};

struct EditCase {
  const char* name;
  std::string start;
  size_t maxLength;
  std::vector<terminal::Key> keys;  // Enter follows
  std::string expected;
  int bells;
};

TEST_F(LineEditorTest, EditingKeys) {
  const terminal::Key a = terminal::Typed('a'), x = terminal::Typed('x'), y = terminal::Typed('y'),
                      n = terminal::Typed('n');
  // The click cases count from column 16. In "abc" column 17 is the b, so x goes in before it and
  // gives "axbc". A field ten wide ends at column 25, so a click at 26 is beside it. In "日本" the
  // second character covers columns 18 and 19, so a click at 19 puts x before it. A full field
  // refuses an insertion with one bell, but a field of one character replaces what it holds, so y,
  // n, a leaves "a" and rings nothing.
  const std::vector<EditCase> cases = {
      {"typing appends at the end", "ab", 10, {x, y}, "abxy", 0},
      {"Home then typing inserts in front", "abc", 10, {terminal::kbHome, x}, "xabc", 0},
      {"Ins switches to overwrite", "abc", 10, {terminal::kbHome, terminal::kbIns, x, y}, "xyc", 0},
      {"Ins twice inserts again",
       "abc",
       10,
       {terminal::kbHome, terminal::kbIns, terminal::kbIns, x},
       "xabc",
       0},
      {"overwrite at the end appends", "ab", 10, {terminal::kbIns, x}, "abx", 0},
      {"Backspace deletes before the cursor",
       "abc",
       10,
       {terminal::kbLeft, terminal::kbBack},
       "ac",
       0},
      {"Backspace at the start does nothing",
       "abc",
       10,
       {terminal::kbHome, terminal::kbBack},
       "abc",
       0},
      {"Del deletes under the cursor", "abc", 10, {terminal::kbHome, terminal::kbDel}, "bc", 0},
      {"Del at the end does nothing", "abc", 10, {terminal::kbDel}, "abc", 0},
      {"Right stops at the end",
       "abc",
       10,
       {terminal::kbHome, terminal::kbRight, terminal::kbRight, terminal::kbRight,
        terminal::kbRight, x},
       "abcx",
       0},
      {"Left stops at the start",
       "ab",
       10,
       {terminal::kbLeft, terminal::kbLeft, terminal::kbLeft, x},
       "xab",
       0},
      {"End goes back to the end", "abc", 10, {terminal::kbHome, terminal::kbEnd, x}, "abcx", 0},
      {"Ctrl-Y clears the field", "abc", 10, {terminal::kbCtrlY, x}, "x", 0},
      {"a full field takes no more", "abc", 3, {x}, "abc", 1},
      {"a full field still overwrites", "abc", 3, {terminal::kbHome, terminal::kbIns, x}, "xbc", 0},
      {"Left in a full field goes before the last character",
       "abc",
       3,
       {terminal::kbLeft, terminal::kbDel},
       "ac",
       0},
      {"Backspace at the end of a full field deletes its last character",
       "abc",
       3,
       {terminal::kbBack},
       "ab",
       0},
      {"a one-character field takes each new character", "", 1, {y, n, a}, "a", 0},
      {"control keys type nothing", "ab", 10, {terminal::Ctrl('B'), terminal::Ctrl('Q')}, "ab", 0},
      {"typed Unicode characters are taken",
       "",
       10,
       {terminal::Typed(U'ä'), terminal::Typed(U'€')},
       "ä€",
       0},
      // A combining mark goes with its letter.
      {"Backspace takes a letter with its marks", "cafe\u0301", 10, {terminal::kbBack}, "caf", 0},
      {"Left steps over a letter with its marks",
       "e\u0301x",
       10,
       {terminal::kbLeft, terminal::kbLeft, a},
       "ae\u0301x",
       0},
      {"Del takes a letter with its marks",
       "e\u0301\u0323x",
       10,
       {terminal::kbHome, terminal::kbDel},
       "x",
       0},
      // A wide character takes two columns: the click on its second one
      // goes to it.
      {"a click on either half of a wide character",
       "日本",
       10,
       {terminal::Click(19, 5), x},
       "日x本",
       0},
      // The field starts at column 16 of row 5, after its prompt.
      {"a click puts the cursor on the character there",
       "abc",
       10,
       {terminal::Click(17, 5), x},
       "axbc",
       0},
      {"a click beyond the text goes after it",
       "abc",
       10,
       {terminal::kbHome, terminal::Click(24, 5), x},
       "abcx",
       0},
      {"a click on the prompt goes to the start",
       "abc",
       10,
       {terminal::Click(11, 5), x},
       "xabc",
       0},
      {"a click beside the field moves nothing",
       "abc",
       10,
       {terminal::Click(17, 6), terminal::Click(26, 5), x},
       "abcx",
       0},
      {"other buttons and the wheel edit nothing and ring no bell",
       "abc",
       10,
       {terminal::Click(17, 5, terminal::MouseEvent::Button::Right), terminal::WheelUp(17, 5), x},
       "abcx",
       0},
  };
  for (const EditCase& c : cases) {
    SCOPED_TRACE(c.name);
    // A terminal for each case starts with an empty script and no bells counted. The inner scope
    // makes TheConsole() stand for it instead of the fixture's terminal until the end of the pass.
    terminal::HeadlessBackend t{80, 25};
    terminal::ConsoleScope s{t};
    LineEditor editor(Field(c.maxLength), c.start);
    for (terminal::Key k : c.keys) t.keys({k});
    t.keys({terminal::kbEnter});
    const EditResult result = editor.run(terminal::TheConsole());
    EXPECT_EQ(result.end, EditEnd::Enter);
    EXPECT_EQ(editor.text(), c.expected);
    EXPECT_EQ(t.bells(), c.bells);
    // Nothing may be left over: a key that ended the edit too early would leave the rest of the
    // script unread.
    EXPECT_TRUE(t.scriptDone());
  }
}

TEST_F(LineEditorTest, ShowsPromptAndFieldInTheirColoursAndTheCursorInTheField) {
  LineEditor editor(Field(8), "ab");
  // This runs inside run, before the Enter queued below. The cursor is at column 18 because two
  // characters stand before it in a field that starts at 16.
  term.then([&] {
    EXPECT_EQ(screen().rowText(5, 10, 23), "Name: ab      ");
    EXPECT_EQ(screen().at(10, 5).attr, 0x70);
    EXPECT_EQ(screen().at(16, 5).attr, 0x2E);  // editing colour
    EXPECT_EQ(screen().at(23, 5).attr, 0x2E);
    EXPECT_EQ(screen().at(24, 5).attr, 0x07);  // nothing drawn past the field
    EXPECT_EQ(screen().cursor(), (screen::Cursor{18, 5, true}));
  });
  // A position and a hidden cursor that the edit itself would not leave behind, so the last check
  // shows that run puts both back.
  screen().setCursor(1, 1);
  screen().showCursor(false);
  term.keys({terminal::kbEnter});
  editor.run(terminal::TheConsole());
  EXPECT_EQ(screen().at(16, 5).attr, 0x1F);  // the field's resting colour after the edit
  EXPECT_EQ(screen().cursor(), (screen::Cursor{1, 1, false}));
}

TEST_F(LineEditorTest, EscPutsBackTheStartingText) {
  LineEditor editor(Field(8), "old");
  // Typing appends at the end, so the text is "oldnew" when Esc comes. Esc must undo it in the
  // text and on the screen.
  term.type("new");
  term.keys({terminal::kbEsc});
  EXPECT_EQ(editor.run(terminal::TheConsole()).end, EditEnd::Esc);
  EXPECT_EQ(editor.text(), "old");
  EXPECT_EQ(fieldText(8), "old     ");
}

TEST_F(LineEditorTest, LongTextScrollsInsideTheField) {
  LineEditor editor(Field(10, 5), "");
  term.type("abcdefgh");
  // The cursor stands after the h and needs a cell of its own, so four letters and a blank are in
  // sight. The window starts at the fifth character and the cursor is at 16 + 4.
  term.then([&] {
    EXPECT_EQ(fieldText(5), "efgh ");
    EXPECT_EQ(screen().cursor().x, 20);
  });
  term.keys({terminal::kbHome});
  term.then([&] {
    EXPECT_EQ(fieldText(5), "abcde");
    EXPECT_EQ(screen().cursor().x, 16);
  });
  term.keys({terminal::kbEnd});
  // These two bring the text to its limit of ten characters.
  term.type("ij");
  term.then([&] {
    // Full: the cursor stays on the last character, in the last cell.
    EXPECT_EQ(fieldText(5), "fghij");
    EXPECT_EQ(screen().cursor().x, 20);
  });
  term.keys({terminal::kbEnter});
  editor.run(terminal::TheConsole());
  EXPECT_EQ(editor.text(), "abcdefghij");
  EXPECT_EQ(fieldText(5), "abcde");  // at rest, the field shows the text from its start
}

// Wide characters take two cells, combining marks none; the field scrolls
// by columns and a wide character never shows by half.
TEST_F(LineEditorTest, WideCharactersAndCombiningMarksTakeTheirColumns) {
  LineEditor editor(Field(20, 6), "");
  term.type("cafe\u0301 日本語");
  term.then([&] {
    // "本語" and the cursor's blank after them are in sight; the wide "日"
    // before them would not fit whole.
    EXPECT_EQ(fieldText(6), "本語  ");
    // Counted from 0, "日" covers columns 5 and 6 of the text, "本語" 7 to 10, and the cursor is at
    // 11. Six columns ending there would start at 6 and cut "日" in two, so the window starts at 7
    // and the cursor lands at 16 + 4.
    EXPECT_EQ(screen().cursor().x, 20);
  });
  term.keys({terminal::kbHome});
  term.then([&] {
    EXPECT_EQ(fieldText(6), "cafe\u0301  ");  // "日" would not fit whole
    // The accent is kept in the cell of its e, the fourth cell of the field, and takes no column
    // itself.
    EXPECT_EQ(screen().at(19, 5).marks[0], U'\u0301');
    EXPECT_EQ(screen().cursor().x, 16);
  });
  term.keys({terminal::kbEnter});
  editor.run(terminal::TheConsole());
  EXPECT_EQ(editor.text(), "cafe\u0301 日本語");
}

TEST_F(LineEditorTest, ClickInAScrolledFieldGoesToTheCharacterShownThere) {
  LineEditor editor(Field(10, 5), "abcdefgh");
  term.then([&] { EXPECT_EQ(fieldText(5), "efgh "); });
  // The window starts at the e, so column 17 shows the f, and x goes in before it. Counting from
  // the start of the text would put it before the b.
  term.keys({terminal::Click(17, 5)});
  term.type("x");
  term.keys({terminal::kbEnter});
  editor.run(terminal::TheConsole());
  EXPECT_EQ(editor.text(), "abcdexfgh");

  // At rest the field shows its start, and a click there counts from it.
  editor.placeCaret(17, false);
  // handleKey edits the text directly, with no run in progress. Column 17 now shows the b, so y
  // lands after the a; the text then has its full ten characters.
  editor.handleKey(terminal::Typed('y'));
  EXPECT_EQ(editor.text(), "aybcdexfgh");
}

TEST_F(LineEditorTest, FirstPrintableKeyReplacesTheTextUnlessTheCursorMovedFirst) {
  FieldSpec spec = Field(10);
  // Only the first key counts: n replaces "old" and e is then added to it. A cursor key or a click
  // before any typing gives up the replacing, and the text is edited as usual.
  spec.firstKeyReplaces = true;
  {
    LineEditor editor(spec, "old");
    term.type("ne");
    term.keys({terminal::kbEnter});
    editor.run(terminal::TheConsole());
    EXPECT_EQ(editor.text(), "ne");
  }
  {
    LineEditor editor(spec, "old");
    // Left puts the cursor before the d, so n gives "olnd".
    term.keys({terminal::kbLeft});
    term.type("n");
    term.keys({terminal::kbEnter});
    editor.run(terminal::TheConsole());
    EXPECT_EQ(editor.text(), "olnd");
  }
  {
    LineEditor editor(spec, "old");
    // Column 16 is the start of the field. The click counts as a move even though it is no key.
    term.keys({terminal::Click(16, 5)});
    term.type("n");
    term.keys({terminal::kbEnter});
    editor.run(terminal::TheConsole());
    EXPECT_EQ(editor.text(), "nold");
  }
}

TEST_F(LineEditorTest, PictureRefusesCharactersOutsideItsSetWithABell) {
  FieldSpec spec = Field(1);
  // The x is outside the set, so it leaves the field empty and rings the one bell counted below;
  // the y is taken silently.
  spec.picture = Picture::OneOf(U"YNyn");
  LineEditor editor(spec, "");
  term.type("x");
  term.then([&] { EXPECT_EQ(fieldText(1), " "); });
  term.type("y");
  term.then([&] { EXPECT_EQ(fieldText(1), "y"); });
  term.keys({terminal::kbEnter});
  editor.run(terminal::TheConsole());
  EXPECT_EQ(editor.text(), "y");
  EXPECT_EQ(term.bells(), 1);
}

TEST_F(LineEditorTest, CommandKeysEndTheEditAndKeepTheText) {
  LineEditor editor(Field(8), "");
  // Esc would otherwise put the starting text back. As a command key it ends the edit like F2
  // does, and result.key tells the caller which key it was.
  editor.setCommandKeys({terminal::kbF2, terminal::kbEsc});
  term.type("ab");
  term.keys({terminal::kbF2});
  EditResult result = editor.run(terminal::TheConsole());
  EXPECT_EQ(result.end, EditEnd::Command);
  EXPECT_EQ(result.key, terminal::kbF2);
  EXPECT_EQ(editor.text(), "ab");

  // Esc made a command keeps what was typed.
  term.type("c");
  term.keys({terminal::kbEsc});
  result = editor.run(terminal::TheConsole());
  EXPECT_EQ(result.end, EditEnd::Command);
  EXPECT_EQ(editor.text(), "abc");
}

TEST_F(LineEditorTest, F1CallsTheHelpHookWithTheFieldsHelpIndexAndEditingGoesOn) {
  FieldSpec spec = Field(8);
  spec.helpIndex = 8008;
  LineEditor editor(spec, "");
  std::vector<int> asked;
  editor.setHelpHook([&](int index) {
    asked.push_back(index);
    // The hook wipes the whole screen, prompt included, so the check after the b shows that the
    // editor brings back both prompt and field once the hook returns.
    screen().fill(screen().bounds(), U'?', 0x07);  // a help screen drawn over the field
  });
  term.type("a");
  term.keys({terminal::kbF1});
  term.type("b");
  term.then([&] { EXPECT_EQ(screen().rowText(5, 10, 23), "Name: ab      "); });
  term.keys({terminal::kbEnter});
  editor.run(terminal::TheConsole());
  EXPECT_EQ(asked, std::vector<int>{8008});
  EXPECT_EQ(editor.text(), "ab");
}

// A text has one reading: all UTF-8, or else every byte a PC character, as
// DOS wrote it; control bytes show as PC characters in both. Typing goes
// into the text in its reading, and an edit elsewhere keeps every byte.
TEST_F(LineEditorTest, ATextShowsAndTakesTypingInItsOneReading) {
  // In the first case é is stored as the single byte 0x82, since the text is read as PC bytes, and
  // the bytes after it stay. In the second, 0xC4 0xBF would be a valid UTF-8 pair, but 0xDA cannot
  // be followed by 0xC4, so the whole text is read as PC bytes and "╔" becomes 0xC9. The literals
  // are split before b because b is a hex digit and would join the escape.
  const struct {
    const char* name;
    std::string start;
    const char* typed;  // after Home Del
    const char* shown;  // before the edit
    std::string stored;
  } cases[] = {
      {"PC bytes",
       "a\x82\xe9"
       "b",
       "é", "aéΘb",
       "\x82\x82\xe9"
       "b"},
      {"box drawings that pair as UTF-8", "\xda\xc4\xbf", "╔", "┌─┐", "\xc9\xc4\xbf"},
      {"UTF-8", "aé文", "ß", "aé文", "ßé文"},
      {"control bytes in UTF-8", std::string("c\x01\x1b[\x7f", 5), "d", "c☺←[⌂",
       std::string("d\x01\x1b[\x7f", 5)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    LineEditor editor(Field(8), c.start);
    // The width is asked for in screen columns, because the expected string has more bytes than
    // columns. The callback runs before Home and Del, so it sees the starting text.
    term.then([&] { EXPECT_EQ(fieldText(screen::TextColumns(c.shown)), c.shown); });
    term.keys({terminal::kbHome, terminal::kbDel});
    term.type(c.typed);
    term.keys({terminal::kbEnter});
    editor.run(terminal::TheConsole());
    EXPECT_EQ(editor.text(), c.stored);
  }
}

// A character the PC reading has no byte for is refused with a message;
// one that would pass the byte limit rings the bell alone.
TEST_F(LineEditorTest, ACharacterThatCannotBeStoredOrDoesNotFitIsRefusedAsTyped) {
  FieldSpec spec = Field(8);
  spec.maxBytes = 4;
  // A lone 0x82 is not valid UTF-8, so this text is read as PC bytes and each é costs one byte of
  // the four.
  LineEditor pc(spec, "\x82");
  std::vector<std::string> messages;
  pc.setErrorHook([&](std::string_view m) { messages.emplace_back(m); });
  term.type("文éé");
  // "文" was refused and two é were added to the starting byte: three bytes used, one left.
  term.then([&] { EXPECT_EQ(pc.bytesLeft(), 1u); });
  term.type("éé");  // the fourth fits, the fifth does not
  term.keys({terminal::kbEnter});
  pc.run(terminal::TheConsole());
  EXPECT_EQ(pc.text(), "\x82\x82\x82\x82");
  EXPECT_EQ(messages, std::vector<std::string>{LineEditor::UnstorableMessage(U'文')});
  // One bell for "文" and one for the fifth é; only the first came with a message.
  EXPECT_EQ(term.bells(), 2);

  // The empty text takes UTF-8, where é is two bytes: two fill the limit and the third is refused.
  // The bell count goes on from the first editor, hence three.
  LineEditor utf8(spec, "");
  term.type("éé");
  term.type("é");
  term.keys({terminal::kbEnter});
  utf8.run(terminal::TheConsole());
  EXPECT_EQ(utf8.text(), "éé");
  EXPECT_EQ(term.bells(), 3);
}

// A field placed inside a box counts its row and column from the box's
// interior corner, wherever the box lies now.
TEST(FieldSpecTest, PlaceInsideFollowsTheBoxWhereverItLies) {
  // The least a layer needs in order to hold a field. The test moves it by changing interior
  // directly, so lift and land have nothing to do.
  struct Box : terminal::Layer {
    screen::Rect interior;
    screen::Rect area() const override { return interior; }
    void lift(screen::Screen&) override {}
    void land(screen::Screen&) override {}
  } box;
  box.interior = {27, 10, 53, 12};
  FieldSpec spec;
  spec.prompt = "Name: ";
  spec.width = 4;
  // Places count from 1 at the interior's corner, so column 2 of an interior starting at 27 is 27
  // + 2 - 1 = 28, and row 2 is 11.
  spec.placeInside(box, 2, 2);
  EXPECT_EQ(spec.screenX(), 28);
  EXPECT_EQ(spec.screenY(), 11);
  box.interior = {47, 19, 73, 21};
  EXPECT_EQ(spec.screenX(), 48);
  EXPECT_EQ(spec.screenY(), 20);
  // The prompt's six columns and the field's four cover 48 to 57, so 57 is the last one. Column 37
  // on row 11 was the last one before the box moved and must no longer count.
  EXPECT_TRUE(spec.covers(57, 20));
  EXPECT_FALSE(spec.covers(37, 11));
}

}  // namespace
}  // namespace toolkit
