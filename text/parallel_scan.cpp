#include "text/parallel_scan.h"

#include <algorithm>
#include <atomic>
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
      if (take && !take(chunk)) continue;
      file.adviseSequential(chunk.begin, chunk.end - chunk.begin);
      scan(chunk);
      file.doneWith(chunk.begin, chunk.end - chunk.begin);
    }
  };

  const unsigned threads = unsigned(std::min<uint64_t>(count, os::WorkerThreads(kMaxScanThreads)));
  if (threads <= 1) {
    work();
    return;
  }
  std::vector<std::jthread> workers;
  workers.reserve(threads);
  for (unsigned t = 0; t < threads; ++t) workers.emplace_back(work);
}

}  // namespace text
