#include "samples/sample_set.h"

#include <string>

namespace samples {
namespace {

using config::tkArchive;
using config::tkClean;
using config::tkExeMaker;
using config::tkPkLite;
using config::tkScan;
using config::tkUnarchive;
using config::tkViewer;

// The demo signature database (copied by the set-up), which the virus
// samples load in place of the system's.
constexpr std::string_view kSignatureOptions = "-d {work}jevo.ndb";

const std::vector<Sample> kSamples = {
    // Archivers: each run adds one file to TargetDir + archive name. Every
    // name is taken as it is: 7z with -spd, arj and arc through wrappers that
    // refuse the names those tools would read as patterns.
    {tkArchive, "ZIP", "zip: adds each file to a .zip, without its path", false, "zip", "-j",
     "{work}archives/"},
    // zip -g appends to the archive where it is instead of writing it anew
    // for every file: the time of many files grows with their number, not
    // with its square; an append that is killed can leave the archive to
    // be mended with zip -F.
    {tkArchive, "ZIPAPPND", "zip -g: appends each file in place, fast for many files", false, "zip",
     "-j -g", "{work}archives/"},
    {tkArchive, "7Z", "7z: adds each file to a .7z archive", false, "7z", "a -bd -spd",
     "{work}archives/"},
    {tkArchive, "LHA", "lha: adds each file to a .lzh, without its path", true, "jvlha", "a",
     "{work}archives/"},
    {tkArchive, "ARJ", "arj: adds each file to a .arj, without its path", true, "jvarj", "a -e -y",
     "{work}archives/"},
    {tkArchive, "ARC", "arc: adds each file to a .arc archive", true, "jvarc", "a",
     "{work}archives/"},
    {tkArchive, "TAR", "tar: adds each file to a .tar, without its path", true, "jvtar", "-v",
     "{work}archives/"},
    // De-archivers: the archive, then the folder to extract into, then a name.
    {tkUnarchive, "UNZIP", "unzip into the target folder, overwriting", true, "jvunzip", "-o",
     "{work}extract/"},
    {tkUnarchive, "UN7Z", "7z x into the target folder, overwriting", true, "jv7zx", "-y",
     "{work}extract/"},
    {tkUnarchive, "UNLHA", "lha x into the target folder, overwriting", true, "jvlhax", "xf",
     "{work}extract/"},
    {tkUnarchive, "UNARJ", "arj x into the target folder, overwriting", true, "jvarjx", "-y",
     "{work}extract/"},
    {tkUnarchive, "UNARC", "arc x into the target folder, overwriting", true, "jvarcx", "xo",
     "{work}extract/"},
    {tkUnarchive, "UNTAR", "tar -x into the target folder (also .gz .bz2 .xz)", true, "jvtarx",
     "-v", "{work}extract/"},
    // Archive viewers: the listing goes to standard output.
    {tkViewer, "ZIPLIST", "unzip -l: the names, sizes and dates of a .zip", false, "unzip", "-l",
     "{work}archives/"},
    {tkViewer, "7ZLIST", "7z l: the contents of a .7z", false, "7z", "l -spd", "{work}archives/"},
    {tkViewer, "LHALIST", "lha l: the contents of a .lzh", false, "lha", "l", "{work}archives/"},
    {tkViewer, "ARJLIST", "arj l: the contents of a .arj", false, "arj", "l", "{work}archives/"},
    {tkViewer, "ARCLIST", "arc l: the contents of a .arc", false, "arc", "l", "{work}archives/"},
    {tkViewer, "TARLIST", "tar -t: the contents of a .tar, .tar.gz, ...", false, "tar", "-tvf",
     "{work}archives/"},
    // Self-extracting files: made in the target folder, named as the archive
    // without its extension.
    {tkExeMaker, "ZIPSFX", "unzipsfx + zip -A: a .zip that unpacks itself", true, "jvsfx", "",
     "{work}sfx/"},
    {tkExeMaker, "7ZSFX", "7z console SFX: a .7z that unpacks itself", true, "jv7zsfx", "",
     "{work}sfx/"},
    // Virus scan and clean with the demo signature database.
    {tkScan, "CLAMSCAN", "clamscan of the scan folder, demo signatures", false, "clamscan",
     kSignatureOptions, "{work}scan"},
    {tkClean, "CLAMCLN", "removes infected files (of the named virus)", true, "jvclean",
     kSignatureOptions, "{work}scan"},
    // Executable compression in place, or into a copy under a new name.
    {tkPkLite, "GZEXE", "gzexe: a program that unpacks itself to run", true, "jvgzexe", "",
     "{work}demo/"},
};

std::string Expand(std::string_view text, std::string_view work) {
  constexpr std::string_view kWork = "{work}";
  std::string out;
  for (size_t at = 0;;) {
    const size_t found = text.find(kWork, at);
    out.append(text.substr(at, found - at));
    if (found == std::string_view::npos) return out;
    out.append(work);
    at = found + kWork.size();
  }
}

// Sets one field, or says why it does not fit.
bool Put(bool (config::ToolConfig::*setter)(std::string_view), config::ToolConfig& record,
         std::string_view field, const std::string& value, size_t capacity, std::string& error) {
  if ((record.*setter)(value)) return true;
  error = std::string(field) + " \"" + value + "\" is " + std::to_string(value.size()) +
          " characters; the field holds " + std::to_string(capacity);
  return false;
}

}  // namespace

const std::vector<Sample>& Samples() {
  return kSamples;
}

std::string FileName(const Sample& sample) {
  return std::string(sample.name) + std::string(config::Extension(sample.kind));
}

std::optional<config::ToolConfig> MakeConfig(const Sample& sample, std::string_view work,
                                             std::string& error) {
  using config::ToolConfig;
  ToolConfig record;
  const std::string path = sample.wrapped ? std::string(work) + std::string(kWrapperDir) : "";
  const bool fits = Put(&ToolConfig::setConfigFileName, record, "ConfigFileName",
                        std::string(sample.name), ToolConfig::kConfigFileNameCapacity, error) &&
                    Put(&ToolConfig::setDescription, record, "Description",
                        std::string(sample.description), ToolConfig::kDescriptionCapacity, error) &&
                    Put(&ToolConfig::setProgramPath, record, "ProgramPath", path,
                        ToolConfig::kProgramPathCapacity, error) &&
                    Put(&ToolConfig::setProgramName, record, "ProgramName",
                        std::string(sample.program), ToolConfig::kProgramNameCapacity, error) &&
                    Put(&ToolConfig::setOptions, record, "Options", Expand(sample.options, work),
                        ToolConfig::kOptionsCapacity, error) &&
                    Put(&ToolConfig::setTargetDir, record, "TargetDir", Expand(sample.target, work),
                        ToolConfig::kTargetDirCapacity, error);
  if (!fits) return std::nullopt;
  return record;
}

std::optional<config::DefaultsRecord> MakeDefaults(std::string_view work, std::string& error) {
  config::DefaultsRecord record;
  auto refuse = [&](std::string_view what, const std::string& value) {
    error = std::string(what) + " \"" + value + "\" is " + std::to_string(value.size()) +
            " characters; the field holds " + std::to_string(config::DefaultsRecord::kPathCapacity);
    return std::nullopt;
  };
  if (!record.setProgramDir(work)) return refuse("ProgramDir", std::string(work));
  for (const config::ToolKind kind : config::kAllToolKinds) {
    for (const Sample& sample : kSamples) {
      if (sample.kind != kind) continue;
      const std::string path = std::string(work) + FileName(sample);
      if (!record.setDefaultPath(kind, path)) return refuse("Default path", path);
      break;
    }
  }
  record.setKeepLog(true);
  record.setLogFileName(kLogFileName);
  record.setDefaultExt(kDefaultExt);
  return record;
}

}  // namespace samples
