#pragma once

#include <sys/types.h>

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "os/fatal_signals.h"

namespace os {

// The existence test of file names: a name is an existing file when it is not
// empty, the system can tell its attributes and it is not a directory. Symbolic
// links are followed; a dangling one names nothing. Devices, FIFOs and sockets
// exist (their attribute is "system"); opening them is refused elsewhere.
bool FileExists(std::string_view name);

// Whether the name is a program here: an executable regular file (programs
// carry no extension on this host).
bool IsExecutableFile(std::string_view name);

// Owns one descriptor and closes it when dropped.
class FileHandle {
 public:
  FileHandle() = default;
  explicit FileHandle(int fd) : fd_(fd) {}
  FileHandle(FileHandle&& other) noexcept : fd_(other.fd_) { other.fd_ = -1; }
  FileHandle& operator=(FileHandle&& other) noexcept;
  FileHandle(const FileHandle&) = delete;
  FileHandle& operator=(const FileHandle&) = delete;
  ~FileHandle();

  int fd() const { return fd_; }
  explicit operator bool() const { return fd_ >= 0; }

  // Closes now; false (errno set) when the system reports a failed close,
  // which callers of record files treat as an I/O error.
  bool close();

 private:
  int fd_ = -1;
};

// Opens an existing file for reading and writing, the one open mode of the
// record files. Refused (empty handle, errno set) when the file is read-only,
// that is lacks the owner write bit, also for root who could write it anyway
// (EACCES); and when it is not a regular file (EISDIR for a directory, EACCES
// otherwise), so a FIFO or device is never opened in a way that could wait.
FileHandle OpenReadWrite(const std::string& path);

// Reads up to buffer.size() bytes from offset, going on after partial reads.
// Returns the count read (less only at end of file), or -1 with errno set.
long ReadFully(int fd, std::span<uint8_t> buffer, off_t offset);

// Where WriteFully writes: at an offset, or (kAtPosition) where the
// descriptor stands, the only way for a pipe or a terminal.
inline constexpr off_t kAtPosition = -1;

// The one loop that writes a whole buffer: all of bytes, going on after
// partial and interrupted writes. False (errno) on error; a write that makes
// no progress fails with ENOSPC, as a full disk does.
bool WriteFully(int fd, std::span<const uint8_t> bytes, off_t offset = kAtPosition);
bool WriteFully(int fd, std::string_view text, off_t offset = kAtPosition);

// Appends everything from offset to end of file to out; false (errno) on error.
bool ReadToEnd(int fd, off_t offset, std::vector<uint8_t>& out);

// The file a save of path must replace: path with its symbolic links
// followed, also when the last one dangles (its target is then created).
// Relative paths stay relative to the current directory.
std::string ResolveSymlinks(const std::string& path);

// Mode and owner a replacement file takes over.
struct FileOwnership {
  mode_t mode = 0;
  uid_t uid = uid_t(-1);  // -1: leave as created
  gid_t gid = gid_t(-1);
};

// Ownership of a new file: `mode` (by default the usual 0666) less the
// process's umask.
FileOwnership NewFileOwnership(mode_t mode = 0666);
// Mode and owner of an open file; false (errno) when they cannot be told.
bool GetOwnership(const FileHandle& file, FileOwnership& out);

// A file that is to take the place of `target` (already resolved, see
// ResolveSymlinks) once it is complete, made in target's directory. It has
// no name at all (O_TMPFILE) where the file system allows that, so nothing
// of it can stay behind, whatever ends the program; elsewhere it has a
// hidden temporary name, which a failure, the end of this object and every
// signal the program can catch remove again. One that is never put in
// place is a scratch file: dropping it leaves nothing behind.
class NewFileBeside {
 public:
  explicit NewFileBeside(const std::string& target);
  ~NewFileBeside();
  NewFileBeside(const NewFileBeside&) = delete;
  NewFileBeside& operator=(const NewFileBeside&) = delete;

  // False (errno set) when no file could be made beside target.
  explicit operator bool() const { return bool(file_); }
  int fd() const { return file_.fd(); }
  // A name the file can be opened by while this object lives: its temporary
  // name, or a nameless file's link in /proc.
  std::string path() const;

  // Gives the file owner's mode (and owner, where permitted), flushes it to
  // disk and renames it over target. False (errno set) on failure: target
  // is then as it was and nothing is left of the new file.
  bool putInPlace(const FileOwnership& owner);

 private:
  void removeName();

  std::string target_, directory_, base_;
  std::string name_;  // empty while the file has no name
  FileHandle file_;
  std::unique_ptr<RemovedOnFatalSignal> removedOnSignal_;
};

enum class ReplaceStatus {
  kOk,
  kCreateFailed,  // no new file could be made beside the target
  kWriteFailed,   // writing, flushing or putting it in place failed
};

// Replaces the file `target` (already resolved) by one holding exactly
// `bytes`, through a NewFileBeside given `owner`'s mode and owner. On
// failure errno says why, target is as it was and no temporary file
// remains.
ReplaceStatus ReplaceFile(const std::string& target, std::span<const uint8_t> bytes,
                          const FileOwnership& owner);

// The current directory as the system spells it ("" when it cannot be told).
std::string CurrentDirectory();

}  // namespace os
