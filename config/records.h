#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "config/tool_kind.h"

namespace config {

// A string field of a record: a length byte, then `capacity` bytes of which
// the first `length` are the text. The bytes after the text are not part of
// the value but are carried through unchanged, as are reserved areas, so
// records round-trip byte for byte. Texts are the host's bytes, unconverted.
struct StringField {
  size_t offset;
  size_t capacity;
};

// A length byte above the capacity (a damaged file) reads as the capacity,
// so a field never takes in its neighbour's bytes.
std::string ReadString(std::span<const uint8_t> record, StringField field);
// Writes the length byte and the text only. A text longer than the capacity
// is refused (false, nothing changed): cut, it would name another file.
bool WriteString(std::span<uint8_t> record, StringField field, std::string_view text);

// The record of the defaults file "JVCFG.dta", held as its byte image.
class DefaultsRecord {
 public:
  static constexpr size_t kSize = 1004;
  using Bytes = std::array<uint8_t, kSize>;

  static constexpr size_t kPathCapacity = 79;  // ProgramDir and every default path
  static constexpr size_t kLogFileNameCapacity = 12;
  static constexpr size_t kDefaultExtCapacity = 3;

  DefaultsRecord() = default;  // all zero: every text empty, no log
  explicit DefaultsRecord(const Bytes& bytes) : bytes_(bytes) {}

  const Bytes& bytes() const { return bytes_; }
  Bytes& bytes() { return bytes_; }
  void clear() { bytes_.fill(0); }

  // Directory of the shell program, ending in "/"; configuration files are
  // written into it and it is the search path of the tools started.
  std::string programDir() const;
  bool setProgramDir(std::string_view dir);
  // Full path of the default configuration file of a kind; empty for none.
  std::string defaultPath(ToolKind kind) const;
  bool setDefaultPath(ToolKind kind, std::string_view path);
  // Whether a log of archives made is kept; any non-zero byte is true.
  bool keepLog() const;
  void setKeepLog(bool keep);
  std::string logFileName() const;
  bool setLogFileName(std::string_view name);
  // Default archive extension, without the dot.
  std::string defaultExt() const;
  bool setDefaultExt(std::string_view ext);

  bool operator==(const DefaultsRecord&) const = default;

 private:
  Bytes bytes_{};
};

// One tool configuration, the whole content of a configuration file.
class ToolConfig {
 public:
  static constexpr size_t kSize = 546;
  using Bytes = std::array<uint8_t, kSize>;

  static constexpr size_t kConfigFileNameCapacity = 79;
  static constexpr size_t kDescriptionCapacity = 255;
  static constexpr size_t kProgramPathCapacity = 79;
  static constexpr size_t kProgramNameCapacity = 8;
  static constexpr size_t kOptionsCapacity = 40;
  static constexpr size_t kTargetDirCapacity = 79;

  ToolConfig() = default;  // all zero: every field empty
  explicit ToolConfig(const Bytes& bytes) : bytes_(bytes) {}

  const Bytes& bytes() const { return bytes_; }
  Bytes& bytes() { return bytes_; }
  void clear() { bytes_.fill(0); }

  // The configuration's own name: its file's base name without directory
  // and extension. Nothing checks that the two agree.
  std::string configFileName() const;
  bool setConfigFileName(std::string_view name);
  std::string description() const;
  bool setDescription(std::string_view text);
  // Directory of the tool program: empty, or ending in "/" or ":".
  std::string programPath() const;
  bool setProgramPath(std::string_view path);
  // The tool program's file name.
  std::string programName() const;
  bool setProgramName(std::string_view name);
  // Command options passed to the tool, as written.
  std::string options() const;
  bool setOptions(std::string_view options);
  // What the tool works on: a directory, or for the virus tools a drive,
  // directory or file as typed.
  std::string targetDir() const;
  bool setTargetDir(std::string_view target);

  bool operator==(const ToolConfig&) const = default;

 private:
  Bytes bytes_{};
};

}  // namespace config
