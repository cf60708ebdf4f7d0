// A tool configuration file, whatever bytes it holds.

#include <cstdint>
#include <string>

#include "config/config_files.h"
#include "fuzz/record_fuzz.h"

namespace {

using config::ToolConfig;
using Field = fuzz::TextField<ToolConfig>;

// A relative name, so it lands in the scratch directory that LLVMFuzzerInitialize makes current.
const std::string kFile = "FUZZ.ZFG";

// Offsets and capacities as the file layout gives them.
const Field kFields[] = {
    {0, 79, [](const ToolConfig& c) { return c.configFileName(); }},
    {80, 255, [](const ToolConfig& c) { return c.description(); }},
    {336, 79, [](const ToolConfig& c) { return c.programPath(); }},
    {416, 8, [](const ToolConfig& c) { return c.programName(); }},
    {425, 40, [](const ToolConfig& c) { return c.options(); }},
    {466, 79, [](const ToolConfig& c) { return c.targetDir(); }},
};

// The file's last byte chooses the new options, some too long to store.
void Change(ToolConfig& config, std::span<const uint8_t> input) {
  // Lengths run from 0 to 49: a last byte of 95 gives 45, past the 40 that the table gives the
  // options, while 130 gives 30 and fits. back() needs a non-empty input, which holds because
  // FuzzRecordFile returns earlier for a file shorter than the record.
  const size_t length = input.back() % 50;
  const std::string options(reinterpret_cast<const char*>(input.data()), length);
  const std::string before = config.options();
  const bool stored = config.setOptions(options);
  FUZZ_CHECK(stored == (length <= ToolConfig::kOptionsCapacity));
  // A refused text must leave the old options whole, not a cut-off copy of the new ones.
  FUZZ_CHECK(config.options() == (stored ? options : before));
}

bool Load(ToolConfig& config) {
  return config::LoadToolConfig(kFile, config);
}

void Save(const ToolConfig& config) {
  config::SaveToolConfig(kFile, config);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::EnterScratchDirectory();
  return 0;
}

// A failed check aborts inside FuzzRecordFile, so every return is 0, also for an input too short
// to load.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::FuzzRecordFile<ToolConfig>({data, size}, kFile, std::span<const Field>(kFields), &Load,
                                   &Change, &Save);
  return 0;
}
