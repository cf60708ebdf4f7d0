#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "os/utf8.h"

namespace screen {

// A text as the screen shows it, in UTF-8: in its reading (os::ReadingOf),
// so a text that is not all UTF-8 shows every byte as its PC character, as
// DOS wrote it; in either reading a control byte (00h to 1Fh, 7Fh), which
// no terminal may be sent, shows as its PC character (☺ for 01h, ◙ for a
// line feed). Every function below, and Screen::write, takes a text so.
std::string ShownText(std::string_view s);
// Display columns of a text as Screen::write shows it (a C1 control takes
// the one column of its replacement character).
int TextColumns(std::string_view s);

// Which part of a text gives way when it is shortened.
enum class CutAt { End, Start, Middle };
// The shown text in at most `columns` display columns: whole when it fits,
// else shortened with an ellipsis standing for what was cut (CutAt::Start
// keeps the end of a path readable, CutAt::Middle its start and its name).
// Characters are never cut in two.
std::string FitColumns(std::string_view s, size_t columns, CutAt cut);
// The shown text in pieces of at most `columns` display columns each (at least
// one character a piece), cut between characters, a mark kept with its
// letter. A text that fits is one piece; an empty one, one empty piece.
std::vector<std::string> FoldColumns(std::string_view s, size_t columns);
// The shown text in lines of at most `columns` display columns each, broken at
// blanks (which the breaks take); a word longer than a line is folded.
std::vector<std::string> WrapWords(std::string_view s, size_t columns);
// A line of a text laid out in columns (a usage text) in lines of at most
// `columns`: broken at the last blank that lets a piece fit, the blanks
// inside a piece kept as they are, and each piece after the first indented
// as the line is, where that leaves room; a word longer than a piece is
// folded.
std::vector<std::string> FoldAtBlanks(std::string_view s, size_t columns);
// The columns of a text before its last character that takes any: as many
// as DropColumns may take and still leave that character.
int ColumnsBeforeLast(std::string_view s);
// The shown text without its first `columns` display columns; a wide character
// that stands across that edge goes as a whole, a blank in place of its
// second half.
std::string DropColumns(std::string_view s, int columns);

}  // namespace screen
