#include <string>
#include <vector>

#include "samples/sample_files.h"
#include "samples/sample_set.h"
#include "shell/start_up.h"
#include "tests/editor/jvcfg_fixture.h"

namespace samples_test {
namespace {

using editor_test::Padded;
using toolkit::kbCtrlY;
using toolkit::kbEnter;
using toolkit::kbEsc;

// Screen places of the entry screen's fields: column, row and width.
struct Place {
  int x, y, width;
};
constexpr Place kPathField{24, 5, 45}, kNameField{24, 7, 8}, kOptionsField{44, 7, 28},
    kTargetField{24, 9, 45}, kConfigNameField{30, 11, 8}, kDescriptionField{40, 13, 29};

std::string Shown(const Place& p) {
  return toolkit::TheConsole().screen().rowText(p.y, p.x, p.x + p.width - 1);
}

// The menu letters that open the Edit entry of a kind.
std::vector<char32_t> EditLetters(config::ToolKind kind) {
  using namespace editor_test;
  switch (kind) {
    case config::tkArchive:
      return {kEditJv};
    case config::tkUnarchive:
      return {U'd'};  // "Edit UnJV Config"
    case config::tkViewer:
      return {kViewer, kEditInSubMenu};
    case config::tkExeMaker:
      return {kExe, kEditInSubMenu};
    case config::tkScan:
      return {kScan, kEditInSubMenu};
    case config::tkClean:
      return {kClean, kEditInSubMenu};
    case config::tkPkLite:
      return {kPkLite, kEditInSubMenu};
  }
  return {};
}

// The samples made in the test's directory, which is the current one.
class SamplesLoadTest : public editor_test::JvcfgTest {
 protected:
  void SetUp() override {
    JvcfgTest::SetUp();
    testing::internal::CaptureStdout();
    ASSERT_TRUE(samples::MakeMissingFiles(programDir()));
    testing::internal::GetCapturedStdout();
  }
};

TEST_F(SamplesLoadTest, EverySampleOpensInTheEntryScreenOfItsKind) {
  for (const samples::Sample& sample : samples::Samples()) {
    const std::string file = samples::FileName(sample);
    SCOPED_TRACE(file);
    std::string error;
    const config::ToolConfig expected = *samples::MakeConfig(sample, programDir(), error);
    const std::vector<char32_t> letters = EditLetters(sample.kind);
    for (char32_t letter : letters) key(letter);
    keys({kbCtrlY});
    type(file);
    keys({kbEnter});
    then([&] {
      EXPECT_EQ(Shown(kPathField), Padded(expected.programPath(), 45));
      EXPECT_EQ(Shown(kNameField), Padded(expected.programName(), 8));
      EXPECT_EQ(Shown(kOptionsField), Padded(expected.options().substr(0, 28), 28));
      EXPECT_EQ(Shown(kTargetField), Padded(expected.targetDir(), 45));
      EXPECT_EQ(Shown(kConfigNameField), Padded(std::string(sample.name), 8));
      EXPECT_EQ(Shown(kDescriptionField), Padded(expected.description().substr(0, 29), 29));
      EXPECT_TRUE(messages().empty());
    });
    keys({kbEsc});                          // leaves the entry screen
    if (letters.size() > 1) keys({kbEsc});  // closes the sub-menu
    keys({kbEsc});                          // leaves the program
    EXPECT_EQ(run(), 0);
  }
}

TEST_F(SamplesLoadTest, JvcfgAndJevoStartWithTheZipFamilyLoaded) {
  quit();
  ASSERT_EQ(run(), 0);
  auto sampleFile = [&](std::string_view name) {
    for (const samples::Sample& sample : samples::Samples())
      if (sample.name == name) {
        std::string error;
        return *samples::MakeConfig(sample, programDir(), error);
      }
    return config::ToolConfig();
  };
  EXPECT_EQ(config::LoadedConfigs()[config::tkArchive], sampleFile("ZIP"));
  EXPECT_EQ(config::LoadedConfigs()[config::tkClean], sampleFile("CLAMCLN"));

  config::Defaults().clear();
  for (auto& entry : config::LoadedConfigs()) entry.clear();
  toolkit::HeadlessBackend shellTerminal;
  shellTerminal.then(
      [] { EXPECT_NE(toolkit::TheConsole().screen().rowText(1).find("JEvo"), std::string::npos); });
  shellTerminal.keys({kbEsc});
  testing::internal::CaptureStdout();
  const int code = shell::StartShell([&]() -> toolkit::Backend& { return shellTerminal; });
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
  EXPECT_EQ(code, 0);
  const std::vector<std::pair<config::ToolKind, std::string_view>> defaults = {
      {config::tkArchive, "ZIP"},     {config::tkUnarchive, "UNZIP"}, {config::tkViewer, "ZIPLIST"},
      {config::tkExeMaker, "ZIPSFX"}, {config::tkScan, "CLAMSCAN"},   {config::tkClean, "CLAMCLN"},
      {config::tkPkLite, "GZEXE"}};
  for (const auto& [kind, name] : defaults)
    EXPECT_EQ(config::LoadedConfigs()[kind], sampleFile(name)) << name;
  EXPECT_EQ(config::Defaults().programDir(), programDir());
  EXPECT_TRUE(config::Defaults().keepLog());
}

}  // namespace
}  // namespace samples_test
