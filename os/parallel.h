#pragma once

#include <cstddef>
#include <functional>

namespace os {

// How many threads a job spread over the processors takes: one a
// processor, at least one and at most `most`.
unsigned WorkerThreads(unsigned most = 8);

// Runs work(0) to work(count - 1) side by side, each on a thread of its own
// but the last, which runs on the calling thread; returns when all are done.
void InParallel(size_t count, const std::function<void(size_t)>& work);

}  // namespace os
