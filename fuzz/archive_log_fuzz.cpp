// Appending an entry to a log of archives made, whatever bytes the log held:
// the new entry goes after the old text, which ends at the first
// end-of-file mark (1Ah) among its last 128 bytes, or at its end.

#include <unistd.h>

#include <algorithm>
#include <climits>
#include <cstdint>
#include <ctime>
#include <string>
#include <vector>

#include "config/config_files.h"
#include "fuzz/fuzz_support.h"
#include "shell/archive_log.h"

namespace {

const std::string kLogName = "JEVO.LOG";
// Names a shell would read as commands, and an end-of-file mark.
const std::vector<std::string> kFiles = {"/data/a b.txt", "/data/$(touch x);`y`\x1A"};

std::string Today() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  ::localtime_r(&now, &local);
  return shell::LogDate(local);
}

// Where the old text ends, worked out apart from the code under test.
size_t OldTextEnd(std::span<const uint8_t> log) {
  const size_t searchFrom = log.size() > 128 ? log.size() - 128 : 0;
  for (size_t i = searchFrom; i < log.size(); ++i)
    if (log[i] == 0x1A) return i;
  return log.size();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::EnterScratchDirectory();
  char cwd[PATH_MAX];
  FUZZ_CHECK(::getcwd(cwd, sizeof cwd) != nullptr);
  config::DefaultsRecord& defaults = config::Defaults();
  FUZZ_CHECK(defaults.setProgramDir(std::string(cwd) + "/"));
  FUZZ_CHECK(defaults.setLogFileName(kLogName));
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::span<const uint8_t> old(data, size);
  fuzz::WriteFile(kLogName, old);
  const std::string archive = config::Defaults().programDir() + "Backup";
  const std::string dayBefore = Today();

  bool appended = false;
  const bool fatal = fuzz::EndsInRunTimeError([&] { appended = shell::AppendArchiveLog(archive, kFiles); });
  FUZZ_CHECK(!fatal && appended);

  const fuzz::Bytes log = fuzz::ReadFile(kLogName);
  const size_t end = OldTextEnd(old);
  FUZZ_CHECK(log.size() >= end && std::equal(old.begin(), old.begin() + end, log.begin()));
  const std::string added(log.begin() + end, log.end());
  const auto entryOn = [&](const std::string& date) {
    return shell::ArchiveLogEntry(date, archive, kFiles);
  };
  FUZZ_CHECK(added == entryOn(dayBefore) || added == entryOn(Today()));
  return 0;
}
