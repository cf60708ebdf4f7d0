#pragma once

#include <string>
#include <string_view>

namespace dialogs {

// Upper case for texts that are not file names (messages, answers): every
// letter that has a capital form gets it; bytes that are not valid UTF-8
// stay as they are.
std::string UpperCase(std::string_view text);

// Removes leading and trailing blanks and control characters.
std::string Trim(std::string_view text);

// The text with what a terminal would act on written out visibly: control
// characters (C0, DEL and C1) and bytes that are not UTF-8 as \xHH, and the
// backslash as \\, so the result is one line that only shows, and reads back
// unambiguously.
std::string EscapeControls(std::string_view text);

// Shortens a text to at most `limit` display columns, keeping its start and
// end around an ellipsis, so a long path still shows its name.
std::string ShortenForDisplay(std::string_view text, size_t limit);

}  // namespace dialogs
