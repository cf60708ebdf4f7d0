#pragma once

namespace shell {

// After the line that no defaults file was found: when the current directory
// holds no JVCFG.dta at all (rather than one that cannot be opened), one
// line on standard error naming the directory and how a working directory
// is made.
void HintAtMissingDefaults();

}  // namespace shell
