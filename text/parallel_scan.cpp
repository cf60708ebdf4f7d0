/*
 * Spreads a byte range over worker threads that draw chunk numbers from one shared counter. The
 * search for a first or last hit is built on that scan: workers share the best offset so far,
 * which also tells when to stop handing out chunks.
 */
#include "text/parallel_scan.h"

#include <algorithm>
#include <atomic>
#include <optional>
#include <thread>
#include <vector>

#include "os/parallel.h"

namespace text {
namespace {

// Every processor the machine has, as many as a scan will take.
constexpr unsigned kMaxScanThreads = 256;

}  // namespace

void ScanInParallel(const os::FileMap& file, uint64_t begin, uint64_t end, ScanOrder order,
                    const std::function<void(const ScanChunk&)>& scan,
                    const std::function<bool(const ScanChunk&)>& wanted, std::stop_token stop,
                    const std::function<bool(const ScanChunk&)>& take) {
  end = std::min(end, file.size());
  if (begin >= end) return;
  const uint64_t first = begin / kScanChunkSize;
  // For the range from 3 to 5 MiB, `first` is 1 and `count` 2: the chunks are 3 to 4 and 4 to 5
  // MiB, cut to the range at both ends.
  const uint64_t count = (end - 1) / kScanChunkSize - first + 1;
  auto chunkAt = [&](uint64_t k) {
    const uint64_t n = order == ScanOrder::Forward ? first + k : first + count - 1 - k;
    return ScanChunk{std::max(begin, n * kScanChunkSize), std::min(end, (n + 1) * kScanChunkSize)};
  };

  std::atomic<uint64_t> next{0};
  auto work = [&] {
    for (;;) {
      const uint64_t k = next.fetch_add(1);
      if (k >= count || stop.stop_requested()) return;
      const ScanChunk chunk = chunkAt(k);
      // Every later chunk is unwanted too, so this worker is done.
      if (wanted && !wanted(chunk)) return;
      // A refused chunk says nothing about later ones, so the worker goes on.
      if (take && !take(chunk)) continue;
      scan(chunk);
      file.doneWith(chunk.begin, chunk.end - chunk.begin);
    }
  };

  const unsigned threads = unsigned(std::min<uint64_t>(count, os::WorkerThreads(kMaxScanThreads)));
  if (threads <= 1) {
    work();
    return;
  }
  // The threads use this call's locals by reference; the vector's destructor joins them before
  // those locals go.
  std::vector<std::jthread> workers;
  workers.reserve(threads);
  for (unsigned t = 0; t < threads; ++t) workers.emplace_back(work);
}

std::optional<uint64_t> FirstInParallel(
    const os::FileMap& file, uint64_t begin, uint64_t end, ScanOrder order,
    const std::function<std::optional<uint64_t>(const ScanChunk&)>& find, std::stop_token stop) {
  constexpr uint64_t kNone = ~uint64_t(0);
  const bool forward = order == ScanOrder::Forward;
  // Here kNone must lose every comparison.
  auto better = [&](uint64_t a, uint64_t b) {
    return b == kNone || (a != kNone && (forward ? a < b : a > b));
  };
  std::atomic<uint64_t> best{kNone};
  ScanInParallel(
      file, begin, end, order,
      [&](const ScanChunk& chunk) {
        const uint64_t hit = find(chunk).value_or(kNone);
        // A failed exchange reloads `seen`, and the hit is compared again with the newer best.
        for (uint64_t seen = best; better(hit, seen) && !best.compare_exchange_weak(seen, hit);) {
        }
      },
      // Chunks beyond the best found so far can hold no better one.
      [&](const ScanChunk& chunk) {
        const uint64_t found = best.load();
        return found == kNone || (forward ? found >= chunk.begin : found < chunk.end);
      },
      stop);
  // After a stop even a found offset is dropped, since a chunk with a better one may have been
  // skipped.
  if (best == kNone || stop.stop_requested()) return std::nullopt;
  return best.load();
}

}  // namespace text
