#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "dialogs/run_report.h"
#include "os/run_outcome.h"
#include "screen/geometry.h"

namespace shell {

// A batch: one tool run after another in the same run window, each for one
// or more items (the archive run's files, the de-archive run's names).

// The words a batch speaks of its runs in.
struct BatchWords {
  std::string_view goOnOrStop;  // what Enter and Esc do in the report of a failed run
  std::string_view done;        // "ARCHIVED": what a run that ended with 0 did to its file
  std::string_view doing;       // "ARCHIVING": what the batch does
  uint16_t helpTopic;           // the help screen of F1 in the report
};

// One run of a batch.
struct BatchRun {
  std::string command;
  dialogs::RunSubject subject;
  std::string bottomLine;  // the bottom help line while it runs
  // What puts right what a failed run left (an archive written over in
  // place); may be empty.
  std::function<void()> afterFailure{};
};

// What each of some items of a batch came to, in their order: the report of
// one not done ("ZIP MADE AN ARCHIVE WITHOUT /srv/a.txt"), empty for one done.
using BatchReports = std::vector<std::string>;

// How a batch of `count` items goes.
struct BatchPlan {
  size_t count = 0;
  // The run of some items (indexes, in order).
  std::function<BatchRun(const std::vector<size_t>& items)> run;
  // How many items, from `first` on, the first run of them takes (at least
  // 1); none: one run an item.
  std::function<size_t(size_t first)> take = nullptr;
  // Which of a run's items it did, looked for after it ended (the archive
  // read back); none: a run did its items when it ended with 0.
  std::function<BatchReports(const std::vector<size_t>& items)> account = nullptr;
  // Once the runs are over: which of the items done are still done.
  std::function<BatchReports(const std::vector<size_t>& done)> check = nullptr;
};

// An item whose run of its own failed, and how its tool ended.
struct FailedRun {
  size_t item;
  os::RunOutcome outcome;
};

// How a batch ended.
struct BatchResult {
  std::vector<size_t> done;           // the items done, in order
  size_t failed = 0;                  // items reported not done
  std::vector<FailedRun> failedRuns;  // of those, the ones a run of their own failed for
  size_t runs = 0;                    // runs made
  bool stopped = false;               // by Esc in the report of a failed run
};

// Runs the batch in `window`: each run takes the next items as the plan
// says. While a batch of more than one item runs, the top frame of the box
// around the window counts the items the runs so far took (" 37 of 1000 ").
// A run of several items is not reported: the items it did not do are
// taken again in runs of half as many, down to one item a run. The failed
// run of one item is reported below the window; there Enter goes on with
// the next run and Esc stops the batch. Then the check of the items done,
// each it finds not done after all reported in a box of its own (Esc
// there passes over the rest), and, for a batch of more than one item that
// did not do them all, one box that says so (BatchSummary), where F3 shows
// the output of each failed run under its item's name.
BatchResult RunBatch(const BatchPlan& plan, const screen::Rect& window, const BatchWords& words);

// What the box at the end of a batch of `count` says, empty when there is
// none to show: every item done, or a batch of one.
//   3 OF 1000 FILES WERE NOT ARCHIVED
//   ARCHIVING STOPPED AFTER 37 OF 1000 FILES, 2 NOT ARCHIVED
std::string BatchSummary(const BatchResult& result, size_t count, const BatchWords& words);

}  // namespace shell
