#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <string>
#include <string_view>

#include "dialogs/boxes.h"
#include "dialogs/run_report.h"

namespace dialogs {

// What a run printed, kept as the terminal showed it, is read afterwards
// in the viewer: F3 in the box that reports a failed run, in a batch's
// summary box and in the pause after a run that waits for a key. The
// viewer is the shell's, which installs it at its start; without one, F3
// shows nothing.
using OutputViewer = void (*)(std::string_view title, const std::string& text);
void SetOutputViewer(OutputViewer viewer);
void ShowOutput(std::string_view title, const std::string& text);

// How the key is named where it can be pressed.
inline constexpr std::string_view kShowOutputName = "F3: Show Output";
inline constexpr terminal::Key kShowOutputKey = terminal::kbF3;

// The viewer's title for the output of a run: "Output of ZIP: /srv/a.txt".
std::string OutputTitle(const RunSubject& subject);

// The key of a box that shows `text` under `title`; both must outlive it.
BoxKey ShowOutputKey(const std::string& title, const std::string& text);

// The outputs of several runs (a batch's failed ones), each headed by its
// file's name ("==> /srv/a.txt <=="), the newest kept within a bound; a
// line first says how many older ones were dropped.
class OutputSections {
 public:
  static constexpr size_t kKeptBytes = size_t(16) << 20;
  explicit OutputSections(size_t keptBytes = kKeptBytes) : limit_(keptBytes) {}

  void add(std::string_view name, std::string_view output);
  bool empty() const { return sections_.empty() && dropped_ == 0; }
  std::string text() const;

 private:
  size_t limit_;
  size_t bytes_ = 0;
  uint64_t dropped_ = 0;
  std::deque<std::string> sections_;
};

}  // namespace dialogs
