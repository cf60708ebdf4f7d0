#include "shell/archive_reader.h"

#include <algorithm>
#include <array>
#include <filesystem>
#include <initializer_list>
#include <string_view>
#include <vector>

#include "config/config_files.h"
#include "dialogs/boxes.h"
#include "dialogs/prompts.h"
#include "dialogs/text.h"
#include "os/mask.h"
#include "os/paths.h"

namespace shell {
namespace {

using Type = ArchiveType;

// The programs known here, each with the types it reads.
struct Reader {
  std::string_view program;
  std::initializer_list<Type> types;
};

// 7-Zip reads most kinds; RAR only in some of its builds, so it is not
// counted on for it.
constexpr std::initializer_list<Type> kSevenZipTypes = {
    Type::SevenZip, Type::Zip,   Type::Lzh, Type::Arj, Type::Cab,
    Type::Gzip,     Type::Bzip2, Type::Xz,  Type::Tar};
constexpr std::initializer_list<Type> kTarTypes = {Type::Tar, Type::Gzip, Type::Bzip2, Type::Xz};

const std::array<Reader, 20> kReaders = {{
    {"unzip", {Type::Zip}},      {"jvunzip", {Type::Zip}},   {"zipinfo", {Type::Zip}},
    {"7z", kSevenZipTypes},      {"7za", kSevenZipTypes},    {"jv7zx", kSevenZipTypes},
    {"7zr", {Type::SevenZip}},   {"lha", {Type::Lzh}},       {"jvlhax", {Type::Lzh}},
    {"arj", {Type::Arj}},        {"jvarjx", {Type::Arj}},    {"arc", {Type::Arc}},
    {"jvarcx", {Type::Arc}},     {"unrar", {Type::Rar}},     {"cabextract", {Type::Cab}},
    {"tar", kTarTypes},          {"gunzip", {Type::Gzip}},   {"bunzip2", {Type::Bzip2}},
    {"unxz", {Type::Xz}},        {"xz", {Type::Xz}},
}};

// The configurations of a kind in the program directory, by file name.
std::vector<config::ToolConfig> ConfigsOfKind(config::ToolKind kind) {
  const std::string dir = config::Defaults().programDir();
  std::vector<std::string> paths;
  std::error_code error;
  for (const auto& entry : std::filesystem::directory_iterator(dir.empty() ? "." : dir, error)) {
    const std::string name = entry.path().filename().string();
    if (entry.is_regular_file(error) && os::MatchesMask(name, "*" + std::string(config::Extension(kind))))
      paths.push_back(entry.path().string());
  }
  std::sort(paths.begin(), paths.end());
  std::vector<config::ToolConfig> configs;
  for (const std::string& path : paths) {
    config::ToolConfig tool;
    if (config::LoadToolConfig(path, tool)) configs.push_back(tool);
  }
  return configs;
}

// The name a configuration is shown by: its file name, else its program.
std::string Shown(const config::ToolConfig& tool) {
  const std::string name = tool.configFileName().empty() ? tool.programName() : tool.configFileName();
  return dialogs::UpperCase(name);
}

}  // namespace

std::optional<bool> ReadsArchive(const config::ToolConfig& tool, ArchiveType type) {
  const std::string program = os::SplitPath(tool.programName()).name;
  const auto known = std::find_if(kReaders.begin(), kReaders.end(),
                                  [&](const Reader& r) { return r.program == program; });
  if (known == kReaders.end()) return std::nullopt;
  return std::find(known->types.begin(), known->types.end(), type) != known->types.end();
}

std::optional<config::ToolConfig> ArchiveReader(config::ToolKind kind, const std::string& archive) {
  const config::ToolConfig& standard = config::LoadedConfigs()[kind];
  const ArchiveType type = ArchiveTypeOfFile(archive);
  if (type == ArchiveType::Unknown || ReadsArchive(standard, type).value_or(true)) return standard;
  const std::string typeName(TypeName(type));
  for (const config::ToolConfig& other : ConfigsOfKind(kind)) {
    if (!ReadsArchive(other, type).value_or(false)) continue;
    const char answer = dialogs::AskYesNo(typeName + " Archive: " + Shown(standard) +
                                          " Cannot Read It. Use " + Shown(other) + "?");
    return answer == 'Y' ? other : standard;
  }
  dialogs::MessageBox("No Configuration Reads This Archive (" + typeName + ")", " ERROR ");
  return std::nullopt;
}

}  // namespace shell
