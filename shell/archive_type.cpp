#include "shell/archive_type.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <vector>

#include "os/files.h"

namespace shell {
namespace {

using Bytes = std::span<const unsigned char>;

bool HasAt(Bytes bytes, size_t offset, std::string_view magic) {
  return bytes.size() >= offset + magic.size() &&
         std::memcmp(bytes.data() + offset, magic.data(), magic.size()) == 0;
}

// An lzh header: its method, such as "-lh5-", from the third byte.
bool IsLzh(Bytes head) {
  return head.size() >= 7 && head[2] == '-' && head[3] == 'l' &&
         (head[4] == 'h' || head[4] == 'z') && head[6] == '-';
}

// An arc header: the mark 1Ah, a method from 1 to 11, and a member name of
// at most 12 characters ended by a NUL.
bool IsArc(Bytes head) {
  if (head.size() < 15 || head[0] != 0x1A || head[1] < 1 || head[1] > 11) return false;
  return std::find(head.begin() + 2, head.begin() + 15, 0) != head.begin() + 15;
}

// The end record of a zip's central directory, which closes every zip
// (and a zip behind a program that unpacks it): within the last 64 KiB and
// 22 bytes of the file.
bool EndsAsZip(Bytes tail) {
  constexpr std::string_view kEnd{"PK\x05\x06", 4};
  if (tail.size() < 22) return false;
  for (size_t at = tail.size() - 22 + 1; at-- > 0;)
    if (HasAt(tail, at, kEnd)) return true;
  return false;
}

uint64_t LittleEndian(Bytes bytes, size_t offset, size_t count) {
  uint64_t value = 0;
  for (size_t i = count; i-- > 0;) value = value << 8 | bytes[offset + i];
  return value;
}

// A 7z start header at `at`: the mark, major version 0, and the offset and
// size of the next header, which ends the archive and so the file.
bool Is7zStartAt(Bytes bytes, size_t at, uint64_t fileSize) {
  using std::string_view_literals::operator""sv;
  if (!HasAt(bytes, at, "7z\xBC\xAF\x27\x1C"sv) || bytes.size() < at + 32 || bytes[at + 6] != 0)
    return false;
  const uint64_t offset = LittleEndian(bytes, at + 12, 8), size = LittleEndian(bytes, at + 20, 8);
  return offset <= fileSize && size <= fileSize && at + 32 + offset + size == fileSize;
}

// A RAR mark at `at` followed by the archive's main header: in RAR 4 a
// block of type 73h of at least 13 bytes, in RAR 5 (after a CRC) a header
// whose type, after its size, is 1.
bool IsRarStartAt(Bytes bytes, size_t at) {
  using std::string_view_literals::operator""sv;
  if (HasAt(bytes, at, "Rar!\x1A\x07\x00"sv))
    return bytes.size() >= at + 14 && bytes[at + 9] == 0x73 &&
           LittleEndian(bytes, at + 12, 2) >= 13;
  if (!HasAt(bytes, at, "Rar!\x1A\x07\x01\x00"sv)) return false;
  size_t p = at + 12;  // after the mark and the CRC: the size, a number of 7-bit groups
  while (p < bytes.size() && p < at + 15 && (bytes[p] & 0x80)) ++p;
  return p + 1 < bytes.size() && bytes[p + 1] == 1;
}

bool IsProgram(Bytes head) {
  using std::string_view_literals::operator""sv;
  return HasAt(head, 0, "MZ"sv) || HasAt(head, 0,
                                         "\x7F"
                                         "ELF"sv);
}

// Bytes enough for every mark: tar's "ustar" stands at 257.
constexpr size_t kHeadBytes = 512;
constexpr size_t kTailBytes = 65536 + 22;

}  // namespace

ArchiveType RecogniseArchive(Bytes head, Bytes tail) {
  using std::string_view_literals::operator""sv;
  if (HasAt(head, 0, "PK\x03\x04"sv) || HasAt(head, 0, "PK\x05\x06"sv) ||
      HasAt(head, 0, "PK\x07\x08"sv))
    return ArchiveType::Zip;
  if (HasAt(head, 0, "7z\xBC\xAF\x27\x1C"sv)) return ArchiveType::SevenZip;
  if (HasAt(head, 0, "Rar!\x1A\x07"sv)) return ArchiveType::Rar;
  if (HasAt(head, 0, "MSCF\0\0\0\0"sv)) return ArchiveType::Cab;
  if (HasAt(head, 0,
            "\xFD"
            "7zXZ\0"sv))
    return ArchiveType::Xz;
  if (HasAt(head, 0, "BZh"sv)) return ArchiveType::Bzip2;
  if (HasAt(head, 0, "\x1F\x8B"sv)) return ArchiveType::Gzip;
  if (HasAt(head, 0, "\x60\xEA"sv)) return ArchiveType::Arj;
  if (HasAt(head, 257, "ustar"sv)) return ArchiveType::Tar;
  if (IsLzh(head)) return ArchiveType::Lzh;
  if (IsArc(head)) return ArchiveType::Arc;
  if (EndsAsZip(tail)) return ArchiveType::Zip;
  return ArchiveType::Unknown;
}

ArchiveType RecogniseBehindStub(Bytes start, uint64_t fileSize) {
  if (!IsProgram(start)) return ArchiveType::Unknown;
  for (size_t at = 1; at + 8 <= start.size(); ++at) {
    if (start[at] == '7' && Is7zStartAt(start, at, fileSize)) return ArchiveType::SevenZip;
    if (start[at] == 'R' && IsRarStartAt(start, at)) return ArchiveType::Rar;
  }
  return ArchiveType::Unknown;
}

ArchiveType ArchiveTypeOfFile(const std::string& path) {
  const os::FileHandle file(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
  struct stat st {};
  if (!file || ::fstat(file.fd(), &st) != 0 || !S_ISREG(st.st_mode)) return ArchiveType::Unknown;
  // The bytes read from offset, as many as there are up to `count`.
  const auto read = [&](off_t offset, size_t count) {
    std::vector<unsigned char> bytes(count);
    bytes.resize(size_t(std::max(os::ReadFully(file.fd(), bytes, offset), 0L)));
    return bytes;
  };
  const std::vector<unsigned char> head = read(0, kHeadBytes);
  if (IsProgram(head)) {
    const ArchiveType behind = RecogniseBehindStub(read(0, kStubSearchBytes), uint64_t(st.st_size));
    if (behind != ArchiveType::Unknown) return behind;
  }
  return RecogniseArchive(head,
                          read(std::max<off_t>(0, st.st_size - off_t(kTailBytes)), kTailBytes));
}

std::string_view TypeName(ArchiveType type) {
  constexpr std::array<std::string_view, 12> kNames = {"",    "ZIP", "7Z",   "LZH",   "ARJ", "ARC",
                                                       "RAR", "CAB", "GZIP", "BZIP2", "XZ",  "TAR"};
  return kNames[size_t(type)];
}

}  // namespace shell
