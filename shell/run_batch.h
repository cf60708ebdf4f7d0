#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "dialogs/run_report.h"
#include "screen/geometry.h"

namespace shell {

// A batch: one tool run after another in the same run window, one file
// each (the archive run's files, the de-archive run's names).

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

// How a batch ended.
struct BatchResult {
  std::vector<size_t> done;  // the runs that ended with 0, in order
  size_t ran = 0;            // how many were run
  bool stopped = false;      // by Esc in the report of a failed run
};

// Runs `count` runs, each made by `run`, in `window`. While a batch of more
// than one runs, the top frame of the box around the window says where it
// is (" 37 of 1000 "). A failed run is reported below the window; there
// Enter goes on with the next run and Esc stops the batch. A batch of more
// than one that did not do every run then says so in one box (BatchSummary),
// where F3 shows the output of each failed run under its file's name.
BatchResult RunBatch(size_t count, const std::function<BatchRun(size_t)>& run,
                     const screen::Rect& window, const BatchWords& words);

// What the box at the end of a batch of `count` says, empty when there is
// none to show: every run done, or a batch of one.
//   3 OF 1000 FILES WERE NOT ARCHIVED
//   ARCHIVING STOPPED AFTER 37 OF 1000 FILES, 2 NOT ARCHIVED
std::string BatchSummary(const BatchResult& result, size_t count, const BatchWords& words);

}  // namespace shell
