#include <filesystem>
#include <string>

#include "shell/start_up.h"
#include "tests/editor/jvcfg_fixture.h"

namespace editor_test {
namespace {

using toolkit::kbEnter;
using toolkit::kbEsc;
using toolkit::kbF2;
using toolkit::kbF9;

config::ToolConfig ReadConfig(const std::string& path) {
  const Bytes bytes = ReadFile(path);
  config::ToolConfig::Bytes image{};
  EXPECT_EQ(bytes.size(), image.size()) << path;
  std::copy_n(bytes.begin(), std::min(bytes.size(), image.size()), image.begin());
  return config::ToolConfig(image);
}

class JevoReadsJvcfgTest : public JvcfgTest {
 protected:
  // Fills a New entry screen just opened: the program, options, target and
  // name; saves it with F2 and makes it the default with F9.
  void makeDefault(const std::string& program, const std::string& options,
                   const std::string& name) {
    type(dir() + "/tools");
    keys({kbEnter});
    type(program);
    keys({kbEnter});
    type(options);
    keys({kbEnter});
    type("out");
    keys({kbEnter});
    type(name);
    keys({kbF2, kbF9, kbEsc});
  }
};

TEST_F(JevoReadsJvcfgTest, ShellStartsWithTheDefaultsTheEditorMade) {
  std::filesystem::create_directory("tools");
  for (const char* program : {"zip", "unzip"}) {
    const std::string path = dir() + "/tools/" + program;
    WriteFile(path, Bytes{'#', '!'});
    std::filesystem::permissions(path, std::filesystem::perms::owner_all);
  }
  key(kNewJv);
  makeDefault("zip", "-r", "ZIP");
  key(U'U');
  makeDefault("unzip", "-o", "UNZIP");
  quit();
  ASSERT_EQ(run(), 0);

  // A fresh start of the shell in the same directory.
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

  const config::ToolConfig zip = ReadConfig(programDir() + "ZIP.ZFG");
  EXPECT_EQ(zip.programPath() + zip.programName(), dir() + "/tools/zip");
  EXPECT_EQ(zip.options(), "-r");
  EXPECT_EQ(zip.targetDir(), "out/");
  EXPECT_EQ(config::LoadedConfigs()[config::tkArchive], zip);
  EXPECT_EQ(config::LoadedConfigs()[config::tkUnarchive], ReadConfig(programDir() + "UNZIP.UFG"));
  EXPECT_EQ(config::Defaults().programDir(), programDir());
}

}  // namespace
}  // namespace editor_test
