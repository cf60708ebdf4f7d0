#include "config/config_files.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "os/files.h"
#include "os/paths.h"
#include "os/runtime_error.h"

namespace config {
namespace {

constexpr std::string_view kOpenConfigFailed = "Error Opening Config file...";
constexpr std::string_view kOpenFailed = "Error Opening file...";
constexpr std::string_view kFileErrorTitle = " FILE ERROR ";
// Loading a tool configuration reports under this title, without the
// blanks the other file errors have.
constexpr std::string_view kConfigFileErrorTitle = "FILE ERROR";

MessageReporter reporter = nullptr;

// The record file as the report names it: in full.
std::string ShownPath(const std::string& path) {
  return os::AbsolutePath(path, os::CurrentDirectory());
}

[[noreturn]] void ReadFailure(const std::string& path) {
  const int error = errno;
  os::RunTimeError(os::IoErrorNumber(error, false), os::IoFailureText(ShownPath(path), error));
}

[[noreturn]] void TooShort(const std::string& path, size_t recordSize) {
  struct stat st {};
  const long long size = ::stat(path.c_str(), &st) == 0 ? (long long)st.st_size : 0;
  os::RunTimeError(os::kDiskReadError, ShownPath(path) + ": " + std::to_string(size) +
                                           " bytes, shorter than a record of " +
                                           std::to_string(recordSize));
}

// Reads a record file without a word to the user, whatever it turns out to be.
RecordFileState ReadRecord(const std::string& path, std::span<uint8_t> record) {
  struct stat st {};
  if (path.empty() || ::stat(path.c_str(), &st) != 0) return RecordFileState::kMissing;
  if (S_ISDIR(st.st_mode)) return RecordFileState::kFolder;
  if (!S_ISREG(st.st_mode)) return RecordFileState::kNotAFile;
  os::FileHandle file = os::OpenReadWrite(path);
  if (!file) {
    if (errno == ENOENT) return RecordFileState::kMissing;
    return (st.st_mode & S_IWUSR) == 0 ? RecordFileState::kReadOnly : RecordFileState::kCannotOpen;
  }
  // Read aside first: a read that fails leaves the record as it was.
  std::vector<uint8_t> buffer(record.size());
  const long count = os::ReadFully(file.fd(), buffer, 0);
  if (count < 0) return RecordFileState::kReadFailed;
  if (size_t(count) < record.size()) return RecordFileState::kTooShort;
  if (!file.close()) return RecordFileState::kReadFailed;
  std::copy(buffer.begin(), buffer.end(), record.begin());
  return RecordFileState::kRead;
}

bool LoadRecord(const std::string& path, std::span<uint8_t> record, std::string_view title) {
  if (!os::FileExists(path)) return false;
  switch (ReadRecord(path, record)) {
    case RecordFileState::kRead:
      return true;
    case RecordFileState::kMissing:
    case RecordFileState::kFolder:
      return false;  // gone since the test above
    case RecordFileState::kNotAFile:
    case RecordFileState::kReadOnly:
    case RecordFileState::kCannotOpen:
      ReportMessage(kOpenConfigFailed, title);
      return false;
    case RecordFileState::kTooShort:
      TooShort(path, record.size());
    case RecordFileState::kReadFailed:
      break;
  }
  ReadFailure(path);
}

// How an overwrite ended; each end but Written and NoFile has been reported.
enum class Overwrite { Written, NoFile, NotOpened, Failed };

// A save that could not write says why, naming the file as the system
// spells it, and leaves the record in memory as it was.
void ReportSaveFailure(const std::string& path, int error) {
  struct stat st {};
  const bool readOnly =
      error == EACCES && ::stat(path.c_str(), &st) == 0 && !(st.st_mode & S_IWUSR);
  const std::string why = readOnly ? "Read-only file" : std::strerror(error);
  ReportMessage("Not Saved, " + why, kFileErrorTitle, ShownPath(path));
}

Overwrite Failed(const std::string& path) {
  ReportSaveFailure(path, errno);
  return Overwrite::Failed;
}

Overwrite OverwriteRecord(const std::string& path, std::span<const uint8_t> record) {
  if (!os::FileExists(path)) return Overwrite::NoFile;
  os::FileHandle file = os::OpenReadWrite(path);
  if (!file) {
    ReportMessage(kOpenFailed, kFileErrorTitle);
    return Overwrite::NotOpened;
  }
  os::FileOwnership owner;
  if (!os::GetOwnership(file, owner)) return Failed(path);
  // The new file is the record followed by whatever the old one held
  // after it, so a longer file keeps its length and its tail.
  std::vector<uint8_t> image(record.begin(), record.end());
  if (!os::ReadToEnd(file.fd(), off_t(record.size()), image)) return Failed(path);
  switch (os::ReplaceFile(os::ResolveSymlinks(path), image, owner)) {
    case os::ReplaceStatus::kOk:
      break;
    case os::ReplaceStatus::kCreateFailed:
      // No new file can be made beside it (a directory the user may not
      // write into), but the file itself may be written: the record goes
      // over its start in place.
      if (!os::WriteFully(file.fd(), record, 0) || ::fsync(file.fd()) != 0) return Failed(path);
      break;
    case os::ReplaceStatus::kWriteFailed:
      return Failed(path);
  }
  if (!file.close()) return Failed(path);
  return Overwrite::Written;
}

// False, after saying why, when the file cannot be made or written: an
// existing file that cannot be opened for writing counts as that, as does a
// directory.
bool CreateRecord(const std::string& path, std::span<const uint8_t> record) {
  std::string target = os::ResolveSymlinks(path);
  os::FileOwnership owner = os::NewFileOwnership();
  {
    os::FileHandle existing = os::OpenReadWrite(target);
    if (existing) {
      // Replacing a file keeps its mode and owner.
      os::GetOwnership(existing, owner);
    } else if (errno != ENOENT) {
      ReportSaveFailure(path, errno);
      return false;
    }
  }
  if (os::ReplaceFile(target, record, owner) == os::ReplaceStatus::kOk) return true;
  ReportSaveFailure(path, errno);
  return false;
}

// Every save of a record file: overwrite, and create only where there was
// no file to overwrite or it could not be opened.
void SaveRecord(const std::string& path, std::span<const uint8_t> record) {
  const Overwrite overwrite = OverwriteRecord(path, record);
  if (overwrite == Overwrite::NoFile || overwrite == Overwrite::NotOpened)
    CreateRecord(path, record);
}

const std::string& DefaultsPath() {
  static const std::string path(kDefaultsFileName);
  return path;
}

}  // namespace

void SetMessageReporter(MessageReporter r) {
  reporter = r;
}

void ReportMessage(std::string_view message, std::string_view title, std::string_view file) {
  if (reporter) {
    reporter(message, title, file);
    return;
  }
  std::string line = std::string(title) + ": " + std::string(message);
  if (!file.empty()) (line += ": ") += file;
  std::fprintf(stderr, "%s\n", line.c_str());
}

DefaultsRecord& Defaults() {
  static DefaultsRecord defaults;
  return defaults;
}

ToolConfigs& LoadedConfigs() {
  static ToolConfigs configs;
  return configs;
}

bool LoadDefaults() {
  return LoadRecord(DefaultsPath(), Defaults().bytes(), kFileErrorTitle);
}

bool OverwriteDefaults() {
  return OverwriteRecord(DefaultsPath(), Defaults().bytes()) == Overwrite::Written;
}

void CreateDefaults() {
  CreateRecord(DefaultsPath(), Defaults().bytes());
}

void SaveDefaults() {
  SaveRecord(DefaultsPath(), Defaults().bytes());
}

void InitDefaults() {
  DefaultsRecord& defaults = Defaults();
  defaults.clear();
  std::string dir = os::CurrentDirectory();
  if (!dir.empty()) {
    if (dir.back() != '/') dir += '/';
    // Cut, it would name another directory; the user can set it on the
    // program options screen instead.
    if (!defaults.setProgramDir(dir))
      ReportMessage("Program directory name too long for the defaults file...", " ERROR ");
  }
  SaveDefaults();
}

bool LoadToolConfig(std::string_view path, ToolConfig& config) {
  return LoadRecord(std::string(path), config.bytes(), kConfigFileErrorTitle);
}

RecordFileState ReadToolConfig(std::string_view path, ToolConfig& config) {
  return ReadRecord(std::string(path), config.bytes());
}

bool OverwriteToolConfig(std::string_view path, const ToolConfig& config) {
  return OverwriteRecord(std::string(path), config.bytes()) == Overwrite::Written;
}

void CreateToolConfig(std::string_view path, const ToolConfig& config) {
  CreateRecord(std::string(path), config.bytes());
}

void SaveToolConfig(std::string_view path, const ToolConfig& config) {
  SaveRecord(std::string(path), config.bytes());
}

}  // namespace config
