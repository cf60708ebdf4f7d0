#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "config/records.h"
#include "config/tool_kind.h"

namespace samples {

// The folder of a working directory that holds our wrappers (copied there
// by the set-up), the log kept and the archive extension offered.
inline constexpr std::string_view kWrapperDir = "bin/";
inline constexpr std::string_view kLogFileName = "JEVO.LOG";
inline constexpr std::string_view kDefaultExt = "zip";

// One ready-made configuration. Texts may hold "{work}", which stands for
// the working directory (ending in "/").
struct Sample {
  config::ToolKind kind;
  std::string_view name;  // ConfigFileName and base name of its file
  std::string_view description;
  bool wrapped;  // the program is one of our wrappers in kWrapperDir
  std::string_view program;
  std::string_view options;
  std::string_view target;
};

// Every sample; the first of each kind belongs to the zip family, which the
// defaults file makes the default.
const std::vector<Sample>& Samples();

// The file name of a sample: its name and its kind's extension.
std::string FileName(const Sample& sample);

// The record of a sample for the working directory `work` (ending in "/").
// Empty, with the reason in `error`, when a text does not fit its field.
std::optional<config::ToolConfig> MakeConfig(const Sample& sample, std::string_view work,
                                             std::string& error);

// The defaults record of a working directory: ProgramDir is the directory,
// the zip family is the default of every kind, a log is kept. Empty, with
// the reason in `error`, when a path does not fit its field.
std::optional<config::DefaultsRecord> MakeDefaults(std::string_view work, std::string& error);

}  // namespace samples
