#include <filesystem>
#include <string>

#include "shell/start_up.h"
#include "tests/editor/jvcfg_fixture.h"
#include "tests/editor/shell_start.h"

namespace editor_test {
namespace {

using terminal::kbEnter;
using terminal::kbEsc;
using terminal::kbF2;
using terminal::kbF9;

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

  // Puts the two programs in tools/ (the archiver runs `zipScript`) and makes
  // them the archive and de-archive defaults in JVCFG, with these options.
  void makeZipDefaults(const std::string& zipScript, const std::string& zipOptions) {
    std::filesystem::create_directory("tools");
    // The archiver is a program JEVO knows nothing of, so that it reads
    // back no archive after a run.
    for (const char* program : {"packer", "unzip"}) {
      const std::string path = dir() + "/tools/" + program;
      const std::string text = program == std::string("packer") ? zipScript : "#!";
      WriteFile(path, Bytes(text.begin(), text.end()));
      std::filesystem::permissions(path, std::filesystem::perms::owner_all);
    }
    key(kNewJv);
    makeDefault("packer", zipOptions, "ZIP");
    key(U'U');
    makeDefault("unzip", "-o", "UNZIP");
    quit();
    ASSERT_EQ(run(), 0);
    // What JEVO reads must come from the files alone.
    config::Defaults().clear();
    for (auto& entry : config::LoadedConfigs()) entry.clear();
  }
};

TEST_F(JevoReadsJvcfgTest, ShellStartsWithTheDefaultsTheEditorMade) {
  makeZipDefaults("#!", "-r");
  EXPECT_EQ(StartShellAndLeave(), 0);

  const config::ToolConfig zip = ReadConfig(programDir() + "ZIP.ZFG");
  EXPECT_EQ(zip.programPath() + zip.programName(), dir() + "/tools/packer");
  EXPECT_EQ(zip.options(), "-r");
  EXPECT_EQ(zip.targetDir(), "out/");
  EXPECT_EQ(config::LoadedConfigs()[config::tkArchive], zip);
  EXPECT_EQ(config::LoadedConfigs()[config::tkUnarchive], ReadConfig(programDir() + "UNZIP.UFG"));
  EXPECT_EQ(config::Defaults().programDir(), programDir());
}

TEST_F(JevoReadsJvcfgTest, StartJvRunsTheArchiverTheEditorConfigured) {
  // The archiver records each run's arguments, one per line.
  const std::string zip = dir() + "/tools/packer";
  makeZipDefaults("#!/bin/sh\nprintf '%s\\n' \"$@\" >> \"$0.args\"\n", "-j");
  WriteFile("only.txt", Bytes{'x'});
  terminal::HeadlessBackend shellTerminal;
  // "Select Files" there, mark every file with F3, add them with F2; then
  // "Start JV" with the archive name T.
  shellTerminal.keys({terminal::Typed(U'j'), terminal::Typed(U's'), terminal::kbF3, kbF2, kbEsc,
                      terminal::Typed(U'j')});
  shellTerminal.type("T");
  shellTerminal.keys({kbEnter});
  // Keys typed while the archiver runs would go to it: leave only once the
  // run has ended, which its line on the top row says until the next key.
  shellTerminal.then([] {
    EXPECT_NE(terminal::TheConsole().screen().rowText(1).find(" archived into "),
              std::string::npos);
  });
  shellTerminal.keys({kbEsc, kbEsc});
  EXPECT_EQ(shell::StartShell([&]() -> terminal::Backend& { return shellTerminal; }), 0);
  EXPECT_TRUE(shellTerminal.scriptDone());

  // One run per file of the start directory, each: options, target + name, file.
  const Bytes recorded = ReadFile(zip + ".args");
  const std::string args(recorded.begin(), recorded.end());
  EXPECT_NE(args.find("-j\nout/T\n" + dir() + "/only.txt\n"), std::string::npos) << args;
}

}  // namespace
}  // namespace editor_test
