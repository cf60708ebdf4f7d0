#pragma once

#include <cstdint>
#include <functional>
#include <string_view>

namespace dialogs {

// Copies the file `source` to `dest`. An existing dest is replaced only when
// the user answers Y to "File Exists, Overwrite?"; any other answer returns
// false with nothing shown. The copy is made in a new file beside dest and
// put in place when complete, with the source's modification time, so a
// failed copy leaves no partial file and an existing dest as it was. A
// failure (a source that cannot be read, a dest that cannot be written or
// is read-only, source and dest being one file) shows "Error Copying
// file..." and returns false.
bool CopyOneFile(std::string_view source, std::string_view dest);

// The same, telling `progress` how far the copy is before its first block
// and after each: the bytes copied and the source's size. When it returns
// false the copy stops, with nothing left of the new file, dest as it was
// and no message.
using CopyProgress = std::function<bool(uint64_t copied, uint64_t size)>;
enum class CopyEnd { Copied, NotCopied, Stopped };
CopyEnd CopyOneFile(std::string_view source, std::string_view dest, const CopyProgress& progress);

// Deletes a file; when that fails, shows "Error Can't Open File...".
void DeleteOneFile(std::string_view name);

}  // namespace dialogs
