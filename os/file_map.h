#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

struct stat;

namespace os {

// A regular file mapped read-only into memory, so that files of any size
// can be read without loading them: a page comes in from the page cache
// when it is first touched. A file that takes more than half the memory
// the system has available is mapped for reading from start to end (the
// system reads ahead) and lets the pages of a range go once a scan is
// done with them (doneWith), so that a scan through it never holds all of
// it resident; a smaller one keeps them, so the next scan finds them in
// place instead of bringing each page in again. Should
// another program shorten the file meanwhile, the bytes that are gone read
// as zeros.
//
// A file that reports size 0 may still have content that only reading
// gives (the files of /proc and of some other kernel file systems): such a
// file is read into memory instead, up to a bound.
class FileMap {
 public:
  FileMap() = default;
  FileMap(FileMap&& other) noexcept;
  FileMap& operator=(FileMap&& other) noexcept;
  FileMap(const FileMap&) = delete;
  FileMap& operator=(const FileMap&) = delete;
  ~FileMap();

  // Maps the file at path, replacing what was mapped before only when it
  // succeeds; a file of size 0 is read, at most readLimit bytes of it.
  // Returns 0, or the system's error number: EISDIR for a directory, EACCES
  // for anything else that is not a regular file (a FIFO or device is never
  // opened in a way that could wait, nor is a file of size 0 read so).
  static constexpr uint64_t kReadLimit = uint64_t(64) << 20;
  int open(const std::string& path, uint64_t readLimit = kReadLimit);
  // Why open() gave `error` for path, in the user's words ("not a regular
  // file", "no such file").
  static std::string WhyNotOpened(const std::string& path, int error);
  void close();
  // Whether the file was read, and had more to read than the limit.
  bool cut() const { return cut_; }

  bool isOpen() const { return fd_ >= 0; }
  // Whether the file at path is no longer the one mapped as it was mapped:
  // another file, or this one grown, shortened or written since. A path
  // that names nothing now counts only the mapped file's own changes.
  bool changedSince(const std::string& path) const;
  // Whether path names nothing now: the file was deleted or moved away
  // (what was mapped still reads as it was).
  static bool GoneFrom(const std::string& path);
  uint64_t size() const { return size_; }
  // All of the file's bytes (empty for an empty file).
  std::string_view bytes() const { return {data_, size_t(size_)}; }

  // Reads bytes from offset into out through the descriptor, without mapping
  // anything; returns the count read (less only at the end of the file).
  size_t peek(uint64_t offset, std::span<char> out) const;

  // Whether the file's pages stay in memory once read (it takes at most
  // half the memory available, or it was read).
  bool keepsPages() const { return keptResident_ || !read_.empty(); }
  // A scan is done with the range: a file too large to keep resident lets
  // go of the pages that lie wholly inside it (the file's last page counts
  // as whole); touching them again brings them back. Pages shared with
  // bytes outside the range stay.
  void doneWith(uint64_t offset, uint64_t length) const;

 private:
  // What tells one state of a file from another.
  struct Stamp {
    uint64_t device = 0, inode = 0, size = 0, modified = 0;  // modified in ns
    bool operator==(const Stamp&) const = default;
  };
  static Stamp StampOf(const struct ::stat& st);

  // Reads a file of size 0 into read_; 0 or the system's error number.
  int readWhole(int fd, uint64_t readLimit);

  int fd_ = -1;
  const char* data_ = nullptr;  // the mapping, or read_'s bytes
  std::vector<char> read_;      // a file that was read rather than mapped
  bool cut_ = false;
  bool keptResident_ = false;  // small enough for its pages to stay
  uint64_t size_ = 0;
  Stamp stamp_;
};

}  // namespace os
