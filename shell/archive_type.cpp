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
  return head.size() >= 7 && head[2] == '-' && head[3] == 'l' && (head[4] == 'h' || head[4] == 'z') &&
         head[6] == '-';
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
  if (HasAt(head, 0, "\xFD" "7zXZ\0"sv)) return ArchiveType::Xz;
  if (HasAt(head, 0, "BZh"sv)) return ArchiveType::Bzip2;
  if (HasAt(head, 0, "\x1F\x8B"sv)) return ArchiveType::Gzip;
  if (HasAt(head, 0, "\x60\xEA"sv)) return ArchiveType::Arj;
  if (HasAt(head, 257, "ustar"sv)) return ArchiveType::Tar;
  if (IsLzh(head)) return ArchiveType::Lzh;
  if (IsArc(head)) return ArchiveType::Arc;
  if (EndsAsZip(tail)) return ArchiveType::Zip;
  return ArchiveType::Unknown;
}

ArchiveType ArchiveTypeOfFile(const std::string& path) {
  const os::FileHandle file(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
  struct stat st {};
  if (!file || ::fstat(file.fd(), &st) != 0 || !S_ISREG(st.st_mode)) return ArchiveType::Unknown;
  std::vector<unsigned char> head(kHeadBytes), tail(kTailBytes);
  const long headRead = os::ReadFully(file.fd(), head, 0);
  const off_t tailStart = std::max<off_t>(0, st.st_size - off_t(kTailBytes));
  const long tailRead = os::ReadFully(file.fd(), tail, tailStart);
  head.resize(size_t(std::max(headRead, 0L)));
  tail.resize(size_t(std::max(tailRead, 0L)));
  return RecogniseArchive(head, tail);
}

std::string_view TypeName(ArchiveType type) {
  constexpr std::array<std::string_view, 12> kNames = {
      "", "ZIP", "7Z", "LZH", "ARJ", "ARC", "RAR", "CAB", "GZIP", "BZIP2", "XZ", "TAR"};
  return kNames[size_t(type)];
}

}  // namespace shell
