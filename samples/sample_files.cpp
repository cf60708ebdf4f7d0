/*
 * Fills a working directory with whichever sample configurations and defaults file it lacks. A
 * missing sample is built as a record, given its target folder and then written; the defaults file
 * comes after all samples. A sample that fails turns the final result false but does not keep the
 * later ones from being tried.
 */
#include "samples/sample_files.h"

#include <cstdio>
#include <filesystem>
#include <system_error>

#include "config/config_files.h"
#include "os/files.h"
#include "samples/sample_set.h"

namespace samples {
namespace {

bool MakeFolder(const std::string& path) {
  std::error_code error;
  std::filesystem::create_directories(path, error);
  if (!error) return true;
  std::fprintf(stderr, "make_samples: cannot make %s: %s\n", path.c_str(), error.message().c_str());
  return false;
}

bool MakeSample(const Sample& sample, const std::string& work) {
  const std::string file = FileName(sample);
  if (os::FileExists(work + file)) return true;
  std::string error;
  const auto record = MakeConfig(sample, work, error);
  if (!record) {
    std::fprintf(stderr, "make_samples: %s not made: %s\n", file.c_str(), error.c_str());
    return false;
  }
  const std::string target = record->targetDir();
  // Just a target ending in "/" is made as a folder: "{work}archives/" is, "{work}scan" is not.
  if (!target.empty() && target.back() == '/' && !MakeFolder(target)) return false;
  config::CreateToolConfig(work + file, *record);
  if (!os::FileExists(work + file)) return false;  // the reason is already shown
  std::printf("made %s\n", file.c_str());
  return true;
}

bool MakeDefaultsFile(const std::string& work) {
  const std::string name(config::kDefaultsFileName);
  if (os::FileExists(name)) return true;
  std::string error;
  const auto record = MakeDefaults(work, error);
  if (!record) {
    std::fprintf(stderr, "make_samples: %s not made: %s\n", name.c_str(), error.c_str());
    return false;
  }
  // CreateDefaults takes no record, so the shared one is filled first.
  config::Defaults() = *record;
  config::CreateDefaults();  // a failure here ends the program with its report
  std::printf("made %s\n", name.c_str());
  return true;
}

}  // namespace

bool MakeMissingFiles(const std::string& work) {
  bool ok = true;
  // The call stands left of && so that it still runs once ok is false.
  for (const Sample& sample : Samples()) ok = MakeSample(sample, work) && ok;
  return MakeDefaultsFile(work) && ok;
}

}  // namespace samples
