/*
 * Checks that the sample configurations can be read back by the programs that use them. The
 * fixture first makes the sample files in the program directory; then one test opens each of them
 * through the menus and compares the fields on the screen, and the other looks at the
 * configurations held in memory after JVCFG and after the shell have run. The expected values come
 * from samples::MakeConfig and not from the files, so a mistake in writing or in reading a file
 * shows as a difference.
 */
#include <string>
#include <vector>

#include "samples/sample_files.h"
#include "samples/sample_set.h"
#include "tests/editor/jvcfg_fixture.h"
#include "tests/editor/shell_start.h"

namespace samples_test {
namespace {

using editor_test::kConfigNameField;
using editor_test::kDescriptionField;
using editor_test::kNameField;
using editor_test::kOptionsField;
using editor_test::kPathField;
using editor_test::kTargetField;
using editor_test::Padded;
using editor_test::Shown;
using terminal::kbCtrlY;
using terminal::kbEnter;
using terminal::kbEsc;

// The menu letters that open the Edit entry of a kind.
std::vector<char32_t> EditLetters(config::ToolKind kind) {
  using namespace editor_test;
  // One letter picks an entry directly, two open a sub-menu and then its Edit entry. The first
  // test counts them to find its way out: two Escs for an archive, three for a viewer.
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
    // The capture keeps what MakeMissingFiles prints out of the test log; the text is dropped.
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
    // The lambda holds expected and sample by reference, so run() has to come within the same pass
    // of the loop, while both still exist.
    then([&] {
      EXPECT_EQ(Shown(kPathField), Padded(expected.programPath(), 45));
      EXPECT_EQ(Shown(kNameField), Padded(expected.programName(), 8));
      // The text is cut to the width of its field before it is compared: of 40 characters of
      // options, the last 12 go unchecked here.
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
    // A name that no sample has gives a default-constructed configuration to compare with.
    return config::ToolConfig();
  };
  EXPECT_EQ(config::LoadedConfigs()[config::tkArchive], sampleFile("ZIP"));
  EXPECT_EQ(config::LoadedConfigs()[config::tkClean], sampleFile("CLAMCLN"));

  // This start must follow the two checks above, since LoadedConfigs() is read again after it, now
  // for the seven kinds in the list.
  EXPECT_EQ(editor_test::StartShellAndLeave(), 0);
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
