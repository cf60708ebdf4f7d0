#pragma once

#include <functional>
#include <string_view>

#include "dialogs/boxes.h"
#include "dialogs/run_report.h"
#include "os/run_outcome.h"
#include "screen/geometry.h"

namespace dialogs {

// How a running tool is stopped, shown while it runs: on the frame of the
// box around a run window, and as the first line of a run on the whole
// screen.
inline constexpr std::string_view kStopHint = " Ctrl-\\: Stop the Tool ";

// Each of these runs a command line through the command interpreter and
// returns true when it ended with status 0. A tool's program (the subject's)
// is looked for first: when it is missing or cannot be run, that is
// reported and nothing runs. On any other end the user has
// already been told how it ended, naming `subject`, with the tool's own
// output still in sight: on a line above the pause prompt for the runs on
// the whole screen and for the windowed runs that pause, in a message box
// below the run window for the others.

// The command on the whole screen: the terminal is handed to it (cleared
// first) and the program's screen comes back afterwards. The AndWait form
// then writes a line end and " Press Any Key to Continue... " after the
// command's output and waits for a key before the screen comes back; the
// other form pauses so only when the run failed. On a terminal that cannot
// be handed over (the headless one), the run is drawn over the whole screen
// instead.
bool RunDosCommand(std::string_view command, const RunSubject& subject);
bool RunDosCommandAndWait(std::string_view command, const RunSubject& subject);

// The command with its output drawn in bright white on black in the run
// window (screen columns and rows, 1-based); the AndWait form pauses for a
// key afterwards, `ended` getting how the tool ended. Every run's output is kept as the terminal
// showed it (runner::KeptOutput), for F3 in the report of a failed run and in the pause, and, when
// asked for, given to `output`.
bool RunCommandInWindow(std::string_view command, const screen::Rect& window,
                        const RunSubject& subject, std::string* output = nullptr);
bool RunCommandInWindowAndWait(std::string_view command, const screen::Rect& window,
                               const RunSubject& subject, os::RunOutcome* ended = nullptr);

// A run of a batch (one tool run after another, one file each): as
// RunCommandInWindow, but the report of a failure says what Enter and Esc
// do (`goOnOrStop`: "Enter: Next File    Esc: Stop Archiving"), Enter
// going on with the next run and Esc stopping the batch, and F1 there
// calls `help`. With no `goOnOrStop` (the last run) the report waits for
// Enter alone. A failed run gives `failedOutput` its output and, after it,
// the line its report said. After a run that ended with 0, `check` may
// find that it did not do its work: what it returns, when not empty, is the
// run's report, as a failure's. `outcome` gets how the tool ended.
struct BatchKeys {
  std::string_view goOnOrStop;
  std::function<void()> help;
};
enum class BatchStep { Done, Failed, Stop };
BatchStep RunBatchStepInWindow(std::string_view command, const screen::Rect& window,
                               const RunSubject& subject, const BatchKeys& keys,
                               std::string* failedOutput = nullptr,
                               const std::function<std::string()>& check = nullptr,
                               os::RunOutcome* outcome = nullptr);

// The run of RunCommandInWindow without a report of its failure, for a
// caller that deals with one in its own way (a batch that takes the files
// of a failed run again in smaller runs): what the report would say, empty
// for a run that ended with 0. `output` gets what it printed.
std::string RunCommandInWindowUnreported(std::string_view command, const screen::Rect& window,
                                         const RunSubject& subject, std::string* output,
                                         os::RunOutcome* outcome = nullptr);

// The rows of a message box about a run in `window` (as given for
// 80 x 25): below it, where the tool's last lines stay in sight, and moving
// with its last row, when the box fits there; else a message box's own.
BoxRows ReportRows(const screen::Rect& window);

}  // namespace dialogs
