/*
 * Spreads numbered pieces of work over threads.
 */
#include "os/parallel.h"

#include <algorithm>
#include <thread>
#include <vector>

namespace os {

unsigned WorkerThreads(unsigned most) {
  // hardware_concurrency may return 0; raising `most` to 1 keeps clamp's bounds in order.
  return std::clamp(std::thread::hardware_concurrency(), 1u, std::max(most, 1u));
}

void InParallel(size_t count, const std::function<void(size_t)>& work) {
  std::vector<std::thread> threads;
  for (size_t i = 0; i + 1 < count; ++i) threads.emplace_back(work, i);
  if (count > 0) work(count - 1);
  for (std::thread& t : threads) t.join();
}

}  // namespace os
