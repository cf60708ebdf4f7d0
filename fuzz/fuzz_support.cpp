/*
 * Gives fuzz targets a scratch directory, whole-file reads and writes, a count of reported
 * messages and a way to observe run-time errors without ending. EnterScratchDirectory comes first,
 * since relative file names then land in the scratch directory and messages are counted.
 */
#include "fuzz/fuzz_support.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string_view>

#include "config/config_files.h"
#include "os/runtime_error.h"

namespace fuzz {
namespace {

int messages = 0;

void CountMessage(std::string_view, std::string_view, std::string_view) {
  ++messages;
}

struct RunTimeErrorReported {};

void ThrowInsteadOfEnding() {
  // The exception leaves the error report from within its cleanup, before the process is ended,
  // and is caught in EndsInRunTimeError.
  throw RunTimeErrorReported{};
}

std::filesystem::path scratch;

void RemoveScratch() {
  std::error_code ignored;
  std::filesystem::remove_all(scratch, ignored);
}

}  // namespace

void EnterScratchDirectory() {
  namespace fs = std::filesystem;
  const fs::path base =
      fs::is_directory("/dev/shm") ? fs::path("/dev/shm") : fs::temp_directory_path();
  std::string pattern = (base / "jevo-fuzz-XXXXXX").string();
  // mkdtemp replaces the X's in place, so pattern then holds the real name.
  if (!::mkdtemp(pattern.data()) || ::chdir(pattern.c_str()) != 0) {
    std::perror("scratch directory");
    std::abort();
  }
  scratch = pattern;
  std::atexit(&RemoveScratch);
  config::SetMessageReporter(&CountMessage);
}

void WriteFile(const std::string& name, std::span<const uint8_t> bytes) {
  std::ofstream out(name, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
  // Closing flushes the buffer, so the check below also sees late write errors.
  out.close();
  FUZZ_CHECK(out.good());
}

Bytes ReadFile(const std::string& name) {
  std::ifstream in(name, std::ios::binary);
  FUZZ_CHECK(in.good());
  return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

int MessageCount() {
  return messages;
}

void ResetMessages() {
  messages = 0;
}

bool EndsInRunTimeError(void (*body)(void*), void* context) {
  os::SetRunTimeErrorCleanup(&ThrowInsteadOfEnding);
  try {
    body(context);
  } catch (const RunTimeErrorReported&) {
    return true;  // the report already removed the cleanup
  }
  // Without this, a later run-time error would throw where nothing catches it.
  os::SetRunTimeErrorCleanup(nullptr);
  return false;
}

void CheckFailed(const char* what, const char* file, int line) {
  std::fprintf(stderr, "fuzz check failed: %s (%s:%d)\n", what, file, line);
  std::abort();
}

}  // namespace fuzz
