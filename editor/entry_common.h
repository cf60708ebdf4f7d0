#pragma once

#include <string>
#include <string_view>

#include "terminal/key_map.h"

namespace editor {

// The commands the program adds to its entry screens' keys.
inline constexpr terminal::Command kSaveCommand = terminal::UserCommand(1);         // F2
inline constexpr terminal::Command kMakeDefaultCommand = terminal::UserCommand(2);  // F9

// The one key map both entry screens share: the entry-screen keys, F2 and
// F9, and the help procedure on F1.
const terminal::KeyMap& EntryKeys();

// A directory typed into a field gets the "/" a name is joined to, unless
// it is empty or already ends in "/" or ":" (a bare drive stays as typed).
std::string WithFinalSlash(std::string_view path);

// Tells the user a path did not fit its field of the defaults file or of a
// configuration, naming it; the value was left as it was.
void ReportPathTooLong(std::string_view path);

}  // namespace editor
