#pragma once

#include <string>

namespace samples {

// Writes into the working directory `work` (absolute, ending in "/", and the
// current directory, where the defaults file always lives) every sample
// configuration whose file is missing, and "JVCFG.dta" when it is missing;
// files already there are left alone, so the user's changes survive. Also
// makes the folders the samples' tools write into. Says on standard output
// what it made and on standard error what it could not; false when
// something could not be made.
bool MakeMissingFiles(const std::string& work);

}  // namespace samples
