/*
 * Keeps a notice on the screen while items are worked through and lets the user stop the work.
 * show() opens it for each item; progress() then counts bytes, redraws the status line at
 * intervals and looks for a stop key. A stop, once asked for, holds for the later items too.
 */
#include "dialogs/progress_notice.h"

#include <cstdio>
#include <iterator>

#include "dialogs/boxes.h"
#include "terminal/console.h"
#include "terminal/keys.h"

namespace dialogs {
namespace {

constexpr std::string_view kStopKeys = "Esc: Stop";
// The room the line of how far the work is takes at most.
constexpr int kStatusColumns = 48;

}  // namespace

// Divides until the value is below 1024 or the unit is TiB: 1536 gives "1.5 KiB".
std::string SizeText(uint64_t bytes) {
  if (bytes < 1024) return std::to_string(bytes) + " bytes";
  constexpr const char* kUnits[] = {"KiB", "MiB", "GiB", "TiB"};
  double value = double(bytes) / 1024;
  size_t unit = 0;
  while (value >= 1024 && unit + 1 < std::size(kUnits)) value /= 1024, ++unit;
  char text[32];
  std::snprintf(text, sizeof text, "%.1f %s", value, kUnits[unit]);
  return text;
}

ProgressNotice::ProgressNotice(std::string title)
    : title_(std::move(title)), keysRead_(terminal::TheConsole().lastKey().number) {}

ProgressNotice::~ProgressNotice() {
  hide();
}

void ProgressNotice::show(std::string_view text) {
  hide();
  ++items_;
  // Only the per-item position starts again; bytes_ runs on across items.
  lastDone_ = 0;
  ShowNoticeAsGiven(text, title_, kStatusColumns);
  open_ = true;
  statusShown_ = false;
  terminal::TheConsole().refresh();  // before the work keeps the program busy
}

void ProgressNotice::hide() {
  if (open_) HideNotice();
  open_ = false;
}

// Until either count reaches its limit, stopAsked() leaves pending keys unread.
bool ProgressNotice::tookAMoment() {
  const uint64_t keysRead = terminal::TheConsole().lastKey().number;
  if (keysRead != keysRead_) {
    keysRead_ = keysRead;  // a question was answered: a new moment
    bytes_ = 0;
    items_ = 0;
  }
  return bytes_ >= kMomentBytes || items_ >= kMomentItems;
}

bool ProgressNotice::stopAsked() {
  if (stop_ || !tookAMoment()) return stop_;
  terminal::Backend& backend = terminal::TheConsole().backend();
  // Reads until no key is pending, so other keys waiting here are dropped.
  for (terminal::Key key = backend.pendingKey(); key != terminal::kbNone;
       key = backend.pendingKey())
    if (key == terminal::kbEsc || key == terminal::kStopKey) stop_ = true;
  return stop_;
}

bool ProgressNotice::progress(uint64_t done, uint64_t total) {
  // done is a running total, so only its growth counts: 10000 and then 20000 add 10000 each.
  if (done > lastDone_) bytes_ += done - lastDone_;
  lastDone_ = done;
  const Clock::time_point now = Clock::now();
  if (open_ && (!statusShown_ || now - shownAt_ >= std::chrono::milliseconds(kUpdateMs))) {
    statusShown_ = true;
    shownAt_ = now;
    // A total of 0 shows as 100 percent, which avoids dividing by zero.
    const int percent = total > 0 ? int(done * 100 / total) : 100;
    WriteNoticeStatus(SizeText(done) + " of " + SizeText(total) + ", " + std::to_string(percent) +
                      "%    " + std::string(kStopKeys));
    terminal::TheConsole().refresh();
    stopAsked();
  }
  return !stop_;
}

}  // namespace dialogs
