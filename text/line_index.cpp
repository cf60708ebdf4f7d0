#include "text/line_index.h"

#include <algorithm>

#include "text/line_breaks.h"
#include "text/parallel_scan.h"
#include "text/text_reading.h"

namespace text {

static_assert(kScanChunkSize % LineIndex::kCheckpointSpacing == 0,
              "a scan chunk holds whole checkpoint intervals");

LineIndex::LineIndex(const os::FileMap& file) : file_(file) {
  // One chunk takes well under a millisecond: such a file is counted at
  // once, and is never shown as busy.
  if (file.size() <= kScanChunkSize) {
    count({});
  } else {
    counter_ = std::jthread([this](std::stop_token stop) { count(stop); });
  }
}

LineIndex::~LineIndex() {
  counter_.request_stop();
}

void LineIndex::count(std::stop_token stop) {
  const std::string_view text = file_.bytes();
  const uint64_t intervals = (text.size() + kCheckpointSpacing - 1) / kCheckpointSpacing;
  // Breaks per interval; each fits 32 bits, and only the scan that owns an
  // interval writes it.
  std::vector<uint32_t> breaks(intervals);
  ScanInParallel(
      file_, 0, text.size(), ScanOrder::Forward,
      [&](const ScanChunk& chunk) {
        for (uint64_t at = chunk.begin; at < chunk.end; at += kCheckpointSpacing) {
          const uint64_t end = std::min(chunk.end, at + kCheckpointSpacing);
          int next = -1;
          if (end < chunk.end) {
            next = static_cast<unsigned char>(text[end]);
          } else if (char byte; end < text.size() && file_.peek(end, {&byte, 1}) == 1) {
            next = static_cast<unsigned char>(byte);
          }
          const BreakCount counted = CountLineBreaksAndHighBytes(text.substr(at, end - at), next);
          breaks[at / kCheckpointSpacing] = uint32_t(counted.breaks);
          if (counted.highBytes) noteStrayByte(FirstStrayByte(file_, at, end));
        }
      },
      {}, stop);
  if (stop.stop_requested()) return;

  std::vector<uint64_t> checkpoints(intervals + 1);
  for (uint64_t k = 0; k < intervals; ++k) checkpoints[k + 1] = checkpoints[k] + breaks[k];
  const bool endsWithBreak = !text.empty() && (text.back() == '\n' || text.back() == '\r');
  {
    std::lock_guard lock(mutex_);
    checkpoints_ = std::move(checkpoints);
    lines_ = checkpoints_.back() + (endsWithBreak ? 0 : 1);
    ready_.store(true, std::memory_order_release);
  }
  done_.notify_all();
}

void LineIndex::noteStrayByte(uint64_t offset) {
  for (uint64_t seen = firstStray_.load(); offset < seen;)
    if (firstStray_.compare_exchange_weak(seen, offset)) break;
}

void LineIndex::wait() const {
  if (ready()) return;
  std::unique_lock lock(mutex_);
  done_.wait(lock, [this] { return ready(); });
}

uint64_t LineIndex::lineCount() const {
  wait();
  return lines_;
}

uint64_t LineIndex::lineOf(uint64_t offset) const {
  wait();
  const std::string_view text = file_.bytes();
  offset = std::min<uint64_t>(offset, text.size());
  const uint64_t k = offset / kCheckpointSpacing;
  const uint64_t from = k * kCheckpointSpacing;
  const int next = offset < text.size() ? static_cast<unsigned char>(text[offset]) : -1;
  const uint64_t before = checkpoints_[k] + CountLineBreaks(text.substr(from, offset - from), next);
  return std::min(before + 1, lines_);
}

uint64_t LineIndex::startOfLine(uint64_t line) const {
  wait();
  line = std::clamp<uint64_t>(line, 1, lines_);
  const uint64_t wanted = line - 1;  // breaks before the line
  if (wanted == 0) return 0;
  // The last checkpoint with fewer breaks before it: the line's own break
  // before it lies at or after that checkpoint.
  const auto after = std::lower_bound(checkpoints_.begin(), checkpoints_.end(), wanted);
  const uint64_t k = uint64_t(after - checkpoints_.begin()) - 1;
  const std::string_view text = file_.bytes();
  uint64_t at = k * kCheckpointSpacing;
  for (uint64_t skip = wanted - checkpoints_[k]; skip > 0; --skip)
    at = ExtentOfLine(text, at).nextStart;
  return at;
}

}  // namespace text
