// make_samples WORKDIR: writes the sample configurations and the defaults
// file that are missing into WORKDIR (made when needed), so the user's own
// changes survive a second run. Exits 1 when WORKDIR cannot be used, and 3
// when some files could not be made (the others are).

#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <string>
#include <system_error>

#include "os/shell_quote.h"
#include "samples/sample_files.h"

namespace {

// The working directory as the records name it: absolute, ending in "/".
std::string WorkPath(const char* argument) {
  std::string path = std::filesystem::absolute(argument).lexically_normal().string();
  if (path.empty() || path.back() != '/') path += '/';
  return path;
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
  std::error_code error;
  std::filesystem::create_directories(work, error);
  if (error || chdir(work.c_str()) != 0) {
    std::fprintf(stderr, "make_samples: cannot use %s: %s\n", work.c_str(),
                 (error ? error.message() : std::system_category().message(errno)).c_str());
    return 1;
  }
  return samples::MakeMissingFiles(work) ? 0 : 3;
}
