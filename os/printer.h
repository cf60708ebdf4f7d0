#pragma once

#include <string>
#include <string_view>

namespace os {

// Prints a text on the host's print spooler: it is piped to `lpr`, or to
// `lp` when there is no lpr, found on this program's own PATH; the
// spooler's output is discarded so that it cannot disturb the screen.
// Returns an empty text when the spooler took the text, else what went
// wrong: "No printer command (lpr or lp) found" or "Error printing block".
std::string PrintText(std::string_view text);

}  // namespace os
