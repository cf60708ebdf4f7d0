#pragma once

#include <sys/types.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace shell {

// An archive as it was before a run that may append to it in place, as
// `zip -g` and `tar -r` do: such a run writes over the archive's end (a
// zip's central directory and end record, a tar's end blocks), so one that
// fails part-way (a full disk, a kill) leaves an archive no tool reads, and
// the members of the runs before with it. The guard keeps that end, and
// puts it back after a failed run: the archive is then as it was before.
class AppendGuard {
 public:
  // Keeps the end of the archive file at `path` (ArchiveFileOf). None when
  // there is no archive yet: a failed run then leaves nothing to lose.
  static std::optional<AppendGuard> Take(const std::string& path);

  enum class PutBack {
    kAsItWas,   // the run left the archive as it was
    kPutBack,   // it had written over the archive's end, which is back
    kReplaced,  // the run made a new archive in the old one's place: left alone
    kFailed,    // the end could not be put back (errno set)
  };
  PutBack putBack() const;
  const std::string& path() const { return path_; }

 private:
  AppendGuard() = default;

  std::string path_;
  dev_t device_ = 0;
  ino_t inode_ = 0;
  uint64_t size_ = 0;
  std::vector<unsigned char> end_;  // the archive's last bytes
};

// How many of a zip archive's last bytes an append writes over: its central
// directory and end records, found from the end record (of zip64 too).
// Empty when `tail` (the file's last bytes, `fileSize` in all) holds no end
// record.
std::optional<uint64_t> ZipBytesAfterMembers(const std::vector<unsigned char>& tail,
                                             uint64_t fileSize);

}  // namespace shell
