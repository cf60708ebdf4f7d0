#pragma once

namespace shell {

// Asks for the names to take out of the archive ("Files to DeArchive"):
// ExtractNames starts empty; each name typed and ended with Enter is added
// whole, as the archive's listing shows it (folders kept, any length), to
// reach the tool as one argument. An empty field adds nothing; a name of
// blanks alone is refused with a message, since it names no member and a
// tool would take it for the whole archive. Esc ends the asking. The list
// takes as many names as are typed.
void AskExtractNames();

}  // namespace shell
