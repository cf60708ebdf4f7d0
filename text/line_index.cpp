/*
 * Finds line numbers in a mapped file from a count of line breaks per interval. Scan threads, and
 * searches that claim whole chunks, fill breaks_ without a lock; taken_ decides who counts a
 * chunk, and counted_ tells that its numbers may be read. Under mutex_ these numbers become
 * running totals, strictly in file order. A query picks the nearest total before its target and
 * reads on from there. Storing ready_ comes last, and from then on totals and line count stay
 * fixed and are read without the lock.
 */
#include "text/line_index.h"

#include <algorithm>

#include "text/line_breaks.h"
#include "text/parallel_scan.h"
#include "text/text_reading.h"

namespace text {

// A chunk of 2 MiB holds 32 intervals of 64 KiB. Were an interval to straddle two chunks, two
// threads would write the same entry of breaks_.
static_assert(kScanChunkSize % LineIndex::kCheckpointSpacing == 0,
              "a scan chunk holds whole checkpoint intervals");

LineIndex::LineIndex(const os::FileMap& file)
    : file_(file),
      breaks_((file.size() + kCheckpointSpacing - 1) / kCheckpointSpacing),
      counted_((file.size() + kScanChunkSize - 1) / kScanChunkSize),
      taken_(counted_.size()),
      intervalsLeft_(counted_.size()) {
  for (size_t c = 0; c < intervalsLeft_.size(); ++c) {
    const uint64_t end = std::min(file.size(), (c + 1) * kScanChunkSize);
    // A chunk that exists has at least one byte, so the subtraction can't wrap. In a file of 2 MiB
    // + 100 bytes the second chunk gets 99 / 65536 + 1 = 1 interval.
    intervalsLeft_[c] = uint32_t((end - c * kScanChunkSize - 1) / kCheckpointSpacing + 1);
  }
  // One chunk takes well under a millisecond: such a file is counted at
  // once, and is never shown as busy.
  if (file.size() <= kScanChunkSize) {
    count({});
  } else {
    counter_ = std::jthread([this](std::stop_token stop) { count(stop); });
  }
}

LineIndex::~LineIndex() {
  // The waits in count() take the stop token, so a counter blocked by a Pause or by a search wakes
  // up and can be joined.
  counter_.request_stop();
}

void LineIndex::count(std::stop_token stop) {
  const std::string_view text = file_.bytes();
  ScanInParallel(
      file_, 0, text.size(), ScanOrder::Forward,
      [&](const ScanChunk& chunk) {
        for (uint64_t at = chunk.begin; at < chunk.end; at += kCheckpointSpacing) countInterval(at);
      },
      {}, stop,
      [&](const ScanChunk& chunk) {
        // While a search runs, the processors are its own; a chunk it took
        // it counts itself.
        std::unique_lock lock(mutex_);
        // The wait must come before the exchange: a chunk marked as taken during a pause could no
        // longer be claimed by the search. Of several takers only one sees the old value false.
        return done_.wait(lock, stop, [this] { return pauses_ == 0; }) &&
               !taken_[chunk.begin / kScanChunkSize].exchange(true);
      });
  // A stopped scan leaves chunks uncounted, so ready_ stays false.
  if (stop.stop_requested()) return;

  const bool endsWithBreak = !text.empty() && (text.back() == '\n' || text.back() == '\r');
  {
    std::unique_lock lock(mutex_);
    // A search may still be counting a chunk it took.
    if (!searchCounted_.wait(lock, stop, [this] {
          // The predicate runs with mutex_ held, as takeCountedChunks() requires.
          takeCountedChunks();
          return countedChunks_ == counted_.size();
        }))
      return;
    // "a\nb" has one break and two lines, "a\nb\n" two breaks and two lines, and an empty text no
    // break and one line.
    lines_ = checkpoints_.back() + (endsWithBreak ? 0 : 1);
    // The release store publishes lines_ and checkpoints_ to readers that see ready() true, so
    // both must be final before it.
    ready_.store(true, std::memory_order_release);
  }
  done_.notify_all();
}

bool LineIndex::countInterval(uint64_t at) {
  const std::string_view text = file_.bytes();
  const uint64_t end = std::min<uint64_t>(text.size(), at + kCheckpointSpacing);
  const uint64_t chunkEnd =
      std::min<uint64_t>(text.size(), (at / kScanChunkSize + 1) * kScanChunkSize);
  // The byte after the interval tells a CR at its end from a CR LF; past
  // the chunk it is read without mapping it.
  int next = -1;
  if (end < chunkEnd) {
    next = static_cast<unsigned char>(text[end]);
  } else if (char byte; end < text.size() && file_.peek(end, {&byte, 1}) == 1) {
    next = static_cast<unsigned char>(byte);
  }
  const BreakCount counted = CountLineBreaksAndHighBytes(text.substr(at, end - at), next);
  // Each interval has its own element, so threads need no lock here. An interval has at most 65536
  // breaks, which fits.
  breaks_[at / kCheckpointSpacing] = uint32_t(counted.breaks);
  // An interval of bytes below 80h is valid UTF-8 and skips the second pass.
  if (counted.highBytes) noteStrayByte(FirstStrayByte(file_, at, end));
  const size_t chunk = size_t(at / kScanChunkSize);
  // fetch_sub gives the value before it, so 1 means this call finished the chunk. Its acq_rel
  // order hands the breaks_ written by other threads to the one that then sets counted_.
  if (intervalsLeft_[chunk].fetch_sub(1, std::memory_order_acq_rel) != 1) return false;
  counted_[chunk].store(true, std::memory_order_release);
  return true;
}

// Part of a chunk is refused because its intervalsLeft_ would not reach zero and count() would
// wait on. A claim can't be given back: taken_ is never reset.
bool LineIndex::claimChunk(const ScanChunk& chunk) {
  if (ready() || chunk.begin % kScanChunkSize != 0 ||
      chunk.end != std::min(file_.size(), chunk.begin + kScanChunkSize))
    return false;
  return !taken_[chunk.begin / kScanChunkSize].exchange(true);
}

void LineIndex::countWindow(uint64_t begin, uint64_t end) {
  bool chunkCounted = false;
  // countInterval() must stand first in the "or"; the other way round, a finished chunk would skip
  // the intervals after it.
  for (uint64_t at = begin; at < end; at += kCheckpointSpacing)
    chunkCounted = countInterval(at) || chunkCounted;
  // The count may be waiting for the chunk to end.
  if (!chunkCounted) return;
  { std::lock_guard lock(mutex_); }
  // counted_ is set outside mutex_. Taking the lock once before notifying keeps the signal from
  // falling between the waiter's check and its sleep, where it would be lost.
  searchCounted_.notify_all();
}

// Pauses are counted, so several may overlap. Chunks already being scanned are finished; only
// taking new ones is held back.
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

// Stops at the first gap: with chunks 0, 1 and 3 counted, only 0 and 1 are added. Intervals with 5
// and 3 breaks turn {0} into {0, 5, 8}, one entry more than the intervals taken.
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
  // A failed exchange reloads `seen`, so the loop ends as soon as another thread has noted an
  // earlier byte.
  for (uint64_t seen = firstStray_.load(); offset < seen;)
    if (firstStray_.compare_exchange_weak(seen, offset)) break;
}

void LineIndex::wait() const {
  wait(std::stop_token{});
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

// With totals {0, 5, 8} two intervals are counted: offset 70000 lies in interval 1 and is
// answered, offset 131072 begins interval 2 and is not.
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
  // For offset 70000 this adds the total at 65536, the breaks in the 4464 bytes after it, and 1 as
  // lines are numbered from 1.
  return checkpoints[k] + CountLineBreaks(text.substr(from, offset - from), next) + 1;
}

uint64_t LineIndex::lineOf(uint64_t offset) const {
  wait();
  // The offset after a final break would give one line too many: in "a\n" offset 2 gives 2, cut to
  // 1.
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
