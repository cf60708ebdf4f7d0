#pragma once

#include <cstdint>
#include <optional>

namespace os {

// What limits the memory this process can still take: what the system
// reports available, and the room left under the process's address-space
// and data-segment limits. A missing figure sets no limit.
struct MemoryFigures {
  std::optional<uint64_t> systemAvailable;    // MemAvailable of /proc/meminfo
  std::optional<uint64_t> addressSpaceLimit;  // RLIMIT_AS, none when unlimited
  uint64_t addressSpaceUsed = 0;              // VmSize of /proc/self/status
  std::optional<uint64_t> dataLimit;          // RLIMIT_DATA, none when unlimited
  uint64_t dataUsed = 0;                      // VmData of /proc/self/status
};

// The figures of this process now.
MemoryFigures CurrentMemoryFigures();

// The least of the available memory and the room under each limit (none
// left under a limit already exceeded).
uint64_t FreeMemory(const MemoryFigures& figures);
// The free memory of this process now.
uint64_t FreeMemory();

}  // namespace os
