/*
 * Ends the program on a fatal error: the registered cleanup runs first, then the report goes to
 * stderr, then exit runs the atexit handlers.
 */
#include "os/runtime_error.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace os {
namespace {
Cleanup cleanup = nullptr;
}

void SetRunTimeErrorCleanup(Cleanup c) {
  cleanup = c;
}

void RunCleanup() {
  if (Cleanup c = cleanup) {
    // Cleared before the call, so a cleanup that itself ends in RunTimeError is not entered again.
    cleanup = nullptr;
    c();
  }
}

void RunTimeError(int code, std::string_view what) {
  RunCleanup();
  if (what.empty()) {
    std::fprintf(stderr, "Runtime error %d\n", code);
  } else {
    // A string_view need not end in a null, so its length is passed.
    std::fprintf(stderr, "Runtime error %d: %.*s\n", code, int(what.size()), what.data());
  }
  std::fflush(stderr);
  std::exit(code);
}

std::string IoFailureText(std::string_view path, int errnoValue) {
  return std::string(path) + ": " + std::strerror(errnoValue);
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
      // ENOSPC on a write, for example, gives 101.
      return writing ? kDiskWriteError : kDiskReadError;
  }
}

}  // namespace os
