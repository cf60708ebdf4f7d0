#include "text/line_index.h"

#include <algorithm>

#include "text/line_breaks.h"
#include "text/parallel_scan.h"
#include "text/text_reading.h"

namespace text {

static_assert(kScanChunkSize % LineIndex::kCheckpointSpacing == 0,
              "a scan chunk holds whole checkpoint intervals");

LineIndex::LineIndex(const os::FileMap& file)
    : file_(file),
      breaks_((file.size() + kCheckpointSpacing - 1) / kCheckpointSpacing),
      counted_((file.size() + kScanChunkSize - 1) / kScanChunkSize) {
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
  ScanInParallel(
      file_, 0, text.size(), ScanOrder::Forward, [&](const ScanChunk& chunk) { countChunk(chunk); },
      {}, stop,
      [&](const ScanChunk&) {
        // While a search runs, the processors are its own.
        std::unique_lock lock(mutex_);
        return done_.wait(lock, stop, [this] { return pauses_ == 0; });
      });
  if (stop.stop_requested()) return;

  const bool endsWithBreak = !text.empty() && (text.back() == '\n' || text.back() == '\r');
  {
    std::lock_guard lock(mutex_);
    takeCountedChunks();
    lines_ = checkpoints_.back() + (endsWithBreak ? 0 : 1);
    ready_.store(true, std::memory_order_release);
  }
  done_.notify_all();
}

void LineIndex::countChunk(const ScanChunk& chunk) {
  const std::string_view text = file_.bytes();
  for (uint64_t at = chunk.begin; at < chunk.end; at += kCheckpointSpacing) {
    const uint64_t end = std::min(chunk.end, at + kCheckpointSpacing);
    int next = -1;
    if (end < chunk.end) {
      next = static_cast<unsigned char>(text[end]);
    } else if (char byte; end < text.size() && file_.peek(end, {&byte, 1}) == 1) {
      next = static_cast<unsigned char>(byte);
    }
    const BreakCount counted = CountLineBreaksAndHighBytes(text.substr(at, end - at), next);
    breaks_[at / kCheckpointSpacing] = uint32_t(counted.breaks);
    if (counted.highBytes) noteStrayByte(FirstStrayByte(file_, at, end));
  }
  counted_[chunk.begin / kScanChunkSize].store(true, std::memory_order_release);
}

LineIndex::Pause::Pause(const LineIndex& index) : index_(index) {
  std::lock_guard lock(index_.mutex_);
  ++index_.pauses_;
}

LineIndex::Pause::~Pause() {
  {
    std::lock_guard lock(index_.mutex_);
    --index_.pauses_;
  }
  index_.done_.notify_all();
}

void LineIndex::takeCountedChunks() const {
  constexpr uint64_t kIntervalsPerChunk = kScanChunkSize / kCheckpointSpacing;
  for (;
       countedChunks_ < counted_.size() && counted_[countedChunks_].load(std::memory_order_acquire);
       ++countedChunks_) {
    const uint64_t first = countedChunks_ * kIntervalsPerChunk;
    for (uint64_t k = first; k < std::min<uint64_t>(first + kIntervalsPerChunk, breaks_.size());
         ++k)
      checkpoints_.push_back(checkpoints_.back() + breaks_[k]);
  }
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

bool LineIndex::wait(std::stop_token stop) const {
  if (ready()) return true;
  std::unique_lock lock(mutex_);
  return done_.wait(lock, stop, [this] { return ready(); });
}

uint64_t LineIndex::lineCount() const {
  wait();
  return lines_;
}

uint64_t LineIndex::linesCountedFromStart() const {
  if (ready()) return lines_;
  std::lock_guard lock(mutex_);
  takeCountedChunks();
  return checkpoints_.back();
}

std::optional<uint64_t> LineIndex::lineIfCounted(uint64_t offset) const {
  if (ready()) return lineOf(offset);
  std::lock_guard lock(mutex_);
  takeCountedChunks();
  // The checkpoint before the offset, and the one after it, are known.
  if (offset / kCheckpointSpacing + 1 >= checkpoints_.size()) return std::nullopt;
  return lineAfter(checkpoints_, offset);
}

uint64_t LineIndex::lineAfter(const std::vector<uint64_t>& checkpoints, uint64_t offset) const {
  const std::string_view text = file_.bytes();
  offset = std::min<uint64_t>(offset, text.size());
  const uint64_t k = offset / kCheckpointSpacing;
  const uint64_t from = k * kCheckpointSpacing;
  const int next = offset < text.size() ? static_cast<unsigned char>(text[offset]) : -1;
  return checkpoints[k] + CountLineBreaks(text.substr(from, offset - from), next) + 1;
}

uint64_t LineIndex::lineOf(uint64_t offset) const {
  wait();
  return std::min(lineAfter(checkpoints_, offset), lines_);
}

uint64_t LineIndex::startOfLine(uint64_t line) const {
  wait();
  return startAfterBreaks(checkpoints_, std::clamp<uint64_t>(line, 1, lines_) - 1);
}

std::optional<uint64_t> LineIndex::startIfCounted(uint64_t line) const {
  if (ready()) return line <= lines_ ? std::optional(startOfLine(line)) : std::nullopt;
  std::lock_guard lock(mutex_);
  takeCountedChunks();
  // The break before the line, at the latest, must have been counted.
  const uint64_t wanted = std::max<uint64_t>(line, 1) - 1;
  if (wanted > checkpoints_.back()) return std::nullopt;
  // A break that ends the file starts no line.
  const uint64_t start = startAfterBreaks(checkpoints_, wanted);
  if (start == kNoOffset) return std::nullopt;
  return start;
}

uint64_t LineIndex::startAfterBreaks(const std::vector<uint64_t>& checkpoints,
                                     uint64_t wanted) const {
  if (wanted == 0) return 0;
  // The last checkpoint with fewer breaks before it: the line's own break
  // before it lies at or after that checkpoint.
  const auto after = std::lower_bound(checkpoints.begin(), checkpoints.end(), wanted);
  const uint64_t k = uint64_t(after - checkpoints.begin()) - 1;
  const std::string_view text = file_.bytes();
  uint64_t at = k * kCheckpointSpacing;
  for (uint64_t skip = wanted - checkpoints[k]; skip > 0; --skip)
    at = ExtentOfLine(text, at).nextStart;
  return at;
}

}  // namespace text
