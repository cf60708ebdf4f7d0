/*
 * Works out how much memory this process can still take. CurrentMemoryFigures gathers the figures
 * from /proc and getrlimit, and FreeMemory reduces them to the smallest room. No error is
 * reported: an unreadable limit or system figure is left out, and unreadable usage counts as zero.
 */
#include "os/memory.h"

#include <sys/resource.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <limits>

namespace os {
namespace {

// The value in kB of a "Name:   123 kB" line of a /proc file, in bytes.
std::optional<uint64_t> ProcFigure(const char* path, const char* name) {
  std::FILE* file = std::fopen(path, "re");
  if (!file) return std::nullopt;
  std::optional<uint64_t> result;
  const size_t nameLength = std::strlen(name);
  char line[256];
  while (std::fgets(line, sizeof line, file)) {
    unsigned long long kilobytes = 0;
    // The colon check keeps a name from matching a longer one that begins with it. "VmSize:  2048
    // kB" gives 2048 * 1024 = 2097152.
    if (std::strncmp(line, name, nameLength) == 0 && line[nameLength] == ':' &&
        std::sscanf(line + nameLength + 1, "%llu", &kilobytes) == 1) {
      result = uint64_t(kilobytes) * 1024;
      break;
    }
  }
  std::fclose(file);
  return result;
}

std::optional<uint64_t> SoftLimit(int resource) {
  rlimit limit{};
  if (getrlimit(resource, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY) return std::nullopt;
  return uint64_t(limit.rlim_cur);
}

uint64_t RoomUnder(uint64_t limit, uint64_t used) {
  // Unsigned subtraction would wrap below zero: limit 100 with 130 used must give 0, not a huge
  // number.
  return used >= limit ? 0 : limit - used;
}

}  // namespace

MemoryFigures CurrentMemoryFigures() {
  MemoryFigures figures;
  figures.systemAvailable = ProcFigure("/proc/meminfo", "MemAvailable");
  figures.addressSpaceLimit = SoftLimit(RLIMIT_AS);
  figures.dataLimit = SoftLimit(RLIMIT_DATA);
  if (figures.addressSpaceLimit)
    figures.addressSpaceUsed = ProcFigure("/proc/self/status", "VmSize").value_or(0);
  if (figures.dataLimit) figures.dataUsed = ProcFigure("/proc/self/status", "VmData").value_or(0);
  return figures;
}

uint64_t FreeMemory(const MemoryFigures& f) {
  // The largest value leaves std::min unaffected, so it is also the result when no figure is
  // known.
  uint64_t free = f.systemAvailable.value_or(std::numeric_limits<uint64_t>::max());
  if (f.addressSpaceLimit)
    free = std::min(free, RoomUnder(*f.addressSpaceLimit, f.addressSpaceUsed));
  if (f.dataLimit) free = std::min(free, RoomUnder(*f.dataLimit, f.dataUsed));
  return free;
}

uint64_t FreeMemory() {
  return FreeMemory(CurrentMemoryFigures());
}

}  // namespace os
