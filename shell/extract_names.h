#pragma once

namespace shell {

// Asks for the names to take out of the archive ("Files to DeArchive"):
// ExtractNames starts empty; each name typed and ended with Enter is added
// as its bare name (the text after its last "/"), an empty one adds
// nothing, and Esc ends the asking. The list takes as many names as are
// typed.
void AskExtractNames();

}  // namespace shell
