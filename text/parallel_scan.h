#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <stop_token>

#include "os/file_map.h"

namespace text {

// The bytes [begin, end) of a file that one call of a scan looks at.
struct ScanChunk {
  uint64_t begin = 0, end = 0;
};

enum class ScanOrder { Forward, Backward };

// Chunks start at multiples of this size, so that their pages can be let go
// one chunk at a time.
inline constexpr uint64_t kScanChunkSize = uint64_t(2) << 20;

// Scans the bytes [begin, end) of a mapped file chunk by chunk on a thread
// a processor (in the calling thread alone when it is one chunk). Chunks are
// handed out in order, from the start or from the end, and `scan` may be
// called for several at once; it reads only its chunk's bytes from the
// mapping (bytes beyond it through FileMap::peek, which maps nothing). Each
// chunk is done with (FileMap::doneWith) once it is scanned, so a scan of a
// file too large for memory keeps little of it resident. `wanted`, when given, is asked before each
// chunk is handed out, and must say no to every chunk after one it refused (in the order of the
// scan); refused chunks are skipped. `take`, when given, is asked of each chunk handed out whether
// to scan it: one it refuses (another scan has it) is left as it is, its pages too. A stop request
// skips the rest. Returns when every chunk handed out has been scanned.
void ScanInParallel(const os::FileMap& file, uint64_t begin, uint64_t end, ScanOrder order,
                    const std::function<void(const ScanChunk&)>& scan,
                    const std::function<bool(const ScanChunk&)>& wanted = {},
                    std::stop_token stop = {},
                    const std::function<bool(const ScanChunk&)>& take = {});

// The first (Forward) or last (Backward) of the offsets that `find` gives
// for the chunks of [begin, end), scanned as ScanInParallel scans them;
// chunks that lie past the best offset found so far are skipped. None when
// no chunk gave one, or when stopped.
std::optional<uint64_t> FirstInParallel(
    const os::FileMap& file, uint64_t begin, uint64_t end, ScanOrder order,
    const std::function<std::optional<uint64_t>(const ScanChunk&)>& find,
    std::stop_token stop = {});

}  // namespace text
