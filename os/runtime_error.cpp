/*
 * Keeps one process-wide cleanup pointer, which a fatal exit runs before it reports, and maps
 * errno values to the report's numbers.
 */
#include "os/runtime_error.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>

namespace os {
namespace {
Cleanup cleanup = nullptr;
}

void SetRunTimeErrorCleanup(Cleanup c) {
  cleanup = c;
}

void RunCleanup() {
  if (Cleanup c = cleanup) {
    // Cleared before the call, so a cleanup that itself ends in a run-time error is not entered
    // again.
    cleanup = nullptr;
    c();
  }
}

void RunTimeError(int code) {
  RunCleanup();
  std::fprintf(stderr, "Runtime error %d\n", code);
  std::fflush(stderr);
  std::exit(code);
}

int IoErrorNumber(int errnoValue, bool writing) {
  switch (errnoValue) {
    case ENOENT:
      return 2;
    case ENOTDIR:
      return 3;
    case EMFILE:
    case ENFILE:
      return 4;
    case EACCES:
    case EPERM:
    case EROFS:
    case EISDIR:
      return 5;
    case EBADF:
      return 6;
    default:
      return writing ? kDiskWriteError : kDiskReadError;
  }
}

}  // namespace os
