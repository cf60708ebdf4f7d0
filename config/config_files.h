#pragma once

#include <array>
#include <string_view>

#include "config/records.h"
#include "config/tool_kind.h"

namespace config {

// Always this bare name: the file is the one in the current directory at the
// moment of each call, which moves with every change of directory.
inline constexpr std::string_view kDefaultsFileName = "JVCFG.dta";

// Failures of opening or saving a file are shown to the user and the
// program goes on. The dialogs layer lies above this one, so each program
// installs its message box here at start. A message may name the file it is
// about (empty for none), which is shown as spelt after the message. With
// none installed the message goes to standard error as "title: message" and
// ": file".
using MessageReporter = void (*)(std::string_view message, std::string_view title,
                                 std::string_view file);
void SetMessageReporter(MessageReporter reporter);
void ReportMessage(std::string_view message, std::string_view title, std::string_view file = {});

// The program's one defaults record and its default configuration of each
// kind (index by ToolKind). Both live for the whole run; every change is made
// here first and a save writes the complete record.
using ToolConfigs = std::array<ToolConfig, kToolKindCount>;
DefaultsRecord& Defaults();
ToolConfigs& LoadedConfigs();

// Every open of an existing record file is for reading and writing, so a
// read-only file cannot even be loaded. A record file shorter than its
// record, and a failed read or close after the open of a load, end the
// program with a run-time error (os::RunTimeError). A save that cannot
// write (a file that cannot be opened or made, a full disk, a directory
// gone) says so, naming the file and why ("Not Saved, Read-only file"), and
// leaves the record in memory as it was, so that it can be saved again.

// Fills Defaults() from the defaults file. False, silently, when there is no
// such file (a directory of that name counts as none); false after a message
// when it cannot be opened.
bool LoadDefaults();
// Writes Defaults() over the start of an existing defaults file, keeping any
// bytes after the record. False, silently, when there is no file; false
// after a message when it cannot be opened or written.
bool OverwriteDefaults();
// Makes the defaults file hold just the record (an existing one is
// replaced); a message when that fails.
void CreateDefaults();
// Every save of the defaults file: overwrite, and create only where there
// was no file or it could not be opened.
void SaveDefaults();
// A new record when none could be loaded: all zero but ProgramDir, which
// becomes the current directory ending in "/"; then saved.
void InitDefaults();

// Fills config from the file at path; on false config is as it was. False,
// silently, for a missing file; after a message when it cannot be opened.
bool LoadToolConfig(std::string_view path, ToolConfig& config);
// What a read of a record file found.
enum class RecordFileState {
  kRead,
  kMissing,
  kFolder,
  kNotAFile,  // a FIFO, device or socket
  kReadOnly,  // refused, as every open is for reading and writing
  kCannotOpen,
  kTooShort,  // shorter than its record
  kReadFailed,
};
// Fills config from the file at path, for a caller that goes on past a file
// that cannot be read: nothing is shown and the program never ends here. On
// anything but kRead config is as it was; with kCannotOpen and kReadFailed
// errno tells why.
RecordFileState ReadToolConfig(std::string_view path, ToolConfig& config);
// Writes config over the start of an existing file, keeping any bytes after
// it. False, silently, when there is no file; after a message when it cannot
// be opened or written.
bool OverwriteToolConfig(std::string_view path, const ToolConfig& config);
// Makes the file at path hold just config (an existing one is replaced); when
// the file cannot be made, a message and nothing is written.
void CreateToolConfig(std::string_view path, const ToolConfig& config);
// The save of a configuration file: overwrite, and create only where there
// was no file or it could not be opened.
void SaveToolConfig(std::string_view path, const ToolConfig& config);

}  // namespace config
