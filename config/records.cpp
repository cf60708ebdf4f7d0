/*
 * Keeps both configuration records as raw byte images and gives their fields meaning through fixed
 * offsets. The string getters and setters pick a layout constant and pass it with the bytes to
 * ReadString or WriteString, which hold the shared rules for length bytes and capacities. Nothing
 * is cached beside the bytes, so a change is at once part of what a save writes. The offsets are
 * the file format: moving one makes existing files read wrongly.
 */
#include "config/records.h"

#include <algorithm>
#include <cassert>

namespace config {
namespace {

// Defaults file layout. Bytes 0-21, 582-825 and 906-985 are reserved. The
// PKLITE default does not follow the other six: it comes after the middle
// reserved area.
constexpr size_t kPath = DefaultsRecord::kPathCapacity;
// A field takes its capacity plus one length byte, so the next one starts at 22 + 1 + 79 = 102.
constexpr StringField kProgramDir{22, kPath};
// Indexed by the ToolKind value, so the entries must stay in the enum's order; swapping two would
// exchange those kinds' paths in existing files.
constexpr std::array<StringField, kToolKindCount> kDefaultPaths = {{
    {102, kPath},  // tkArchive
    {182, kPath},  // tkUnarchive
    {262, kPath},  // tkViewer
    {342, kPath},  // tkExeMaker
    {422, kPath},  // tkScan
    {502, kPath},  // tkClean
    {826, kPath},  // tkPkLite
}};
constexpr size_t kKeepLogOffset = 986;
constexpr StringField kLogFileName{987, DefaultsRecord::kLogFileNameCapacity};
constexpr StringField kDefaultExt{1000, DefaultsRecord::kDefaultExtCapacity};
// Checks 1000 + 1 + 3 = 1004. It ties down the end of the layout; a slip in an earlier offset
// passes unnoticed.
static_assert(kDefaultExt.offset + 1 + kDefaultExt.capacity == DefaultsRecord::kSize);

// Tool configuration layout: six strings back to back, nothing reserved.
constexpr StringField kConfigFileName{0, ToolConfig::kConfigFileNameCapacity};
// 255 is the longest text a one-byte length can count, so this field cannot grow within the
// format.
constexpr StringField kDescription{80, ToolConfig::kDescriptionCapacity};
constexpr StringField kProgramPath{336, ToolConfig::kProgramPathCapacity};
constexpr StringField kProgramName{416, ToolConfig::kProgramNameCapacity};
constexpr StringField kOptions{425, ToolConfig::kOptionsCapacity};
constexpr StringField kTargetDir{466, ToolConfig::kTargetDirCapacity};
static_assert(kTargetDir.offset + 1 + kTargetDir.capacity == ToolConfig::kSize);

}  // namespace

// The text is taken by length, not up to a zero byte, so zeros inside it are kept. A length byte
// of 200 in a 79-byte field gives 79 characters.
std::string ReadString(std::span<const uint8_t> record, StringField field) {
  assert(field.offset + 1 + field.capacity <= record.size());
  size_t length = std::min<size_t>(record[field.offset], field.capacity);
  const uint8_t* text = record.data() + field.offset + 1;
  return std::string(reinterpret_cast<const char*>(text), length);
}

bool WriteString(std::span<uint8_t> record, StringField field, std::string_view text) {
  assert(field.offset + 1 + field.capacity <= record.size());
  // Tested before the first write so that a refusal leaves length and text matching. It also keeps
  // the cast below lossless, as no capacity here exceeds 255.
  if (text.size() > field.capacity) return false;
  record[field.offset] = uint8_t(text.size());
  // Writing "AB" over "WXYZ" leaves the length 2 and the bytes "ABYZ".
  std::copy(text.begin(), text.end(), record.begin() + ptrdiff_t(field.offset + 1));
  return true;
}

std::string DefaultsRecord::programDir() const {
  return ReadString(bytes_, kProgramDir);
}
bool DefaultsRecord::setProgramDir(std::string_view dir) {
  return WriteString(bytes_, kProgramDir, dir);
}

std::string DefaultsRecord::defaultPath(ToolKind kind) const {
  // The array index is unchecked: kind must be below kToolKindCount.
  return ReadString(bytes_, kDefaultPaths[kind]);
}
bool DefaultsRecord::setDefaultPath(ToolKind kind, std::string_view path) {
  return WriteString(bytes_, kDefaultPaths[kind], path);
}

bool DefaultsRecord::keepLog() const {
  return bytes_[kKeepLogOffset] != 0;
}
void DefaultsRecord::setKeepLog(bool keep) {
  // Setting true turns another non-zero byte from a file into 1, which the bytewise operator==
  // sees as a change.
  bytes_[kKeepLogOffset] = keep ? 1 : 0;
}

std::string DefaultsRecord::logFileName() const {
  return ReadString(bytes_, kLogFileName);
}
bool DefaultsRecord::setLogFileName(std::string_view name) {
  return WriteString(bytes_, kLogFileName, name);
}

std::string DefaultsRecord::defaultExt() const {
  return ReadString(bytes_, kDefaultExt);
}
bool DefaultsRecord::setDefaultExt(std::string_view ext) {
  return WriteString(bytes_, kDefaultExt, ext);
}

std::string ToolConfig::configFileName() const {
  return ReadString(bytes_, kConfigFileName);
}
bool ToolConfig::setConfigFileName(std::string_view name) {
  return WriteString(bytes_, kConfigFileName, name);
}

std::string ToolConfig::description() const {
  return ReadString(bytes_, kDescription);
}
bool ToolConfig::setDescription(std::string_view text) {
  return WriteString(bytes_, kDescription, text);
}

std::string ToolConfig::programPath() const {
  return ReadString(bytes_, kProgramPath);
}
bool ToolConfig::setProgramPath(std::string_view path) {
  return WriteString(bytes_, kProgramPath, path);
}

std::string ToolConfig::programName() const {
  return ReadString(bytes_, kProgramName);
}
bool ToolConfig::setProgramName(std::string_view name) {
  return WriteString(bytes_, kProgramName, name);
}

std::string ToolConfig::options() const {
  return ReadString(bytes_, kOptions);
}
bool ToolConfig::setOptions(std::string_view options) {
  return WriteString(bytes_, kOptions, options);
}

std::string ToolConfig::targetDir() const {
  return ReadString(bytes_, kTargetDir);
}
bool ToolConfig::setTargetDir(std::string_view target) {
  return WriteString(bytes_, kTargetDir, target);
}

}  // namespace config
