#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <optional>
#include <stop_token>
#include <thread>
#include <vector>

#include "os/file_map.h"
#include "text/parallel_scan.h"
#include "text/text_reading.h"

namespace text {

// The line numbers of a mapped file, kept sparse: the number of line
// breaks before every checkpoint (one per 64 KiB), so the index of a file
// of any size stays small. A file larger than one scan chunk is counted in
// the background on a few threads as soon as the index is made, a smaller
// one at once; the questions below wait for the count to be complete. Lines are counted as
// CountLineBreaks does; an empty text is one empty line. The same pass
// looks for bytes that are no UTF-8, which tell the text's reading.
class LineIndex {
 public:
  static constexpr uint64_t kCheckpointSpacing = 64 * 1024;

  // The file must stay mapped, unchanged, while the index lives.
  explicit LineIndex(const os::FileMap& file);
  // Stops a count still running.
  ~LineIndex();
  LineIndex(const LineIndex&) = delete;
  LineIndex& operator=(const LineIndex&) = delete;

  bool ready() const { return ready_.load(std::memory_order_acquire); }

  // While a Pause lives, the count takes no more chunks, and a search has
  // the processors to itself; the count goes on after it, from where it
  // was.
  class Pause {
   public:
    explicit Pause(const LineIndex& index);
    ~Pause();
    Pause(const Pause&) = delete;
    Pause& operator=(const Pause&) = delete;

   private:
    const LineIndex& index_;
  };
  // A search that runs while the lines are counted counts those of the
  // chunks it reads in its own pass, so that each is read once: it claims a
  // whole chunk (false when the count has it already), then counts each
  // window of it, of whole checkpoint intervals, in any order, all of them.
  bool claimChunk(const ScanChunk& chunk);
  void countWindow(uint64_t begin, uint64_t end);
  // Waits for the count, or for a stop request (then false).
  bool wait(std::stop_token stop) const;
  // While the count runs: the lines it counted from the file's start on
  // (those whose break it found), and the number of the line that holds
  // the byte at offset once the count has reached it (none before). Both
  // are exact once it is done.
  uint64_t linesCountedFromStart() const;
  std::optional<uint64_t> lineIfCounted(uint64_t offset) const;
  // The first byte that is no UTF-8 among those counted so far, or
  // kNoStrayByte.
  uint64_t firstStrayByte() const { return firstStray_.load(std::memory_order_relaxed); }
  void wait() const;

  uint64_t lineCount() const;
  // The number (from 1) of the line that holds the byte at offset.
  uint64_t lineOf(uint64_t offset) const;
  // Where line number `line` starts; numbers beyond the last line give the
  // last line, 0 gives the first.
  uint64_t startOfLine(uint64_t line) const;
  // Where line `line` starts, once the count has reached the break before
  // it (none before, nor for a line beyond the last).
  std::optional<uint64_t> startIfCounted(uint64_t line) const;

 private:
  void count(std::stop_token stop);
  // Counts the interval from checkpoint offset `at`; true when that was
  // the last of its chunk to be counted.
  bool countInterval(uint64_t at);
  void noteStrayByte(uint64_t offset);
  // Adds the checkpoints of the chunks counted, as far as they follow one
  // another from the start; with mutex_ held.
  void takeCountedChunks() const;
  // The number of the line that holds the byte at offset, by checkpoints
  // that reach it.
  uint64_t lineAfter(const std::vector<uint64_t>& checkpoints, uint64_t offset) const;
  // Where the line after `wanted` breaks starts, by checkpoints that reach
  // the last of them.
  uint64_t startAfterBreaks(const std::vector<uint64_t>& checkpoints, uint64_t wanted) const;

  const os::FileMap& file_;
  // Breaks per interval between checkpoints, each written by the scan of
  // its chunk (the count's or a search's: the one that took the chunk),
  // which marks the chunk counted once the last of its intervals is.
  std::vector<uint32_t> breaks_;
  std::vector<std::atomic<bool>> counted_, taken_;
  std::vector<std::atomic<uint32_t>> intervalsLeft_;
  mutable int pauses_ = 0;  // Pause objects alive, under mutex_
  // Breaks before checkpoint k, as far as the chunks are counted from the
  // start on (countedChunks_ of them); once the count is done, the last is
  // the total.
  mutable std::vector<uint64_t> checkpoints_{0};
  mutable size_t countedChunks_ = 0;
  uint64_t lines_ = 1;
  std::atomic<bool> ready_{false};
  std::atomic<uint64_t> firstStray_{kNoStrayByte};
  mutable std::mutex mutex_;
  mutable std::condition_variable_any done_;
  // A chunk that a search took is counted.
  std::condition_variable_any searchCounted_;
  std::jthread counter_;  // last: stopped and joined before the rest goes
};

}  // namespace text
