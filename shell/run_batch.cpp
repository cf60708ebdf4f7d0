#include "shell/run_batch.h"

#include <optional>

#include "dialogs/boxes.h"
#include "dialogs/command_helpers.h"
#include "dialogs/run_output.h"
#include "dialogs/screen_lines.h"
#include "help/help.h"

namespace shell {
namespace {

std::string Progress(size_t number, size_t count) {
  return " " + std::to_string(number) + " of " + std::to_string(count) + " ";
}

}  // namespace

BatchResult RunBatch(size_t count, const std::function<BatchRun(size_t)>& run,
                     const screen::Rect& window, const BatchWords& words) {
  BatchResult result;
  std::optional<dialogs::FrameLineText> progress;
  if (count > 1) progress.emplace(dialogs::FrameLineText::Place::TopRightEnd);
  const auto help = [&words] { help::ShowHelp(words.helpTopic); };
  dialogs::OutputSections failedOutput;
  for (size_t i = 0; i < count && !result.stopped; ++i) {
    const BatchRun step = run(i);
    if (progress) progress->show(Progress(i + 1, count));
    dialogs::WriteBottomLine(step.bottomLine);
    const bool last = i + 1 == count;
    const dialogs::BatchKeys keys{.goOnOrStop = last ? "" : words.goOnOrStop, .help = help};
    std::string output;
    const dialogs::BatchStep end =
        dialogs::RunBatchStepInWindow(step.command, window, step.subject, keys, &output);
    ++result.ran;
    if (end == dialogs::BatchStep::Done) result.done.push_back(i);
    if (end != dialogs::BatchStep::Done) {
      failedOutput.add(step.subject.file, output);
      if (step.afterFailure) step.afterFailure();
    }
    result.stopped = end == dialogs::BatchStep::Stop;
    dialogs::ClearBottomLine();
  }
  const std::string summary = BatchSummary(result, count, words);
  if (!summary.empty()) {
    // F3 there shows the output of every run that failed, under its file.
    const std::string title = "Output of the Failed Runs", text = failedOutput.text();
    const dialogs::BoxKey showOutput = dialogs::ShowOutputKey(title, text);
    dialogs::MessageBoxAt(summary, " ERROR ", dialogs::ReportRows(window),
                          failedOutput.empty() ? nullptr : &showOutput);
  }
  return result;
}

std::string BatchSummary(const BatchResult& result, size_t count, const BatchWords& words) {
  const size_t failed = result.ran - result.done.size();
  if (count < 2 || (failed == 0 && !result.stopped)) return "";
  const std::string notDone = std::to_string(failed) + " NOT " + std::string(words.done);
  if (result.stopped)
    return std::string(words.doing) + " STOPPED AFTER " + std::to_string(result.ran) + " OF " +
           std::to_string(count) + " FILES, " + notDone;
  return std::to_string(failed) + " OF " + std::to_string(count) + " FILES " +
         (failed == 1 ? "WAS" : "WERE") + " NOT " + std::string(words.done);
}

}  // namespace shell
