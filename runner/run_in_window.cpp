#include "runner/run_in_window.h"

#include <sys/ioctl.h>

#include <algorithm>
#include <cerrno>
#include <optional>
#include <string>

#include "os/command.h"
#include "os/process.h"
#include "os/pty_run.h"
#include "runner/key_bytes.h"
#include "runner/output_interpreter.h"
#include "runner/run_window.h"
#include "terminal/console.h"

namespace runner {
namespace {

uint8_t CursorPosition(int oneBased) {
  return uint8_t(std::clamp(oneBased - 1, 0, 255));
}

// A run in the run window: the child's output drawn (and kept), the user's
// keys sent, but for terminal::kStopKey, which stops it.
class RunInProgress : public PtySession {
 public:
  RunInProgress(os::PtyChild& child, RunWindowState& state, WindowCells& cells, KeptOutput* kept)
      : PtySession(child),
        kept_(kept),
        console_(terminal::TheConsole()),
        state_(state),
        cells_(cells),
        output_(state, cells_),
        rows_(WindowArea(state).height()),
        columns_(WindowArea(state).width()) {}

  void draw() {
    // The cursor stands where the tool writes, so a tool that asks shows
    // where the answer goes.
    const bool cursorWasVisible = console_.screen().cursor().visible;
    console_.screen().showCursor(true);
    console_.refreshAtFrameRate();  // the caller's box, before a child that is silent for a while
    run();
    cells_.copyTo(console_.screen());
    placeCursor();
    console_.screen().showCursor(cursorWasVisible);
    console_.refreshAtFrameRate();
  }

 private:
  int inputFd() const override { return console_.backend().inputFd(); }

  void takeInput(bool ready) override {
    if (!ready) return;
    terminal::Backend& backend = console_.backend();
    for (terminal::Key key = backend.pendingKey(); key != terminal::kbNone;
         key = backend.pendingKey()) {
      if (key == terminal::kStopKey) {
        stop();
      } else {
        send(KeyBytes(key));
      }
    }
    followWindowSize();
  }

  // A window laid out anew at another size (the screen was resized) gives
  // the child's terminal that size, which the child is told of.
  void followWindowSize() {
    const screen::Rect area = WindowArea(state_);
    const int rows = area.height(), columns = area.width();
    if (rows == rows_ && columns == columns_) return;
    rows_ = rows, columns_ = columns;
    winsize size{};
    size.ws_row = uint16_t(rows), size.ws_col = uint16_t(columns);
    ioctl(child().master(), TIOCSWINSZ, &size);
    if (kept_) kept_->resize(rows);
  }

  void output(std::string_view bytes) override {
    if (kept_) kept_->feed(bytes);
    output_.feed(bytes);
    unshown_ = true;
  }

  // New output goes to the screen, and the screen to the terminal when a
  // frame is due.
  int afterWait() override {
    if (unshown_) {
      cells_.copyTo(console_.screen());
      placeCursor();
      unshown_ = false;
      console_.refreshAtFrameRate();
    } else if (console_.msUntilHeldFrame() == 0) {
      console_.refreshAtFrameRate();
    }
    return console_.msUntilHeldFrame();
  }

  void placeCursor() { console_.screen().setCursor(state_.CurCol + 1, state_.CurRow + 1); }

  KeptOutput* kept_;
  terminal::Console& console_;
  RunWindowState& state_;
  WindowCells& cells_;
  OutputInterpreter output_;
  int rows_, columns_;  // the size the child's terminal has
  bool unshown_ = false;
};

// The child of a run on a pty the size of its window. A line the
// interpreter would only hand to one program starts that program itself,
// which saves starting the interpreter for each of a batch's runs; a file
// that is no program the system can execute (a script without "#!") is
// then left to the interpreter, which runs it as a script of its own.
std::optional<os::PtyChild> StartOnPty(const screen::Rect& w, const RunRequest& request,
                                       const os::Environment& environment) {
  if (const auto direct = os::DirectArguments(environment, request.command)) {
    std::optional<os::PtyChild> child =
        os::PtyChild::Start(direct->argv, direct->environment, w.width(), w.height());
    if (!child || child->execError() != ENOEXEC) return child;
  }
  return os::PtyChild::Start(os::CommandArguments(environment, request.command, true), environment,
                             w.width(), w.height());
}

}  // namespace

os::RunOutcome RunInWindow(const RunRequest& request, const os::Environment& environment) {
  const screen::Rect w = request.pane ? request.pane->window() : request.window;
  if (w.empty() || w.x1 < 1 || w.y1 < 1 || w.x2 > 255 || w.y2 > 255)
    return {os::RunOutcome::End::NotStarted, EINVAL};

  screen::Screen& screen = terminal::TheConsole().screen();
  RunWindowState own;
  RunWindowState& state = request.pane ? request.pane->state() : own;
  SetWindowArea(state, w);
  state.WinAttr = request.attr;
  state.CurCol = CursorPosition(screen.cursor().x);
  state.CurRow = CursorPosition(screen.cursor().y);
  ClampCursorToWindow(state);
  screen.setCursor(state.CurCol + 1, state.CurRow + 1);

  std::optional<os::PtyChild> child = StartOnPty(w, request, environment);
  if (!child) return {os::RunOutcome::End::NotStarted, errno};
  std::optional<WindowCells> ownCells;
  if (request.pane) {
    request.pane->cells().takeFrom(screen);  // what was drawn there since
  } else {
    ownCells.emplace(screen, state);
  }
  RunInProgress run(*child, state, request.pane ? request.pane->cells() : *ownCells,
                    request.output);
  run.draw();
  return run.outcome();
}

os::RunOutcome RunInWindowAndWait(const RunRequest& request, const os::Environment& environment,
                                  const OutcomeLine& describe,
                                  const std::function<void()>& showOutput) {
  const os::RunOutcome outcome = RunInWindow(request, environment);
  if (outcome.end != os::RunOutcome::End::NotStarted)
    PauseAfterRun(describe ? describe(outcome) : std::string(), showOutput);
  return outcome;
}

void PauseAfterRun(std::string_view outcomeLine, const std::function<void()>& showOutput) {
  terminal::Console& console = terminal::TheConsole();
  console.writeText("\r\n");
  if (!outcomeLine.empty()) {
    console.writeText(outcomeLine);
    console.writeText("\r\n");
    console.bell();
  }
  console.writeText(kPausePrompt);
  if (showOutput) {
    const screen::Cursor cursor = console.screen().cursor();
    console.writeText(" ");
    console.writeText(kShowOutputName);
    console.screen().setCursor(cursor.x, cursor.y);
  }
  while (console.readAnyKey() == kShowOutputKey && showOutput) showOutput();
}

}  // namespace runner
