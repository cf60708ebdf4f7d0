#pragma once

#include <string>

namespace shell {

// The archive-name prompt: "Filename to Create: " with an eight-character
// field holding `name` for editing, in a box titled "Filename". Only Enter
// leaves (Esc puts the value back and asks again); an empty name is taken.
// The name keeps the spelling typed. A name longer than the field (a chosen
// archive's path) is not shown: the field starts empty, and Enter on an
// empty field keeps the name as it was.
void AskArchiveName(std::string& name);

}  // namespace shell
