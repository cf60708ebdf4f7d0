#pragma once

#include <cstdint>

#include "os/file_map.h"
#include "os/glyphs.h"

namespace text {

// A file's text has one reading (os::TextReading): as UTF-8 when all of it
// is valid UTF-8, else as the PC character set. The first bytes of a file
// decide at first; a stray byte found later decides again.
inline constexpr uint64_t kReadingSample = 64 * 1024;
// The reading of the first kReadingSample bytes (a character that the
// sample cuts counts as valid).
os::TextReading SampleReading(const os::FileMap& file);

// The first character, read as UTF-8, of bytes [floor, ceiling) of the file
// that starts at or after `at`. Any byte but a continuation byte starts a
// character; a continuation byte does unless a valid sequence that began up
// to three bytes before holds it. The bytes are read without mapping them.
uint64_t CharacterAtOrAfter(const os::FileMap& file, uint64_t at, uint64_t floor, uint64_t ceiling);

// The first byte of [begin, end) of the file that is no UTF-8, or
// kNoStrayByte; a character that starts before `end` is read whole, past it
// without mapping the bytes there, so a scan chunk by chunk maps each of
// its bytes once.
inline constexpr uint64_t kNoStrayByte = ~uint64_t(0);
uint64_t FirstStrayByte(const os::FileMap& file, uint64_t begin, uint64_t end);

}  // namespace text
