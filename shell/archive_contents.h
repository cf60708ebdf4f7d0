#pragma once

#include <cstdint>
#include <functional>
#include <limits>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "os/file_map.h"

struct archive;

namespace shell {

// What an archive holds, read with libarchive: to list its members for
// picking, to show one, and to check an archive just made. The configured
// tools still do every archive and de-archive run.

// One member of an archive.
struct ArchiveMember {
  // The name as the archive stores it, its folders joined by "/": the bytes
  // of a zip's or tar's name as they are, a 7z's in UTF-8 (but for the
  // bytes that are no UTF-8 which p7zip keeps as letters EF80h to EFFFh),
  // an lzh's the bytes of its header (lha tools read each of them as a
  // letter of its own, '\' included).
  std::string name;
  // The name as a list shows it (ListArchive): an lzh's that is no UTF-8
  // read in its own code page 932 (Shift JIS) when it reads as that; else
  // as the screen shows any text (screen::ShownText: in its one reading,
  // UTF-8 or the PC character set).
  std::string shown;
  bool folder = false;
  std::string linkTarget;  // a symbolic link's, as stored; empty for any other member
  bool encrypted = false;  // its data cannot be read without a password
  uint64_t size = 0;
  int64_t modified = 0;  // seconds since the epoch
};

// The kinds of archive libarchive reads here.
enum class ArchiveFormat { Other, Zip, SevenZip, Lzh, Tar, Rar, Cab, Iso, Cpio };

// One archive read from its start, member by member; nothing is ever
// written, whatever the archive holds.
class ArchiveContents {
 public:
  // How an lzh's names are read: a byte a letter, or in code page 932.
  enum class LzhNames { Bytes, CodePage932 };
  // Whether a zip member's bytes are checked against its CRC as they are
  // read: a reader that compares every byte itself may go without.
  enum class Crc { Checked, Skipped };
  explicit ArchiveContents(const std::string& path, LzhNames lzhNames = LzhNames::Bytes,
                           Crc crc = Crc::Checked);
  ~ArchiveContents();
  ArchiveContents(const ArchiveContents&) = delete;
  ArchiveContents& operator=(const ArchiveContents&) = delete;

  // Why the archive cannot be read (any more); empty while all is well.
  const std::string& error() const { return error_; }
  // The format of the archive, known once next() gave a member.
  ArchiveFormat format() const { return format_; }

  // The next member; none at the end of the archive, or on an error.
  std::optional<ArchiveMember> next();
  // Hands the data of the member next() gave last to `take`, block by
  // block, up to `limit` bytes or until `take` returns false; false
  // (error() says why) when it cannot be read. Unread data is passed over
  // by the next next().
  bool read(const std::function<bool(std::span<const char>)>& take,
            uint64_t limit = std::numeric_limits<uint64_t>::max());
  // Whether bytes read() gave lie in the archive as it is mapped, so that
  // they stay where they are while this lives (a stored member's do; what
  // libarchive inflates lasts until the next read).
  bool lies(std::span<const char> bytes) const {
    const std::string_view mapped = map_.isOpen() ? map_.bytes() : std::string_view();
    return !mapped.empty() && bytes.data() >= mapped.data() &&
           bytes.data() + bytes.size() <= mapped.data() + mapped.size();
  }

 private:
  // libarchive's reads of a mapped archive: all of it from the position on.
  static long ReadMapped(struct ::archive*, void* self, const void** buffer);
  static int64_t SkipMapped(struct ::archive*, void* self, int64_t request);
  static int64_t SeekMapped(struct ::archive*, void* self, int64_t offset, int whence);

  struct ::archive* archive_;
  os::FileMap map_;
  uint64_t position_ = 0;  // where libarchive reads the mapping next
  LzhNames lzhNames_;
  ArchiveFormat format_ = ArchiveFormat::Other;
  std::string error_;
};

// Every member of an archive, in the order the archive holds them, and
// why it could not be read to its end (then `members` holds those read
// before); `error` is empty when all of it was read.
struct ArchiveListing {
  std::vector<ArchiveMember> members;
  ArchiveFormat format = ArchiveFormat::Other;
  std::string error;
};
ArchiveListing ListArchive(const std::string& path);

}  // namespace shell
