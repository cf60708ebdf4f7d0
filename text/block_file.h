#pragma once

#include <string>
#include <string_view>

namespace text {

// Makes the file at path hold exactly `block`, creating it if needed. The
// block goes into a new file beside it that then takes its name, so a
// failed write leaves the old file whole; a read-only file, a directory or
// anything else that is not a regular file is refused. Returns the
// browser's message for a failure ("Unable to open file", "Error writing to
// file") and the system's reason after it ("..., Permission denied"), or an
// empty text when the block was written.
std::string WriteBlockToFile(const std::string& path, std::string_view block);

}  // namespace text
