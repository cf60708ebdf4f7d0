#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "os/utf8.h"

namespace screen {

// A record's text for display: each byte that starts no valid sequence
// becomes its PC character (code page 437), as the text browser shows it,
// since such texts were written on DOS.
std::string PcGlyphsForStrayBytes(std::string_view s);
// Display columns of a text as Screen::write shows it (a control takes the
// one column of its replacement character).
int TextColumns(std::string_view s);

// Which part of a text gives way when it is shortened.
enum class CutAt { End, Start, Middle };
// The text in at most `columns` display columns: as it is when it fits,
// else shortened with an ellipsis standing for what was cut (CutAt::Start
// keeps the end of a path readable, CutAt::Middle its start and its name).
// Characters are never cut in two.
std::string FitColumns(std::string_view s, size_t columns, CutAt cut);
// The text in pieces of at most `columns` display columns each (at least
// one character a piece), cut between characters, a mark kept with its
// letter. A text that fits is one piece; an empty one, one empty piece.
std::vector<std::string> FoldColumns(std::string_view s, size_t columns);
// The text in lines of at most `columns` display columns each, broken at
// blanks (which the breaks take); a word longer than a line is folded.
std::vector<std::string> WrapWords(std::string_view s, size_t columns);
// The columns of a text before its last character that takes any: as many
// as DropColumns may take and still leave that character.
int ColumnsBeforeLast(std::string_view s);
// The text without its first `columns` display columns; a wide character
// that stands across that edge goes as a whole, a blank in place of its
// second half.
std::string DropColumns(std::string_view s, int columns);

}  // namespace screen
