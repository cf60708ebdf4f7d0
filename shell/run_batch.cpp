/*
 * Carries out a batch of items as a queue of command runs in a window and reports what was not
 * done. RunBatch groups the items, runs each group, and splits the unfinished part of a group into
 * smaller runs until an item fails on its own. A final check may still move items from done to
 * failed through ReportCheck, and BatchSummary words the outcome. Items are indexes below the
 * plan's count.
 */
#include "shell/run_batch.h"

#include <algorithm>
#include <deque>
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

// The check's reports of items done that are not done after all, each in a
// box of its own; Esc passes over the rest. The items reported leave
// `done` and count as failed.
void ReportCheck(const BatchReports& reports, BatchResult& result, const screen::Rect& window,
                 const BatchWords& words) {
  constexpr std::string_view kNextOrSkip = "Enter: Next Report    Esc: Skip the Rest";
  const auto help = [&words] { help::ShowHelp(words.helpTopic); };
  // `reports[i]` speaks of `result.done[i]`, so both must have the same order. With reports "",
  // "x", "", "y" the first and third items stay done, "x" gets a box that offers to go on or skip,
  // and "y", the last, a plain one.
  std::vector<size_t> still;
  size_t left = size_t(std::count_if(reports.begin(), reports.end(),
                                     [](const std::string& report) { return !report.empty(); }));
  bool shown = true;
  for (size_t i = 0; i < reports.size(); ++i) {
    if (reports[i].empty()) {
      still.push_back(result.done[i]);
      continue;
    }
    ++result.failed;
    --left;
    // After Esc the loop still runs to the end, so the reports passed over are counted as failures
    // too.
    if (!shown) continue;
    if (left == 0) {
      dialogs::MessageBoxAt(reports[i], " ERROR ", dialogs::ReportRows(window));
    } else {
      shown = dialogs::MessageBoxGoOnOrStop(reports[i], " ERROR ", dialogs::ReportRows(window),
                                            kNextOrSkip, help);
    }
  }
  result.done = std::move(still);
}

}  // namespace

BatchResult RunBatch(const BatchPlan& plan, const screen::Rect& window, const BatchWords& words) {
  BatchResult result;
  std::optional<dialogs::FrameLineText> progress;
  if (plan.count > 1) progress.emplace(dialogs::FrameLineText::Place::TopRightEnd);
  const auto help = [&words] { help::ShowHelp(words.helpTopic); };
  dialogs::OutputSections failedOutput;
  // The runs to make, each of some items in order.
  std::deque<std::vector<size_t>> runs;
  for (size_t first = 0; first < plan.count;) {
    // The clamp makes the loop advance even if take() gives 0, and keeps the last run within the
    // count: 5 items taken by 3 become runs of 3 and 2.
    const size_t take = std::clamp<size_t>(plan.take ? plan.take(first) : 1, 1, plan.count - first);
    std::vector<size_t>& items = runs.emplace_back();
    for (size_t i = first; i < first + take; ++i) items.push_back(i);
    first += take;
  }
  while (!runs.empty() && !result.stopped) {
    const std::vector<size_t> items = std::move(runs.front());
    runs.pop_front();
    const BatchRun step = plan.run(items);
    // The items the runs so far took for the last time, and these.
    const size_t taken = result.done.size() + result.failed + items.size();
    if (progress) progress->show(Progress(taken, plan.count));
    dialogs::WriteBottomLine(step.bottomLine);
    std::string output;
    ++result.runs;
    if (items.size() == 1) {
      // On the last run there is nothing to go on to, so the choice is left out.
      const dialogs::BatchKeys keys{.goOnOrStop = runs.empty() ? "" : words.goOnOrStop,
                                    .help = help};
      std::function<std::string()> check = nullptr;
      if (plan.account) check = [&] { return plan.account(items).front(); };
      os::RunOutcome outcome;
      const dialogs::BatchStep end = dialogs::RunBatchStepInWindow(
          step.command, window, step.subject, keys, &output, check, &outcome);
      if (end == dialogs::BatchStep::Done) {
        result.done.push_back(items.front());
      } else {
        ++result.failed;
        // A run can succeed and its item still fail the account; that item counts as failed but is
        // not listed among the failed runs.
        if (!outcome.succeeded()) result.failedRuns.push_back({items.front(), outcome});
        failedOutput.add(step.subject.file, output);
        if (step.afterFailure) step.afterFailure();
      }
      // Stop is not Done, so the item that ended the batch has been counted as failed above.
      result.stopped = end == dialogs::BatchStep::Stop;
    } else {
      // A failing group gets no box and counts no failure here; that happens once an item is run
      // alone.
      const std::string report =
          dialogs::RunCommandInWindowUnreported(step.command, window, step.subject, &output);
      if (!report.empty() && step.afterFailure) step.afterFailure();
      // Without an account the run's report stands for every item in it, so the whole group is
      // done or goes again.
      const BatchReports reports =
          plan.account ? plan.account(items) : BatchReports(items.size(), report);
      std::vector<size_t> again;
      for (size_t i = 0; i < items.size(); ++i) {
        if (reports[i].empty()) {
          result.done.push_back(items[i]);
        } else {
          again.push_back(items[i]);
        }
      }
      // What was not done goes again, in two runs of half as many.
      const size_t half = (again.size() + 1) / 2;
      if (again.size() > half) runs.emplace_front(again.begin() + ptrdiff_t(half), again.end());
      if (!again.empty()) runs.emplace_front(again.begin(), again.begin() + ptrdiff_t(half));
    }
    dialogs::ClearBottomLine();
  }
  // Retries finish out of order: if 1 fails in a run of 0 to 3, the list reads 0, 2, 3, 1.
  std::sort(result.done.begin(), result.done.end());
  // A batch of one run that was accounted for after it needs no more.
  const bool accounted = plan.account && result.runs == 1;
  if (plan.check && !accounted && !result.done.empty())
    ReportCheck(plan.check(result.done), result, window, words);
  const std::string summary = BatchSummary(result, plan.count, words);
  if (!summary.empty()) {
    // F3 there shows the output of every run that failed, under its file.
    const std::string title = "Output of the Failed Runs", text = failedOutput.text();
    const dialogs::BoxKey showOutput = dialogs::ShowOutputKey(title, text);
    dialogs::MessageBoxAt(summary, " ERROR ", dialogs::ReportRows(window),
                          failedOutput.empty() ? nullptr : &showOutput);
  }
  return result;
}

// Empty for a single item, or when nothing failed and nobody stopped. With 5 items, 2 done, 1
// failed and a stop, it says "STOPPED AFTER 3 OF 5 FILES, 1 NOT" and the word for done.
std::string BatchSummary(const BatchResult& result, size_t count, const BatchWords& words) {
  const size_t failed = result.failed;
  if (count < 2 || (failed == 0 && !result.stopped)) return "";
  const std::string notDone = std::to_string(failed) + " NOT " + std::string(words.done);
  if (result.stopped)
    return std::string(words.doing) + " STOPPED AFTER " +
           std::to_string(result.done.size() + failed) + " OF " + std::to_string(count) +
           " FILES, " + notDone;
  return std::to_string(failed) + " OF " + std::to_string(count) + " FILES " +
         (failed == 1 ? "WAS" : "WERE") + " NOT " + std::string(words.done);
}

}  // namespace shell
