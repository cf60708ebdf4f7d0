#include "shell/archive_reader.h"

#include <algorithm>
#include <array>
#include <filesystem>
#include <initializer_list>
#include <string_view>
#include <utility>
#include <vector>

#include "config/config_files.h"
#include "dialogs/boxes.h"
#include "dialogs/prompts.h"
#include "dialogs/text.h"
#include "os/mask.h"
#include "os/paths.h"
#include "os/utf8.h"

namespace shell {
namespace {

using Type = ArchiveType;

// How a program takes the name of an lzh's member on its command line.
enum class LzhNames {
  AsStored,
  Latin1,            // lha reads each byte of the header as a letter of ISO-8859-1
  BackslashFolders,  // 7z takes each "\" for the end of a folder's name
};

// The programs known here, each with the types its family makes, which
// it reads best, and the others it reads.
struct Reader {
  std::string_view program;
  std::initializer_list<Type> own;
  std::initializer_list<Type> others = {};
  LzhNames lzhNames = LzhNames::AsStored;
  // The status it ends with when it cannot unpack a member's compression or
  // encryption method; 0 for none known.
  int methodStatus = 0;
  ManyNames manyNames = ManyNames::kNo;
};

// unzip: "unsupported compression method" (AES, LZMA, ...).
constexpr int kUnzipMethodStatus = 81;

// 7-Zip reads most kinds; RAR only in some of its builds, so it is not
// counted on for it. tar unpacks its compressed archives itself, which
// gunzip and the like would leave as one .tar.
constexpr std::initializer_list<Type> kSevenZipOthers = {
    Type::Zip, Type::Lzh, Type::Arj, Type::Cab, Type::Gzip, Type::Bzip2, Type::Xz, Type::Tar};
constexpr std::initializer_list<Type> kTarTypes = {Type::Tar, Type::Gzip, Type::Bzip2, Type::Xz};

const std::array<Reader, 21> kReaders = {{
    {"unzip", {Type::Zip}, {}, LzhNames::AsStored, kUnzipMethodStatus, ManyNames::kAfterArchive},
    {"jvunzip", {Type::Zip}, {}, LzhNames::AsStored, kUnzipMethodStatus, ManyNames::kAfterMark},
    {"zipinfo", {Type::Zip}},
    {"7z",
     {Type::SevenZip},
     kSevenZipOthers,
     LzhNames::BackslashFolders,
     0,
     ManyNames::kAfterArchive},
    {"7za",
     {Type::SevenZip},
     kSevenZipOthers,
     LzhNames::BackslashFolders,
     0,
     ManyNames::kAfterArchive},
    {"jv7zx",
     {Type::SevenZip},
     kSevenZipOthers,
     LzhNames::BackslashFolders,
     0,
     ManyNames::kAfterMark},
    {"7zr", {Type::SevenZip}, {}, LzhNames::AsStored, 0, ManyNames::kAfterArchive},
    {"lha", {Type::Lzh}, {}, LzhNames::Latin1, 0, ManyNames::kAfterArchive},
    {"jvlhax", {Type::Lzh}, {}, LzhNames::Latin1, 0, ManyNames::kAfterMark},
    // arj takes a word ending in "/" after the archive for the folder to
    // extract into.
    {"arj", {Type::Arj}, {}, LzhNames::AsStored, 0, ManyNames::kAfterTarget},
    {"jvarjx", {Type::Arj}, {}, LzhNames::AsStored, 0, ManyNames::kAfterMark},
    {"arc", {Type::Arc}},
    {"jvarcx", {Type::Arc}},
    {"unrar", {Type::Rar}},
    {"cabextract", {Type::Cab}},
    {"tar", kTarTypes, {}, LzhNames::AsStored, 0, ManyNames::kAfterArchive},
    {"jvtarx", kTarTypes, {}, LzhNames::AsStored, 0, ManyNames::kAfterMark},
    {"gunzip", {}, {Type::Gzip}},
    {"bunzip2", {}, {Type::Bzip2}},
    {"unxz", {}, {Type::Xz}},
    {"xz", {}, {Type::Xz}},
}};
bool Holds(std::initializer_list<Type> types, Type type) {
  return std::find(types.begin(), types.end(), type) != types.end();
}

const Reader* KnownReader(const config::ToolConfig& tool) {
  const std::string program = os::SplitPath(tool.programName()).name;
  const auto known = std::find_if(kReaders.begin(), kReaders.end(),
                                  [&](const Reader& r) { return r.program == program; });
  return known == kReaders.end() ? nullptr : &*known;
}

// Whether the configuration's family made the type.
bool MadeBy(const config::ToolConfig& tool, Type type) {
  const Reader* reader = KnownReader(tool);
  return reader && Holds(reader->own, type);
}

// Why a configuration file was passed over, in the words of the message.
std::string_view Fault(config::RecordFileState state) {
  using State = config::RecordFileState;
  switch (state) {
    case State::kFolder:
      return "a folder";
    case State::kNotAFile:
      return "not a file";
    case State::kReadOnly:
      return "read-only";
    case State::kTooShort:
      return "too short";
    case State::kRead:
    case State::kMissing:
    case State::kCannotOpen:
    case State::kReadFailed:
      break;
  }
  return "unreadable";
}

// The configurations of a kind in the program directory, by file name.
// One that cannot be read is passed over, and all such are named in one
// message: a stray file in the program directory must not stop the run.
std::vector<config::ToolConfig> ConfigsOfKind(config::ToolKind kind) {
  const std::string dir = config::Defaults().programDir();
  std::vector<std::string> paths;
  std::error_code error;
  for (const auto& entry : std::filesystem::directory_iterator(dir.empty() ? "." : dir, error)) {
    const std::string name = entry.path().filename().string();
    if (os::MatchesMask(name, "*" + std::string(config::Extension(kind))))
      paths.push_back(entry.path().string());
  }
  std::sort(paths.begin(), paths.end());
  std::vector<config::ToolConfig> configs;
  std::vector<std::pair<std::string, config::RecordFileState>> skipped;
  for (const std::string& path : paths) {
    config::ToolConfig tool;
    const config::RecordFileState state = config::ReadToolConfig(path, tool);
    if (state == config::RecordFileState::kRead) {
      configs.push_back(tool);
    } else if (state != config::RecordFileState::kMissing) {
      skipped.emplace_back(os::SplitPath(path).name, state);
    }
  }
  if (skipped.size() == 1) {
    const auto& [name, state] = skipped.front();
    dialogs::MessageBoxAt(
        "CONFIGURATION SKIPPED (" + dialogs::UpperCase(Fault(state)) + "): " + name, " ERROR ",
        dialogs::kMessageBoxTop);
  } else if (!skipped.empty()) {
    std::string text = std::to_string(skipped.size()) + " CONFIGURATIONS SKIPPED, UNREADABLE:";
    for (const auto& entry : skipped) text += " " + entry.first;
    dialogs::MessageBoxAt(text, " ERROR ", dialogs::kMessageBoxTop);
  }
  return configs;
}

// The name a configuration is shown by: its file name, else its program.
std::string Shown(const config::ToolConfig& tool) {
  const std::string name =
      tool.configFileName().empty() ? tool.programName() : tool.configFileName();
  return dialogs::UpperCase(name);
}

}  // namespace

std::optional<bool> ReadsArchive(const config::ToolConfig& tool, ArchiveType type) {
  const Reader* reader = KnownReader(tool);
  if (!reader) return std::nullopt;
  return Holds(reader->own, type) || Holds(reader->others, type);
}

std::string MemberNameFor(const config::ToolConfig& tool, ArchiveType type,
                          std::string_view stored) {
  const Reader* reader = KnownReader(tool);
  std::string name(stored);
  if (type != Type::Lzh || !reader) return name;
  switch (reader->lzhNames) {
    case LzhNames::AsStored:
      break;
    case LzhNames::Latin1:
      name.clear();
      for (const char byte : stored) os::AppendUtf8(name, char32_t(uint8_t(byte)));
      break;
    case LzhNames::BackslashFolders:
      std::replace(name.begin(), name.end(), '\\', '/');
      break;
  }
  return name;
}

std::vector<config::ToolConfig> ReadersOf(config::ToolKind kind, ArchiveType type) {
  std::vector<config::ToolConfig> readers;
  for (config::ToolConfig& tool : ConfigsOfKind(kind))
    if (ReadsArchive(tool, type).value_or(false)) readers.push_back(std::move(tool));
  std::stable_partition(readers.begin(), readers.end(),
                        [type](const config::ToolConfig& tool) { return MadeBy(tool, type); });
  return readers;
}

ManyNames ManyNamesOf(const config::ToolConfig& tool) {
  const Reader* reader = KnownReader(tool);
  return reader ? reader->manyNames : ManyNames::kNo;
}

bool CannotUnpackMethod(const config::ToolConfig& tool, const os::RunOutcome& outcome) {
  const Reader* reader = KnownReader(tool);
  return reader && reader->methodStatus != 0 && outcome.end == os::RunOutcome::End::Exited &&
         outcome.code == reader->methodStatus;
}

std::optional<config::ToolConfig> ReaderOfItsMethod(config::ToolKind kind,
                                                    const std::string& archive,
                                                    const config::ToolConfig& failed) {
  const Reader* family = KnownReader(failed);
  if (!family) return std::nullopt;
  const ArchiveType type = ArchiveTypeOfFile(archive);
  const std::string typeName(TypeName(type));
  for (const config::ToolConfig& other : ReadersOf(kind, type)) {
    // One of the same family fails the same way.
    const Reader* reader = KnownReader(other);
    if (reader && reader->methodStatus == family->methodStatus) continue;
    const char answer = dialogs::AskYesNo(typeName + " Archive: " + Shown(failed) +
                                          " Cannot Unpack Its Method. Use " + Shown(other) + "?");
    if (answer == 'Y') return other;
  }
  return std::nullopt;
}

std::optional<config::ToolConfig> ArchiveReader(config::ToolKind kind, const std::string& archive) {
  const config::ToolConfig& standard = config::LoadedConfigs()[kind];
  const ArchiveType type = ArchiveTypeOfFile(archive);
  if (type == ArchiveType::Unknown || ReadsArchive(standard, type).value_or(true)) return standard;
  const std::string typeName(TypeName(type));
  const std::vector<config::ToolConfig> readers = ReadersOf(kind, type);
  if (readers.empty()) {
    dialogs::MessageBox("No Configuration Reads This Archive (" + typeName + ")", " ERROR ");
    return std::nullopt;
  }
  // Each one that reads it is offered in turn; after the last N the
  // default runs all the same.
  for (const config::ToolConfig& other : readers) {
    const char answer = dialogs::AskYesNo(typeName + " Archive: " + Shown(standard) +
                                          " Cannot Read It. Use " + Shown(other) + "?");
    if (answer == 'Y') return other;
  }
  return standard;
}

}  // namespace shell
