#include "dialogs/command_helpers.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <optional>
#include <string>
#include <vector>

#include "dialogs/boxes.h"
#include "dialogs/child_environment.h"
#include "dialogs/run_output.h"
#include "os/bare_terminal.h"
#include "os/command.h"
#include "os/files.h"
#include "os/terminal_device.h"
#include "runner/kept_output.h"
#include "runner/run_in_window.h"
#include "runner/run_on_terminal.h"
#include "terminal/console.h"
#include "terminal/key_decoder.h"

namespace dialogs {
namespace {

using End = os::RunOutcome::End;

// The attribute of a child's output in a run window.
constexpr uint8_t kRunAttr = 0x0F;
// The terminal's own look for a command that has the whole screen.
constexpr uint8_t kTerminalAttr = 0x07;
constexpr std::string_view kErrorTitle = " ERROR ";

enum class Pause { No, Yes };

// A tool's program is looked for as the interpreter would look for it,
// before anything runs, so that what the program itself ends with (a
// wrapper's 127 when its tool is missing) is told as its own status. A
// typed command line names no one program and is not looked at.
// A script whose "#!" line names a missing interpreter counts as missing,
// as the system's own start of it would fail.
std::optional<os::RunOutcome> MissingProgram(const RunSubject& subject) {
  if (subject.program.empty()) return std::nullopt;
  const std::string found = os::FindProgram(ChildSearchPath(), subject.program);
  if (found.empty()) {
    const bool named = subject.program.find('/') != std::string::npos;
    const bool there = named && ::access(subject.program.c_str(), F_OK) == 0;
    return os::RunOutcome{End::NotFound, there ? EACCES : ENOENT};
  }
  const std::optional<std::string> interpreter = os::ScriptInterpreter(found);
  if (interpreter && !interpreter->empty() && !os::IsExecutableFile(*interpreter))
    return os::RunOutcome{End::NotFound, ENOENT};
  return std::nullopt;
}

// Whether a run on the whole screen ends with the pause prompt: when asked
// for, and after a failure, so that the tool's messages can be read; never
// when nothing was started.
bool PausesAfter(const os::RunOutcome& outcome, const std::string& report, Pause pause) {
  return outcome.end != End::NotStarted && (pause == Pause::Yes || !report.empty());
}

// A run that could not even be started has nothing on the screen to read
// beside its report.
void ReportNotStarted(const os::RunOutcome& outcome, const std::string& report) {
  if (outcome.end == End::NotStarted) MessageBoxAt(report, kErrorTitle, kMessageBoxTop);
}

// What a command on the whole screen shows first, where the user looks.
const std::string& StopLine() {
  static const std::string line = std::string(kStopHint) + "\r\n";
  return line;
}

// The pause on the real terminal, below the command's output: a line end,
// the report's line, the prompt and a key. F3 there shows the output on
// the program's screen for a while, and the pause goes on.
void PauseOnTerminal(const std::string& report, const RunSubject& subject,
                     const runner::KeptOutput::Read& kept) {
  terminal::Backend& backend = terminal::TheConsole().backend();
  const std::string line = report.empty() ? "" : report + "\a\r\n";
  std::string prompt = "\r\n" + line + std::string(runner::kPausePrompt) + " " +
                       std::string(runner::kShowOutputName);
  for (;;) {
    const std::vector<terminal::Key> keys =
        terminal::DecodeKeys(os::PromptForKeyOnTerminal(prompt));
    if (keys.empty() || keys.front() != runner::kShowOutputKey) return;
    backend.resume();
    ShowOutput(OutputTitle(subject), kept.text);
    backend.suspend();
    prompt.clear();
  }
}

// The real terminal goes to the command and comes back repainted.
os::RunOutcome RunOnTerminal(std::string_view command, Pause pause, const RunSubject& subject) {
  terminal::Console& console = terminal::TheConsole();
  console.backend().suspend();
  os::ClearTerminal();
  (void)os::WriteFully(os::Terminal().output, StopLine());
  runner::KeptOutput kept(console.height(), 1);
  const os::RunOutcome outcome = runner::RunOnTerminal(command, ChildEnvironment(), kept);
  const runner::KeptOutput::Read read = kept.read();
  // The stop hint goes once the command has ended, unless its output has
  // taken the line.
  if (read.rowsAboveStartUntouched) os::ClearTerminalFirstLine();
  const std::string report = OutcomeText(outcome, subject);
  if (PausesAfter(outcome, report, pause)) PauseOnTerminal(report, subject, read);
  console.backend().resume();
  ReportNotStarted(outcome, report);
  return outcome;
}

// The stop hint on the first row goes once the tool has ended, unless its
// output has taken the row.
void TakeStopLineBack(screen::Screen& screen) {
  if (screen.rowText(1, 1, int(kStopHint.size())) == kStopHint)
    screen.fill({1, 1, screen.width(), 1}, U' ', kTerminalAttr);
}

// A terminal that cannot be handed over gets the same on its screen: the
// command runs on a pty drawn over the whole of it, cleared first, with the
// whole screen as the text window for the pause, and the screen as it was
// comes back afterwards.
os::RunOutcome RunOnScreen(std::string_view command, Pause pause, const RunSubject& subject) {
  terminal::Console& console = terminal::TheConsole();
  screen::Screen& screen = console.screen();
  const screen::Rect whole = screen.bounds();
  const screen::SavedCells saved = screen.save(whole);
  const screen::Cursor cursor = screen.cursor();
  const screen::Rect textWindow = console.textWindow();
  const uint8_t textAttr = console.textAttr();

  console.setTextWindow(whole);
  console.setTextAttr(kTerminalAttr);
  console.clearTextWindow();
  console.writeText(StopLine());
  runner::KeptOutput kept(whole.height(), 1);
  const os::RunOutcome outcome = runner::RunInWindow(
      {.command = command, .window = whole, .attr = kTerminalAttr, .output = &kept},
      ChildEnvironment());
  TakeStopLineBack(screen);
  const std::string report = OutcomeText(outcome, subject);
  if (PausesAfter(outcome, report, pause)) {
    const std::string title = OutputTitle(subject), text = kept.text();
    runner::PauseAfterRun(report, [&] { ShowOutput(title, text); });
  }

  console.showHeldFrame();
  screen.restore(saved);
  console.setTextWindow(textWindow);
  console.setTextAttr(textAttr);
  screen.setCursor(cursor.x, cursor.y);
  ReportNotStarted(outcome, report);
  return outcome;
}

bool RunOnWholeScreen(std::string_view command, Pause pause, const RunSubject& subject) {
  if (const auto missing = MissingProgram(subject)) {
    MessageBoxAt(OutcomeText(*missing, subject), kErrorTitle, kMessageBoxTop);
    return false;
  }
  // Only a terminal with an input descriptor of its own is a real one.
  const bool realTerminal = terminal::TheConsole().backend().inputFd() >= 0;
  return (realTerminal ? RunOnTerminal(command, pause, subject)
                       : RunOnScreen(command, pause, subject))
      .succeeded();
}

// A windowed run draws into the pane of the box its window lies in, laid
// out anew at every size of the screen; its output is kept for the rows the
// window has.
struct WindowedRequest {
  WindowedRequest(const screen::Rect& window, bool pausesInIt)
      : window(window),
        pane(RunPaneOfTopBox(window, pausesInIt)),
        kept(pane ? pane->window().height() : window.height()) {}
  runner::RunRequest in(std::string_view command) {
    return {.command = command, .window = window, .attr = kRunAttr, .output = &kept, .pane = pane};
  }
  screen::Rect window;
  runner::RunPane* pane;
  runner::KeptOutput kept;
};

// How a windowed run went: its report, empty when it succeeded, and
// whether it ran, leaving output to read.
struct WindowedRun {
  std::string report;
  bool ran = false;
  os::RunOutcome outcome{};
};

// The windowed run itself, with the stop hint on the frame while the tool
// runs, and only then: not while its report or the pause waits.
WindowedRun RunAndReport(std::string_view command, WindowedRequest& request,
                         const RunSubject& subject) {
  if (const auto missing = MissingProgram(subject))
    return {OutcomeText(*missing, subject), false, *missing};
  const FrameLineText hint(FrameLineText::Place::BottomCentre, kStopHint);
  const os::RunOutcome outcome = runner::RunInWindow(request.in(command), ChildEnvironment());
  return {OutcomeText(outcome, subject), outcome.end != End::NotStarted, outcome};
}

// The report of a windowed run goes below the run window, so that the
// tool's last lines stay in sight: one blank row, then the box's frame. F3
// there shows the run's output, when it ran. With `goOnOrStop` the box says
// what Enter and Esc do and returns true for Enter.
bool ReportBelow(const screen::Rect& window, const WindowedRun& run, const RunSubject& subject,
                 const std::string& output, const BatchKeys* goOnOrStop = nullptr) {
  const std::string title = OutputTitle(subject);
  const BoxKey showOutput = ShowOutputKey(title, output);
  const BoxKey* extra = run.ran ? &showOutput : nullptr;
  if (goOnOrStop)
    return MessageBoxGoOnOrStop(run.report, kErrorTitle, ReportRows(window), goOnOrStop->goOnOrStop,
                                goOnOrStop->help, extra);
  MessageBoxAt(run.report, kErrorTitle, ReportRows(window), extra);
  return true;
}

}  // namespace

BoxRows ReportRows(const screen::Rect& window) {
  constexpr screen::Anchors kBelowTheWindow{screen::Edge::Centre, screen::Edge::End,
                                            screen::Edge::Centre, screen::Edge::End};
  const int top = window.y2 + 3;
  if (top + kMessageBoxRows > screen::kDesignHeight) return kMessageBoxTop;
  return {top, kBelowTheWindow};
}

bool RunDosCommand(std::string_view command, const RunSubject& subject) {
  return RunOnWholeScreen(command, Pause::No, subject);
}

bool RunDosCommandAndWait(std::string_view command, const RunSubject& subject) {
  return RunOnWholeScreen(command, Pause::Yes, subject);
}

bool RunCommandInWindow(std::string_view command, const screen::Rect& window,
                        const RunSubject& subject, std::string* output) {
  WindowedRequest request(window, false);
  const WindowedRun run = RunAndReport(command, request, subject);
  const std::string text = run.ran ? request.kept.text() : std::string();
  if (output) *output = text;
  if (!run.report.empty()) ReportBelow(window, run, subject, text);
  return run.report.empty();
}

BatchStep RunBatchStepInWindow(std::string_view command, const screen::Rect& window,
                               const RunSubject& subject, const BatchKeys& keys,
                               std::string* failedOutput, const std::function<std::string()>& check,
                               os::RunOutcome* outcome) {
  WindowedRequest request(window, false);
  WindowedRun run = RunAndReport(command, request, subject);
  if (outcome) *outcome = run.outcome;
  if (run.report.empty() && check) run.report = check();
  if (run.report.empty()) return BatchStep::Done;
  const std::string text = run.ran ? request.kept.text() : std::string();
  if (failedOutput) *failedOutput = text + run.report + "\n";
  if (keys.goOnOrStop.empty()) {
    ReportBelow(window, run, subject, text);
    return BatchStep::Failed;
  }
  return ReportBelow(window, run, subject, text, &keys) ? BatchStep::Failed : BatchStep::Stop;
}

std::string RunCommandInWindowUnreported(std::string_view command, const screen::Rect& window,
                                         const RunSubject& subject, std::string* output,
                                         os::RunOutcome* outcome) {
  WindowedRequest request(window, false);
  const WindowedRun run = RunAndReport(command, request, subject);
  if (outcome) *outcome = run.outcome;
  *output = run.ran ? request.kept.text() : std::string();
  return run.report;
}

bool RunCommandInWindowAndWait(std::string_view command, const screen::Rect& window,
                               const RunSubject& subject, os::RunOutcome* ended) {
  if (const auto missing = MissingProgram(subject)) {
    ReportBelow(window, {OutcomeText(*missing, subject)}, subject, "");
    if (ended) *ended = *missing;
    return false;
  }
  WindowedRequest request(window, true);
  const std::string title = OutputTitle(subject);
  std::string text;
  std::optional<FrameLineText> hint(std::in_place, FrameLineText::Place::BottomCentre, kStopHint);
  const os::RunOutcome outcome = runner::RunInWindowAndWait(
      request.in(command), ChildEnvironment(),
      [&](const os::RunOutcome& ended) {
        hint.reset();  // the tool has ended; the pause comes next
        text = request.kept.text();
        return OutcomeText(ended, subject);
      },
      [&] { ShowOutput(title, text); });
  hint.reset();
  if (outcome.end == End::NotStarted)
    ReportBelow(window, {OutcomeText(outcome, subject)}, subject, "");
  if (ended) *ended = outcome;
  return outcome.succeeded();
}

}  // namespace dialogs
