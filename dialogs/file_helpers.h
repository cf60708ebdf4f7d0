#pragma once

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

// Deletes a file; when that fails, shows "Error Can't Open File...".
void DeleteOneFile(std::string_view name);

}  // namespace dialogs
