// The defaults file "JVCFG.dta", whatever bytes it holds.

#include <cstdint>
#include <string>
#include <string_view>

#include "config/config_files.h"
#include "fuzz/record_fuzz.h"

namespace {

using config::DefaultsRecord;
using Field = fuzz::TextField<DefaultsRecord>;

template <config::ToolKind kind>
std::string DefaultPath(const DefaultsRecord& r) {
  return r.defaultPath(kind);
}

// Offsets and capacities as the file layout gives them.
const Field kFields[] = {
    {22, 79, [](const DefaultsRecord& r) { return r.programDir(); }},
    {102, 79, &DefaultPath<config::tkArchive>},
    {182, 79, &DefaultPath<config::tkUnarchive>},
    {262, 79, &DefaultPath<config::tkViewer>},
    {342, 79, &DefaultPath<config::tkExeMaker>},
    {422, 79, &DefaultPath<config::tkScan>},
    {502, 79, &DefaultPath<config::tkClean>},
    {826, 79, &DefaultPath<config::tkPkLite>},
    {987, 12, [](const DefaultsRecord& r) { return r.logFileName(); }},
    {1000, 3, [](const DefaultsRecord& r) { return r.defaultExt(); }},
};

// The file's last bytes choose what the user changes before the save.
void Change(DefaultsRecord& record, std::span<const uint8_t> input) {
  record.setKeepLog(!record.keepLog());
  const size_t length = input.back() % 5;  // 4 does not fit and must be refused
  const std::string ext(reinterpret_cast<const char*>(input.data()), length);
  const std::string before = record.defaultExt();
  const bool stored = record.setDefaultExt(ext);
  FUZZ_CHECK(stored == (length <= DefaultsRecord::kDefaultExtCapacity));
  FUZZ_CHECK(record.defaultExt() == (stored ? ext : before));
}

// The in-memory record is the program's one; the load goes through it.
bool Load(DefaultsRecord& record) {
  config::Defaults() = record;
  const bool loaded = config::LoadDefaults();
  record = config::Defaults();
  return loaded;
}

void Save(const DefaultsRecord& record) {
  config::Defaults() = record;
  config::SaveDefaults();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::EnterScratchDirectory();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::FuzzRecordFile<DefaultsRecord>({data, size}, std::string(config::kDefaultsFileName),
                                       std::span<const Field>(kFields), &Load, &Change, &Save);
  return 0;
}
