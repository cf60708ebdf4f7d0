#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <thread>
#include <vector>

#include "os/file_map.h"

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

 private:
  void count(std::stop_token stop);
  void noteStrayByte(uint64_t offset);

  const os::FileMap& file_;
  std::vector<uint64_t> checkpoints_;  // breaks before checkpoint k; the last is the total
  uint64_t lines_ = 1;
  std::atomic<bool> ready_{false};
  std::atomic<uint64_t> firstStray_{~uint64_t(0)};
  mutable std::mutex mutex_;
  mutable std::condition_variable done_;
  std::jthread counter_;  // last: stopped and joined before the rest goes
};

}  // namespace text
