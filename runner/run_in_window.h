#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "os/environment.h"
#include "os/run_outcome.h"
#include "runner/kept_output.h"
#include "runner/pty_session.h"
#include "runner/run_pane.h"
#include "screen/geometry.h"
#include "terminal/keys.h"

namespace runner {

inline constexpr std::string_view kPausePrompt = " Press Any Key to Continue... ";

// A command line to run with its output drawn into the run window, a
// rectangle of the screen (1-based, inclusive), in the attribute attr.
struct RunRequest {
  std::string_view command;
  screen::Rect window;
  uint8_t attr = 0x0F;
  // When set, keeps everything the child printed, to be read as the
  // terminal showed it (a KeptOutput of the window's height).
  KeptOutput* output = nullptr;
  // When set, the run draws into its window (in place of `window`), which
  // is laid out anew when the screen changes its size; the child's pty then
  // takes the window's new size, and so does `output`.
  RunPane* pane = nullptr;
};

// Runs the command with `environment` on a pty the size of the run window
// and draws its output into that window by DrawOutputChar, starting from the
// screen's cursor moved into the window. Keys typed meanwhile go to the
// child, but for terminal::kStopKey, which stops the run. Returns how the run ended,
// once the child has been reaped and its output drawn: what the pty still
// holds is read until its end, or for a short time when a process the child
// left behind keeps it open. A window that is not one (empty, or left or top
// off the screen's first column or row) runs nothing and gives NotStarted
// with EINVAL. The window's contents and the cursor after the output stay;
// the last output is shown at the latest when the caller's box closes.
os::RunOutcome RunInWindow(const RunRequest& request, const os::Environment& environment);

// What the pause after a run says of the way it ended; empty for nothing.
using OutcomeLine = std::function<std::string(const os::RunOutcome&)>;

// The same, then PauseAfterRun with the line `describe` gives for the
// outcome (no line without `describe`) and `showOutput`. A run that was not
// started does not pause.
os::RunOutcome RunInWindowAndWait(const RunRequest& request, const os::Environment& environment,
                                  const OutcomeLine& describe = nullptr,
                                  const std::function<void()>& showOutput = nullptr);

// The key that shows a run's output at the pause, and its name there.
inline constexpr terminal::Key kShowOutputKey = terminal::kbF3;
inline constexpr std::string_view kShowOutputName = "F3: Show Output";

// In the console's text window at its cursor: a line end, the outcome line
// and a line end when there is one (with the bell), then the pause prompt;
// then one key, read and discarded. With `showOutput` the prompt is
// followed by the name of kShowOutputKey, which calls it and waits on.
void PauseAfterRun(std::string_view outcomeLine = {},
                   const std::function<void()>& showOutput = nullptr);

}  // namespace runner
