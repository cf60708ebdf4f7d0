#include "shell/archive_log.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <string>
#include <tuple>

#include "config/config_files.h"
#include "dialogs/boxes.h"
#include "dialogs/text.h"
#include "os/files.h"
#include "os/runtime_error.h"

namespace shell {
namespace {

constexpr std::string_view kLineEnd = "\r\n";
constexpr uint8_t kEndOfFileMark = 0x1A;
// How far from its end a log is searched for an end-of-file mark.
constexpr size_t kMarkSearchLength = 128;

// Dates are local time.
std::tm Today() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  ::localtime_r(&now, &local);
  return local;
}

void ReportOpenFailure() {
  dialogs::MessageBox("Error Opening Log file...", " FILE ERROR ");
}

// A failed read, write or close of an open log ends the program.
[[noreturn]] void FailIo(bool writing) {
  const int error = errno;
  os::RunTimeError(os::IoErrorNumber(error, writing), os::IoFailureText(ArchiveLogPath(), error));
}

std::string TodaysEntry(std::string_view archivePath, const std::vector<std::string>& files) {
  return ArchiveLogEntry(LogDate(Today()), archivePath, files);
}

// An open log: where its old text ends (its end, or the first end-of-file
// mark among its last bytes) and the bytes from there on.
struct OldText {
  off_t end = 0;
  off_t size = 0;
  std::string after;
};

OldText ReadOldText(int fd) {
  struct stat st;
  if (::fstat(fd, &st) != 0) FailIo(false);
  const size_t tailLength = std::min<size_t>(kMarkSearchLength, size_t(st.st_size));
  const off_t tailStart = st.st_size - off_t(tailLength);
  std::array<uint8_t, kMarkSearchLength> tail;
  const long read = os::ReadFully(fd, std::span(tail.data(), tailLength), tailStart);
  if (read < 0) FailIo(false);
  const auto mark = std::find(tail.begin(), tail.begin() + read, kEndOfFileMark);
  return {tailStart + (mark - tail.begin()), st.st_size, std::string(mark, tail.begin() + read)};
}

}  // namespace

std::string LogDate(const std::tm& date) {
  static constexpr std::array<const char*, 7> kWeekdays = {"SUN", "MON", "TUE", "WED",
                                                           "THU", "FRI", "SAT"};
  static constexpr std::array<const char*, 12> kMonths = {"JAN", "FEB", "MAR", "APR", "MAY", "JUN",
                                                          "JUL", "AUG", "SEP", "OCT", "NOV", "DEC"};
  char text[32];
  std::snprintf(text, sizeof text, "%s %s %02d %04d", kWeekdays[size_t(date.tm_wday) % 7],
                kMonths[size_t(date.tm_mon) % 12], date.tm_mday, date.tm_year + 1900);
  return text;
}

std::string ArchiveLogEntry(std::string_view date, std::string_view archivePath,
                            const std::vector<std::string>& files) {
  std::string entry = "Process Date: " + std::string(date) + std::string(kLineEnd);
  entry += "File: " + dialogs::EscapeControls(archivePath) + " Contains the following files:";
  entry += kLineEnd;
  for (const std::string& file : files) {
    entry += dialogs::EscapeControls(file);
    entry += kLineEnd;
  }
  return entry;
}

std::string ArchiveLogPath() {
  const config::DefaultsRecord& defaults = config::Defaults();
  return defaults.programDir() + defaults.logFileName();
}

bool AppendArchiveLog(std::string_view archivePath, const std::vector<std::string>& files) {
  const std::string path = ArchiveLogPath();
  if (!os::FileExists(path)) return false;
  os::FileHandle file = os::OpenReadWrite(path);
  if (!file) {
    ReportOpenFailure();
    return true;
  }
  const OldText old = ReadOldText(file.fd());
  const std::string entry = TodaysEntry(archivePath, files);
  // The entry is written over what followed the old text, and only then is
  // the log cut after it: an entry that cannot be written whole is undone,
  // the old bytes and length put back, so the log stays as it was.
  if (!os::WriteFully(file.fd(), entry, old.end)) {
    const int error = errno;
    std::ignore = ::ftruncate(file.fd(), old.size);
    (void)os::WriteFully(file.fd(), old.after, old.end);
    errno = error;
    FailIo(true);
  }
  if (::ftruncate(file.fd(), old.end + off_t(entry.size())) != 0 || !file.close()) FailIo(true);
  return true;
}

void CreateArchiveLog(std::string_view archivePath, const std::vector<std::string>& files) {
  const std::string path = ArchiveLogPath();
  os::FileHandle file(::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666));
  if (!file) {
    ReportOpenFailure();
    return;
  }
  if (!os::WriteFully(file.fd(), TodaysEntry(archivePath, files), 0) || !file.close()) {
    // A log cut short is no log: the partial one is taken away.
    const int error = errno;
    ::unlink(os::ResolveSymlinks(path).c_str());
    errno = error;
    FailIo(true);
  }
}

}  // namespace shell
