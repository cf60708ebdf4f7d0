/*
 * Measures, shortens, folds and wraps texts by display columns instead of bytes. The public
 * functions first turn a text into what the screen shows with ShownText; ShownChars then splits
 * that into byte ranges with their widths, and cuts are made at the edges of those ranges. The
 * helpers that take shown text rely on this having been done. Pieces are views into a local string
 * while they are worked on, so they are copied into strings of their own before a function
 * returns.
 */
#include "screen/text_columns.h"

#include <algorithm>
#include <vector>

#include "os/glyphs.h"

namespace screen {

namespace {

bool IsControlByte(unsigned char byte) {
  return byte < 0x20 || byte == 0x7F;
}

}  // namespace

std::string ShownText(std::string_view s) {
  const bool pc = os::ReadingOf(s) == os::TextReading::Pc;
  if (!pc && std::none_of(s.begin(), s.end(),
                          [](char c) { return IsControlByte(static_cast<unsigned char>(c)); }))
    return std::string(s);
  std::string out;
  out.reserve(s.size() + s.size() / 2);
  for (const char c : s) {
    const auto byte = static_cast<unsigned char>(c);
    // Going byte by byte is sound in UTF-8 too: the bytes of a longer character are all 80h or
    // above, so none is taken for a control byte, and they are copied unchanged.
    if (pc || IsControlByte(byte)) {
      os::AppendUtf8(out, os::FromPcCharacter(byte));
    } else {
      out += c;
    }
  }
  return out;
}

namespace {

// A character of a text as it is shown: where its bytes start and end, and
// its columns.
struct ShownChar {
  // `end` is one past the last byte; `columns` is 0 for a combining mark and 2 for a wide
  // character.
  size_t begin, end;
  int columns;
};

std::vector<ShownChar> ShownChars(std::string_view s) {
  std::vector<ShownChar> chars;
  for (size_t pos = 0; pos < s.size();) {
    // DecodeUtf8 moves pos past the character, so its start is kept first.
    const size_t begin = pos;
    const char32_t ch = os::DecodeUtf8(s, pos);
    chars.push_back({begin, pos, os::IsControl(ch) ? 1 : os::CharWidth(ch)});
  }
  return chars;
}

constexpr std::string_view kEllipsis = "…";

// The columns of a text ShownText has made already: showing it again would
// change nothing.
int ShownColumns(std::string_view shown) {
  int columns = 0;
  for (const ShownChar& c : ShownChars(shown)) columns += c.columns;
  return columns;
}

// FoldColumns of a text ShownText has made already.
std::vector<std::string> FoldShown(std::string_view s, size_t columns) {
  std::vector<std::string> pieces;
  size_t begin = 0, used = 0;
  for (const ShownChar& c : ShownChars(s)) {
    // The test of `used` gives a piece at least one character even when that is wider than
    // `columns`. Three wide characters at 5 columns: 4 + 2 is more than 5, so the third starts a
    // new piece. A mark adds no columns, so a piece that is just full still takes it.
    if (used > 0 && used + size_t(c.columns) > columns) {
      pieces.emplace_back(s.substr(begin, c.begin - begin));
      begin = c.begin;
      used = 0;
    }
    used += size_t(c.columns);
  }
  // Added even when empty, so there is at least one piece; WrapWords takes back() and FoldAtBlanks
  // front() without a test.
  pieces.emplace_back(s.substr(begin));
  return pieces;
}

}  // namespace

int TextColumns(std::string_view s) {
  return ShownColumns(ShownText(s));
}

int ColumnsBeforeLast(std::string_view s) {
  int columns = 0, last = 0;
  // The shown text is a temporary, but a ShownChar holds offsets and widths, not pointers into it.
  for (const ShownChar& c : ShownChars(ShownText(s))) {
    columns += c.columns;
    // Marks at the end do not count as the last character: "ab" and a wide character with a mark
    // make 4 columns, less 2, so 2.
    if (c.columns > 0) last = c.columns;
  }
  return columns - last;
}

namespace {

// Where the first `room` columns of the characters end.
size_t EndOfHead(const std::vector<ShownChar>& chars, size_t room) {
  size_t used = 0, end = 0;
  for (const ShownChar& c : chars) {
    // Stops at the first character that does not fit, even if a narrower one follows; marks after
    // the last one that fits are still taken.
    if (used + size_t(c.columns) > room) break;
    used += size_t(c.columns);
    end = c.end;
  }
  return end;
}

// Where the last `room` columns of the characters begin; a mark that joins
// the character before it does not start them.
size_t StartOfTail(std::string_view s, const std::vector<ShownChar>& chars, size_t room) {
  // When no character fits, the tail starts at the end of the text and is empty.
  size_t used = 0, begin = s.size();
  for (auto c = chars.rbegin(); c != chars.rend(); ++c) {
    if (used + size_t(c->columns) > room) break;
    used += size_t(c->columns);
    begin = c->begin;
  }
  // The walk back may have taken marks whose letter did not fit. Going forward, `begin` steps over
  // several of them in a row, as the end of one is the start of the next.
  for (const ShownChar& c : chars)
    if (c.begin == begin && c.columns == 0) begin = c.end;
  return begin;
}

}  // namespace

std::string FitColumns(std::string_view text, size_t columns, CutAt cut) {
  const std::string shown = ShownText(text);
  const std::string_view s = shown;
  if (size_t(ShownColumns(s)) <= columns) return shown;
  if (columns == 0) return "";
  const std::vector<ShownChar> chars = ShownChars(s);
  const size_t room = columns - 1;  // the ellipsis takes one
  const std::string ellipsis(kEllipsis);
  switch (cut) {
    case CutAt::End:
      return std::string(s.substr(0, EndOfHead(chars, room))) + ellipsis;
    case CutAt::Start:
      return ellipsis + std::string(s.substr(StartOfTail(s, chars, room)));
    case CutAt::Middle: {
      // The head gets the odd column: 10 columns leave a room of 9, so 5 for the head and 4 for
      // the tail. If a wide character stops the head at 4, the tail gets 5.
      const size_t head = room - room / 2;
      const size_t headEnd = EndOfHead(chars, head);
      // The tail gets what the head left over, a wide character at the
      // head's edge included.
      const size_t tailRoom = room - size_t(ShownColumns(s.substr(0, headEnd)));
      // The tail never starts before the head ends, so that no character is shown twice.
      return std::string(s.substr(0, headEnd)) + ellipsis +
             std::string(s.substr(std::max(headEnd, StartOfTail(s, chars, tailRoom))));
    }
  }
  return shown;
}

std::vector<std::string> FoldColumns(std::string_view text, size_t columns) {
  return FoldShown(ShownText(text), columns);
}

std::vector<std::string> WrapWords(std::string_view text, size_t columns) {
  const std::string shown = ShownText(text);
  const std::string_view s = shown;
  std::vector<std::string> lines;
  std::string line;
  for (size_t begin = 0; begin <= s.size();) {
    size_t end = s.find(' ', begin);
    if (end == std::string_view::npos) end = s.size();
    const std::string_view word = s.substr(begin, end - begin);
    begin = end + 1;
    // Blanks in a row, or at either end, give empty words; skipping them leaves a single blank
    // between words.
    if (word.empty()) continue;
    // At 10 columns "hello" and "there" need 5 + 1 + 5 = 11, so the second starts a new line.
    const size_t needed =
        size_t(ShownColumns(line)) + (line.empty() ? 0 : 1) + size_t(ShownColumns(word));
    if (!line.empty() && needed <= columns) {
      line += ' ';
      line += word;
      continue;
    }
    if (!line.empty()) lines.push_back(std::move(line));
    // The last piece of a folded word stays open for the next word: "abcdefghij k" at 4 columns
    // gives "abcd", "efgh" and "ij k".
    std::vector<std::string> pieces = FoldShown(word, columns);
    line = std::move(pieces.back());
    pieces.pop_back();
    for (std::string& piece : pieces) lines.push_back(std::move(piece));
  }
  // An empty or all-blank text still gives one line, an empty one.
  if (!line.empty() || lines.empty()) lines.push_back(std::move(line));
  return lines;
}

std::vector<std::string> FoldAtBlanks(std::string_view text, size_t columns) {
  const std::string shown = ShownText(text);
  std::string_view rest = shown;
  const size_t lead = std::min(rest.find_first_not_of(' '), rest.size());
  // A deep indentation is not repeated: it would leave too little room.
  const std::string indent(lead * 2 <= columns ? lead : 0, ' ');
  std::vector<std::string> lines;
  // The first piece has no prefix, because its own indentation is still in `rest`.
  for (std::string prefix;;) {
    // Cannot go below zero: the prefix is at most half of `columns`, and its bytes are blanks of
    // one column each.
    const size_t room = columns - prefix.size();
    if (size_t(ShownColumns(rest)) <= room) {
      lines.push_back(prefix + std::string(rest));
      return lines;
    }
    // The last blank, after some word of the piece, where the piece fits.
    size_t cut = 0, used = 0;
    bool word = false;
    for (const ShownChar& c : ShownChars(rest)) {
      if (used + size_t(c.columns) > room) break;
      used += size_t(c.columns);
      // Blanks before the first word are no place to break, or the piece would be indentation
      // alone. "  ab cd" at 6 columns is cut at offset 4 into "  ab" and "  cd".
      if (rest[c.begin] == ' ' && word) cut = c.begin;
      word = word || rest[c.begin] != ' ';
    }
    // With no blank to break at, the text is folded; the fold takes at least one character, so the
    // loop moves on.
    if (cut == 0) cut = FoldShown(rest, room).front().size();
    std::string_view piece = rest.substr(0, cut);
    piece = piece.substr(0, piece.find_last_not_of(' ') + 1);
    lines.push_back(prefix + std::string(piece));
    rest.remove_prefix(cut);
    rest.remove_prefix(std::min(rest.find_first_not_of(' '), rest.size()));
    // Only blanks were left after the cut, and they make no line of their own.
    if (rest.empty()) return lines;
    prefix = indent;
  }
}

std::string DropColumns(std::string_view text, int columns) {
  const std::string shown = ShownText(text);
  const std::string_view s = shown;
  int dropped = 0;
  for (const ShownChar& c : ShownChars(s)) {
    // Marks at the edge belong to a dropped letter and go with it. Dropping 1 column from a wide
    // character followed by "a" makes `dropped` 2, so the result is a blank and "a".
    if (dropped >= columns && c.columns > 0) {
      const std::string rest(s.substr(c.begin));
      return dropped > columns ? " " + rest : rest;
    }
    dropped += c.columns;
  }
  return "";
}

}  // namespace screen
