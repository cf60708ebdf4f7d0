#include "shell/archive_contents.h"

#include <archive.h>
#include <archive_entry.h>
#include <locale.h>

#include <algorithm>
#include <vector>

#include "os/utf8.h"
#include "screen/text_columns.h"

namespace shell {
namespace {

// The formats an archive may have; others (mtree, which a text file can
// pass for, raw data) are no archives to list.
void SupportFormats(struct ::archive* a, ArchiveContents::LzhNames lzhNames,
                    ArchiveContents::Crc crc) {
  archive_read_support_filter_all(a);
  for (int (*support)(struct ::archive*) :
       {archive_read_support_format_7zip, archive_read_support_format_ar,
        archive_read_support_format_cab, archive_read_support_format_cpio,
        archive_read_support_format_iso9660, archive_read_support_format_lha,
        archive_read_support_format_rar, archive_read_support_format_rar5,
        archive_read_support_format_tar, archive_read_support_format_xar,
        archive_read_support_format_zip})
    support(a);
  // Read a byte a letter, each byte of an lzh's name comes back as it is,
  // whatever code page wrote it.
  archive_read_set_options(a, lzhNames == ArchiveContents::LzhNames::Bytes
                                  ? "lha:hdrcharset=ISO-8859-1"
                                  : "lha:hdrcharset=CP932");
  if (crc == ArchiveContents::Crc::Skipped) archive_read_set_options(a, "zip:ignorecrc32");
}

ArchiveFormat FormatOf(int format) {
  switch (format & ARCHIVE_FORMAT_BASE_MASK) {
    case ARCHIVE_FORMAT_ZIP:
      return ArchiveFormat::Zip;
    case ARCHIVE_FORMAT_7ZIP:
      return ArchiveFormat::SevenZip;
    case ARCHIVE_FORMAT_LHA:
      return ArchiveFormat::Lzh;
    case ARCHIVE_FORMAT_TAR:
      return ArchiveFormat::Tar;
    case ARCHIVE_FORMAT_RAR:
    case ARCHIVE_FORMAT_RAR_V5:
      return ArchiveFormat::Rar;
    case ARCHIVE_FORMAT_CAB:
      return ArchiveFormat::Cab;
    case ARCHIVE_FORMAT_ISO9660:
      return ArchiveFormat::Iso;
    case ARCHIVE_FORMAT_CPIO:
      return ArchiveFormat::Cpio;
    default:
      return ArchiveFormat::Other;
  }
}

// The bytes of a text whose letters are all below 256, one byte each.
std::string Latin1Bytes(std::string_view utf8) {
  std::string bytes;
  for (size_t at = 0; at < utf8.size();) {
    const size_t start = at;
    const char32_t ch = os::DecodeUtf8(utf8, at);
    bytes += ch < 0x100 ? char(ch) : utf8[start];
  }
  return bytes;
}

// A 7z's name made from bytes that are no UTF-8: p7zip keeps each such
// byte B as the letter EF00h + B, and takes it back so on its command line.
std::string SevenZipBytes(std::string_view utf8) {
  std::string bytes;
  for (size_t at = 0; at < utf8.size();) {
    const size_t start = at;
    const char32_t ch = os::DecodeUtf8(utf8, at);
    if (ch >= 0xEF80 && ch <= 0xEFFF) {
      bytes += char(ch - 0xEF00);
    } else {
      bytes.append(utf8.substr(start, at - start));
    }
  }
  return bytes;
}

// The name as the archive stores it (see ArchiveMember::name).
std::string StoredName(struct ::archive_entry* entry, ArchiveFormat format,
                       ArchiveContents::LzhNames lzhNames) {
  const char* local = archive_entry_pathname(entry);
  const char* utf8 = archive_entry_pathname_utf8(entry);
  if (format == ArchiveFormat::Lzh && utf8)
    return lzhNames == ArchiveContents::LzhNames::Bytes ? Latin1Bytes(utf8) : utf8;
  if (format == ArchiveFormat::SevenZip && utf8) return SevenZipBytes(utf8);
  if (local) return local;
  return utf8 ? utf8 : "";
}

// While it lives, libarchive gives texts in UTF-8, whatever the program's
// locale: it turns names into the locale's code set, which in the C
// locale holds no letter beyond ASCII.
class InUtf8 {
 public:
  InUtf8() {
    static const locale_t utf8 = ::newlocale(LC_CTYPE_MASK, "C.UTF-8", locale_t(0));
    if (utf8) old_ = ::uselocale(utf8);
  }
  ~InUtf8() {
    if (old_) ::uselocale(old_);
  }
  InUtf8(const InUtf8&) = delete;
  InUtf8& operator=(const InUtf8&) = delete;

 private:
  locale_t old_ = locale_t(0);
};

}  // namespace

ArchiveContents::ArchiveContents(const std::string& path, LzhNames lzhNames, Crc crc)
    : archive_(archive_read_new()), lzhNames_(lzhNames) {
  const InUtf8 texts;
  if (!archive_) {
    error_ = "out of memory";
    return;
  }
  SupportFormats(archive_, lzhNames_, crc);
  // A mapped archive is read where it lies, without a copy of its bytes;
  // one that cannot be mapped, through reads.
  constexpr size_t kBlock = size_t(1) << 16;
  const bool mapped = map_.open(path) == 0 && !map_.cut() && map_.size() > 0;
  if (mapped) {
    archive_read_set_callback_data(archive_, this);
    archive_read_set_read_callback(archive_, &ArchiveContents::ReadMapped);
    archive_read_set_skip_callback(archive_, &ArchiveContents::SkipMapped);
    archive_read_set_seek_callback(archive_, &ArchiveContents::SeekMapped);
  }
  if ((mapped ? archive_read_open1(archive_)
              : archive_read_open_filename(archive_, path.c_str(), kBlock)) != ARCHIVE_OK) {
    const char* why = archive_error_string(archive_);
    error_ = why ? why : "not an archive";
  }
}

la_ssize_t ArchiveContents::ReadMapped(struct ::archive*, void* self, const void** buffer) {
  ArchiveContents& contents = *static_cast<ArchiveContents*>(self);
  const std::string_view bytes = contents.map_.bytes();
  const uint64_t at = std::min<uint64_t>(contents.position_, bytes.size());
  *buffer = bytes.data() + at;
  contents.position_ = bytes.size();
  return la_ssize_t(bytes.size() - at);
}

la_int64_t ArchiveContents::SkipMapped(struct ::archive*, void* self, la_int64_t request) {
  ArchiveContents& contents = *static_cast<ArchiveContents*>(self);
  const uint64_t left = contents.map_.size() - std::min(contents.position_, contents.map_.size());
  const uint64_t skipped = std::min(uint64_t(std::max<la_int64_t>(request, 0)), left);
  contents.position_ += skipped;
  return la_int64_t(skipped);
}

la_int64_t ArchiveContents::SeekMapped(struct ::archive*, void* self, la_int64_t offset,
                                       int whence) {
  ArchiveContents& contents = *static_cast<ArchiveContents*>(self);
  const int64_t base = whence == SEEK_SET   ? 0
                       : whence == SEEK_CUR ? int64_t(contents.position_)
                                            : int64_t(contents.map_.size());
  if (base + offset < 0) return ARCHIVE_FATAL;
  contents.position_ = uint64_t(base + offset);
  return la_int64_t(contents.position_);
}

ArchiveContents::~ArchiveContents() {
  if (archive_) archive_read_free(archive_);
}

std::optional<ArchiveMember> ArchiveContents::next() {
  if (!error_.empty()) return std::nullopt;
  const InUtf8 texts;
  struct ::archive_entry* entry = nullptr;
  const int status = archive_read_next_header(archive_, &entry);
  if (status == ARCHIVE_EOF) return std::nullopt;
  if (status < ARCHIVE_WARN) {
    const char* why = archive_error_string(archive_);
    error_ = why ? why : "the archive cannot be read";
    return std::nullopt;
  }
  format_ = FormatOf(archive_format(archive_));
  ArchiveMember member;
  member.name = StoredName(entry, format_, lzhNames_);
  member.folder = archive_entry_filetype(entry) == AE_IFDIR;
  if (archive_entry_filetype(entry) == AE_IFLNK)
    if (const char* target = archive_entry_symlink(entry)) member.linkTarget = target;
  member.encrypted = archive_entry_is_data_encrypted(entry) > 0;
  member.size = archive_entry_size_is_set(entry) ? uint64_t(archive_entry_size(entry)) : 0;
  member.modified = archive_entry_mtime_is_set(entry) ? int64_t(archive_entry_mtime(entry)) : 0;
  return member;
}

bool ArchiveContents::read(const std::function<bool(std::span<const char>)>& take, uint64_t limit) {
  const InUtf8 texts;
  // The blocks as libarchive holds them, without a copy; the holes of a
  // sparse member read as zeros.
  static const std::vector<char> kZeros(size_t(1) << 16, '\0');
  uint64_t done = 0;
  const auto give = [&](const char* bytes, uint64_t size) {
    const size_t count = size_t(std::min(size, limit - done));
    done += count;
    return take({bytes, count}) && done < limit;
  };
  for (;;) {
    const void* block = nullptr;
    size_t size = 0;
    la_int64_t offset = 0;
    const int status = archive_read_data_block(archive_, &block, &size, &offset);
    if (status == ARCHIVE_EOF) return true;
    // A warning of the data is a check that failed (a CRC): the bytes given
    // are not the member's.
    if (status < ARCHIVE_OK) {
      const char* why = archive_error_string(archive_);
      error_ = why ? why : "the member cannot be read";
      return false;
    }
    while (done < uint64_t(offset) && done < limit)
      if (!give(kZeros.data(), std::min<uint64_t>(kZeros.size(), uint64_t(offset) - done)))
        return true;
    if (done >= limit || (size > 0 && !give(static_cast<const char*>(block), size))) return true;
  }
}

ArchiveListing ListArchive(const std::string& path) {
  ArchiveListing listing;
  ArchiveContents contents(path);
  while (std::optional<ArchiveMember> member = contents.next())
    listing.members.push_back(std::move(*member));
  listing.format = contents.format();
  listing.error = contents.error();
  std::vector<ArchiveMember>& members = listing.members;
  for (ArchiveMember& member : members) member.shown = screen::ShownText(member.name);
  if (listing.format != ArchiveFormat::Lzh ||
      std::all_of(members.begin(), members.end(),
                  [](const ArchiveMember& member) { return os::IsValidUtf8(member.name); }))
    return listing;
  // Names that are no UTF-8 in an lzh are Japanese more often than not.
  ArchiveContents japanese(path, ArchiveContents::LzhNames::CodePage932);
  for (ArchiveMember& member : members) {
    const std::optional<ArchiveMember> read = japanese.next();
    if (!read) break;
    if (!os::IsValidUtf8(member.name) && os::IsValidUtf8(read->name) && !read->name.empty())
      member.shown = read->name;
  }
  return listing;
}

}  // namespace shell
