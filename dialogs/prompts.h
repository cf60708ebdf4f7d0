#pragma once

#include <string>
#include <string_view>

#include "screen/colour_set.h"
#include "toolkit/line_editor.h"

namespace dialogs {

// The colours a line editor takes from a colour set: the prompt, the field
// and the field being edited.
toolkit::FieldColours FieldColoursOf(const screen::ColourSet& colours);

// Asks for a file extension of up to three characters, starting from
// defaultExtension, in a box below the top of the screen. Only Enter ends
// it: Esc puts the value back and asks again. Returns "." and the
// extension, ".*" for an empty answer.
std::string AskExtension(std::string_view defaultExtension);

// Whether an answer to AskString comes back in capitals or as typed. Texts
// that name files or directories keep their spelling on this host.
enum class AnswerCase { Upper, AsTyped };

// Asks for a line of text after the prompt in a centred grey box, with a
// field `width` cells wide that takes up to 80 characters. Enter gives the
// text exactly as typed, blanks included; Esc an empty one.
std::string AskLine(std::string_view prompt, int width);

// AskLine, with the answer freed of leading and trailing blanks and control
// characters, and in capitals unless asked otherwise.
std::string AskString(std::string_view prompt, int width,
                      AnswerCase answerCase = AnswerCase::Upper);

// Asks a yes-or-no question in a centred grey box: only Y, N, y and n can be
// typed. Enter gives the answer in capitals ('Y' or 'N'), Esc gives 'N';
// Enter with no answer typed yet is refused.
char AskYesNo(std::string_view question);

// Asks for a drive letter the same way: only the capitals A to Z can be
// typed. Enter gives the letter, Esc the current drive's letter; Enter with
// no letter typed yet is refused.
char AskDrive(std::string_view prompt);

}  // namespace dialogs
