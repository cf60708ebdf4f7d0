#pragma once

#include <string>
#include <string_view>

namespace os {

// The fatal I/O conditions of the record files end the program with a
// run-time error report: the terminal is restored first (through the
// cleanup the terminal backend registers), then "Runtime error N" goes to
// standard error, followed by what failed and why when given
// ("Runtime error 100: /srv/jevo/JVCFG.dta: ..."), and the program exits
// with code N.
[[noreturn]] void RunTimeError(int code, std::string_view what = {});
// What failed with an I/O error, in the report's words: the file, and the
// system's text for the error.
std::string IoFailureText(std::string_view path, int errnoValue);

using Cleanup = void (*)();
// Registers the routine that puts the terminal back; nullptr removes it.
void SetRunTimeErrorCleanup(Cleanup cleanup);
// Runs the registered cleanup now, if any (also used on other fatal exits).
void RunCleanup();

// DOS-style I/O error numbers for a failed call, from errno.
inline constexpr int kDiskReadError = 100;
inline constexpr int kDiskWriteError = 101;
int IoErrorNumber(int errnoValue, bool writing);

}  // namespace os
