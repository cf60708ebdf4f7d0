// make_samples WORKDIR: writes into WORKDIR every sample configuration that
// is not there yet, and the defaults file "JVCFG.dta" when it is missing, so
// the user's own changes survive a second run. Also makes the folders the
// sample tools write into. Exits 1 when something could not be made.

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <system_error>

#include "config/config_files.h"
#include "os/files.h"
#include "os/shell_quote.h"
#include "samples/sample_set.h"

namespace {

namespace fs = std::filesystem;

// The working directory as the records name it: absolute, ending in "/".
std::string WorkPath(const char* argument) {
  std::string path = fs::absolute(argument).lexically_normal().string();
  if (path.empty() || path.back() != '/') path += '/';
  return path;
}

bool MakeFolder(const std::string& path) {
  std::error_code error;
  fs::create_directories(path, error);
  if (!error) return true;
  std::fprintf(stderr, "make_samples: cannot make %s: %s\n", path.c_str(), error.message().c_str());
  return false;
}

// Writes one sample unless its file exists; false when it cannot be made.
bool MakeSample(const samples::Sample& sample, const std::string& work) {
  const std::string file = samples::FileName(sample);
  if (os::FileExists(work + file)) return true;
  std::string error;
  const auto record = samples::MakeConfig(sample, work, error);
  if (!record) {
    std::fprintf(stderr, "make_samples: %s not made: %s\n", file.c_str(), error.c_str());
    return false;
  }
  const std::string target = record->targetDir();
  if (!target.empty() && target.back() == '/' && !MakeFolder(target)) return false;
  config::CreateToolConfig(work + file, *record);
  if (!os::FileExists(work + file)) return false;  // the reason is already shown
  std::printf("made %s\n", file.c_str());
  return true;
}

// Writes the defaults file into the current directory unless it exists.
bool MakeDefaults(const std::string& work) {
  if (os::FileExists(std::string(config::kDefaultsFileName))) return true;
  std::string error;
  const auto record = samples::MakeDefaults(work, error);
  if (!record) {
    std::fprintf(stderr, "make_samples: %.*s not made: %s\n", int(config::kDefaultsFileName.size()),
                 config::kDefaultsFileName.data(), error.c_str());
    return false;
  }
  config::Defaults() = *record;
  config::CreateDefaults();  // a failure here ends the program with its report
  std::printf("made %.*s\n", int(config::kDefaultsFileName.size()),
              config::kDefaultsFileName.data());
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: make_samples WORKDIR\n");
    return 2;
  }
  const std::string work = WorkPath(argv[1]);
  // The paths become command text in the records, which JEVO passes to the
  // command interpreter as written: they must not need quoting.
  if (os::ShellQuote(work) != work) {
    std::fprintf(stderr,
                 "make_samples: %s holds characters the command interpreter would read "
                 "specially (blanks, quotes, $ ...); choose a plainer working directory\n",
                 work.c_str());
    return 1;
  }
  if (!MakeFolder(work)) return 1;
  if (chdir(work.c_str()) != 0) {
    std::perror(work.c_str());
    return 1;
  }
  bool ok = true;
  for (const samples::Sample& sample : samples::Samples()) ok = MakeSample(sample, work) && ok;
  ok = MakeDefaults(work) && ok;
  return ok ? 0 : 1;
}
