#include "screen/screen.h"

#include <gtest/gtest.h>

#include <array>

#include "screen/text_columns.h"

namespace screen {
namespace {

TEST(Screen, WriteClipsAtTheRightEdgeAndReturnsTheNextColumn) {
  Screen s(10, 3);
  EXPECT_EQ(s.write(8, 2, "abcdef", 0x1E), 11);
  EXPECT_EQ(s.rowText(2), "       abc");
  EXPECT_EQ(s.at(8, 2).attr, 0x1E);
}

// A text has one reading: UTF-8 when all of it is, else every byte its PC
// character, so that a DOS text's box drawings line up even where two of
// their bytes would pair as UTF-8 (C4 BF, CD BB); control bytes show as PC
// characters in both readings.
TEST(Screen, ATextShowsInItsOneReading) {
  const struct {
    const char* text;
    const char* shown;
  } cases[] = {
      {"a\xff\xfe"
       "b",
       "a\u00A0■b"},
      {"\xda\xc4\xc4\xc4\xbf \xc9\xcd\xcd\xcd\xbb", "┌───┐ ╔═══╗"},
      {"\xb0\xb1\xb2\xdb caf\x82", "░▒▓█ café"},
      {"ĿͻÉ", "ĿͻÉ"},
      {"ctl\x01\x02\x1b[31m\x7f"
       "end",
       "ctl☺☻←[31m⌂end"},
  };
  for (const auto& c : cases) {
    Screen s(20, 1);
    EXPECT_EQ(s.write(1, 1, c.text, 0x07), 1 + TextColumns(c.shown)) << c.shown;
    EXPECT_EQ(s.rowText(1, 1, TextColumns(c.shown)), c.shown);
    EXPECT_EQ(ShownText(c.text), c.shown);
  }
}

TEST(Screen, WideCharacterTakesTwoCells) {
  Screen s(6, 1);
  EXPECT_EQ(s.write(1, 1, "日本x", 0x07), 6);
  EXPECT_EQ(s.at(1, 1).ch, U'日');
  EXPECT_EQ(s.at(2, 1).ch, kWideTail);
  EXPECT_EQ(s.at(5, 1).ch, U'x');
  EXPECT_EQ(s.rowText(1), "日本x ");
}

TEST(Screen, CombiningMarksJoinTheCharacterBeforeThem) {
  Screen s(6, 1);
  // e + acute, a + diaeresis + dot below + a third mark (dropped), a wide
  // character with a mark, and a mark with nothing before it (dropped).
  EXPECT_EQ(s.write(1, 1, "\u0302e\u0301a\u0308\u0323\u0300日\u0301", 0x07), 5);
  EXPECT_EQ(s.at(1, 1).ch, U'e');
  EXPECT_EQ(s.at(1, 1).marks, (std::array<char32_t, 2>{0x301, 0}));
  EXPECT_EQ(s.at(2, 1).marks, (std::array<char32_t, 2>{0x308, 0x323}));
  EXPECT_EQ(s.at(3, 1).marks, (std::array<char32_t, 2>{0x301, 0}));
  EXPECT_EQ(s.rowText(1, 1, 4), "e\u0301a\u0308\u0323日\u0301");
  // A mark after the clipped edge still joins the last character shown.
  Screen t(2, 1);
  t.write(1, 1, "ab\u0301c", 0x07);
  EXPECT_EQ(t.rowText(1), "ab\u0301");
}

TEST(TextColumns, TextsAreShortenedAndShiftedByColumnsNeverInsideACharacter) {
  struct Case {
    const char* text;
    size_t columns;
    const char* end;     // FitColumns, CutAt::End
    const char* start;   // FitColumns, CutAt::Start
    const char* middle;  // FitColumns, CutAt::Middle
  };
  const Case fits[] = {
      {"abcdef", 6, "abcdef", "abcdef", "abcdef"},
      {"abcdef", 4, "abc…", "…def", "ab…f"},
      {"abcdef", 0, "", "", ""},
      // A wide character that would not fit goes whole.
      {"漢字かな", 6, "漢字…", "…かな", "漢…な"},
      {"漢字かな", 5, "漢字…", "…かな", "漢…な"},
      {"x漢字", 4, "x漢…", "…字", "x…字"},
      {"漢字のファイル.txt", 10, "漢字のフ…", "…イル.txt", "漢字….txt"},
      // A mark stays with its letter.
      {"e\u0301tude", 4, "e\u0301tu…", "…ude", "e\u0301t…e"},
      {"ab\u0301cd", 3, "ab\u0301…", "…cd", "a…d"},
      // A control byte shows as its PC character.
      {"a\tb\x01", 4, "a○b☺", "a○b☺", "a○b☺"},
  };
  for (const Case& c : fits) {
    EXPECT_EQ(FitColumns(c.text, c.columns, CutAt::End), c.end) << c.text << " in " << c.columns;
    EXPECT_EQ(FitColumns(c.text, c.columns, CutAt::Start), c.start)
        << c.text << " in " << c.columns;
    EXPECT_EQ(FitColumns(c.text, c.columns, CutAt::Middle), c.middle)
        << c.text << " in " << c.columns;
  }
  struct Drop {
    const char* text;
    int columns;
    const char* rest;
  };
  const Drop drops[] = {
      {"abcdef", 0, "abcdef"},   {"abcdef", 2, "cdef"},    {"abc", 5, ""},
      {"漢字かな", 2, "字かな"}, {"漢字かな", 3, " かな"}, {"e\u0301xy", 1, "xy"},
  };
  for (const Drop& d : drops)
    EXPECT_EQ(DropColumns(d.text, d.columns), d.rest) << d.text << " less " << d.columns;
  EXPECT_EQ(TextColumns("a漢\u0301\x01"), 4);
  EXPECT_EQ(ColumnsBeforeLast("ab漢"), 2);
  EXPECT_EQ(ColumnsBeforeLast("a漢e\u0301"), 3);
}

TEST(Screen, SaveAndRestoreGiveBackEveryCell) {
  Screen s(8, 4);
  s.fill(s.bounds(), U'.', 0x07);
  s.write(2, 2, "abc", 0x1E);
  const Rect r{2, 2, 5, 3};
  const auto saved = s.save(r);
  const Screen before = s;
  s.fill(r, U'#', 0x70);
  s.restore(saved);
  EXPECT_EQ(s.cells(), before.cells());
}

// A screen drawn at one size and shown at another: the rows from the top
// keep their places, the bottom line stays the last row, new cells show
// the backdrop and the help lines go on across the width.
TEST(Screen, ResizeKeepsRowsFromTheTopAndTheBottomLineLast) {
  Screen s(4, 4);
  s.setBackdrop({U'.', 0x17});
  s.write(1, 1, "bar!", 0x70);
  s.write(1, 2, "body", 0x07);
  s.write(1, 3, "more", 0x07);
  s.write(1, 4, "help", 0x30);
  s.setCursor(2, 4);

  s.resize(6, 5);
  EXPECT_EQ(s.rowText(1), "bar!  ");
  EXPECT_EQ(s.at(6, 1).attr, 0x70);
  EXPECT_EQ(s.rowText(2), "body..");
  EXPECT_EQ(s.rowText(4), "......");
  EXPECT_EQ(s.rowText(5), "help  ");
  EXPECT_EQ(s.at(6, 5).attr, 0x30);
  EXPECT_EQ(s.cursor().y, 5);

  s.resize(4, 3);
  EXPECT_EQ(s.rowText(1), "bar!");
  EXPECT_EQ(s.rowText(2), "body");
  EXPECT_EQ(s.rowText(3), "help");
}

TEST(Screen, CellsSavedBeforeAResizeGoBackToTheirPlaces) {
  Screen s(4, 4);
  s.write(1, 2, "box", 0x07);
  s.write(1, 4, "help", 0x30);
  const SavedCells saved = s.save(s.bounds());
  s.resize(5, 6);
  s.fill(s.bounds(), U'#', 0x70);
  s.restore(saved);
  EXPECT_EQ(s.rowText(2), "box #");
  EXPECT_EQ(s.rowText(5), "#####");
  EXPECT_EQ(s.rowText(6), "help#");
}

TEST(Screen, ScrollUpBlanksTheBottomRowInTheGivenAttribute) {
  Screen s(4, 3);
  s.write(1, 1, "aaaa", 7);
  s.write(1, 2, "bbbb", 7);
  s.write(1, 3, "cccc", 7);
  s.scrollUp({2, 1, 3, 3}, 0x0F);
  EXPECT_EQ(s.rowText(1), "abba");
  EXPECT_EQ(s.rowText(2), "bccb");
  EXPECT_EQ(s.rowText(3), "c  c");
  EXPECT_EQ(s.at(2, 3).attr, 0x0F);
}

TEST(TextColumns, FoldAtBlanksKeepsTheLinesIndentationAndItsInnerBlanks) {
  using Lines = std::vector<std::string>;
  const struct {
    const char* text;
    size_t columns;
    Lines lines;
  } cases[] = {
      {"usage: zip [-opts]  file", 30, {"usage: zip [-opts]  file"}},
      {"  -a  one two three", 12, {"  -a  one", "  two three"}},
      {"      -deep  indent here", 11, {"      -deep", "indent here"}},  // too deep to repeat
      {"abcdefghijklmnop qr", 6, {"abcdef", "ghijkl", "mnop", "qr"}},    // a word folded
      {"", 5, {""}},
  };
  for (const auto& c : cases) EXPECT_EQ(FoldAtBlanks(c.text, c.columns), c.lines) << c.text;
}

}  // namespace
}  // namespace screen
