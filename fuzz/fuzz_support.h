#pragma once

// What the fuzz targets share: a scratch directory of their own, whole-file
// reads and writes, a check that stops the run with a readable reason, and a
// way to see a run-time error report without the process ending.

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace fuzz {

using Bytes = std::vector<uint8_t>;

// Makes a new directory (in memory where the system has /dev/shm, since every
// input is written to disk) and makes it current: the defaults file is always
// looked up there. Once per run, from LLVMFuzzerInitialize.
void EnterScratchDirectory();

void WriteFile(const std::string& name, std::span<const uint8_t> bytes);
Bytes ReadFile(const std::string& name);

// Messages the record layer shows (open failures), counted; installed by
// EnterScratchDirectory.
int MessageCount();
void ResetMessages();

// A run-time error report normally ends the process, which a fuzzer would
// count as a crash. While `body` runs, the report's terminal cleanup is
// replaced by one that throws instead, so the report shows here as true.
bool EndsInRunTimeError(void (*body)(void*), void* context);

template <typename F>
bool EndsInRunTimeError(F&& body) {
  return EndsInRunTimeError([](void* f) { (*static_cast<F*>(f))(); }, &body);
}

[[noreturn]] void CheckFailed(const char* what, const char* file, int line);

}  // namespace fuzz

// Stops the run (abort, so the fuzzer keeps the input) when cond is false.
#define FUZZ_CHECK(cond) ((cond) ? (void)0 : ::fuzz::CheckFailed(#cond, __FILE__, __LINE__))
