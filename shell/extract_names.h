#pragma once

#include <cstddef>

namespace shell {

// The most names ExtractNames holds.
inline constexpr size_t kMaxExtractNames = 150;

// Asks for the names to take out of the archive ("Files to DeArchive"):
// ExtractNames starts empty; each name typed and ended with Enter is added
// as its bare name (the text after its last "/"), an empty one adds
// nothing, and Esc ends the asking. A name past kMaxExtractNames is refused
// with a message.
void AskExtractNames();

}  // namespace shell
