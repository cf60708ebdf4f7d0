#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <climits>
#include <filesystem>
#include <iostream>
#include <optional>
#include <string>
#include <vector>

#include "config/config_files.h"
#include "shell/start_up.h"
#include "terminal/console.h"
#include "terminal/headless_backend.h"

namespace shell_test {

// A headless terminal that also keeps the screen as it stood during each
// delay, when no key is read and no check can run.
class RecordingTerminal : public terminal::HeadlessBackend {
 public:
  explicit RecordingTerminal(bool monochrome = false) : HeadlessBackend(80, 25, monochrome) {}
  void delay(int ms) override {
    delays.push_back(ms);
    screensInDelay.push_back(presented());
    HeadlessBackend::delay(ms);
  }
  std::vector<int> delays;
  std::vector<screen::Screen> screensInDelay;
};

// Runs each test in a directory of its own holding a valid defaults file
// and archive and de-archive configurations; StartShell runs on a headless
// terminal there.
class ShellTest : public ::testing::Test {
 protected:
  void SetUp() override {
    char old[PATH_MAX];
    ASSERT_NE(::getcwd(old, sizeof old), nullptr);
    oldDir_ = old;
    std::string pattern = (std::filesystem::temp_directory_path() / "shell-test-XXXXXX").string();
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    dir_ = pattern;
    ASSERT_EQ(::chdir(dir_.c_str()), 0);
    WriteToolConfig("zip.zfg");
    WriteToolConfig("unzip.ufg");
    defaults().clear();
    defaults().setProgramDir(dir_ + "/");
    defaults().setDefaultPath(config::tkArchive, dir_ + "/zip.zfg");
    defaults().setDefaultPath(config::tkUnarchive, dir_ + "/unzip.ufg");
  }

  void TearDown() override {
    ASSERT_EQ(::chdir(oldDir_.c_str()), 0);
    std::error_code ignored;
    std::filesystem::remove_all(dir_, ignored);
  }

  static config::DefaultsRecord& defaults() { return config::Defaults(); }
  // Saves defaults() as the defaults file.
  static void SaveDefaults() { config::CreateDefaults(); }
  static void WriteToolConfig(const std::string& name) {
    config::ToolConfig c;
    c.setConfigFileName(name.substr(0, name.find('.')));
    c.setProgramName("tool");
    config::CreateToolConfig(name, c);
  }

  // Saves the defaults (unless told not to), runs the shell and returns its
  // exit code; what it wrote on standard output goes to `out`. The run must
  // use up the script.
  int Start() {
    if (writeDefaultsFile) SaveDefaults();
    config::Defaults().clear();
    testing::internal::CaptureStdout();
    int code = -1;
    try {
      code = shell::StartShell([this]() -> terminal::Backend& {
        terminalOpened = true;
        return term;
      });
    } catch (...) {
      ShowCapturedOutput();
      throw;
    }
    ShowCapturedOutput();
    // A check still in the script would never have run.
    EXPECT_TRUE(term.scriptDone()) << "the program ended before its script";
    return code;
  }

  // Failures found while standard output was captured were reported there.
  void ShowCapturedOutput() {
    out = testing::internal::GetCapturedStdout();
    if (HasFailure()) std::cerr << out;
  }

  // During a check: the screen as the user sees it.
  static const screen::Screen& screen() { return terminal::TheConsole().screen(); }
  static std::string row(int y, int x1 = 1, int x2 = 80) { return screen().rowText(y, x1, x2); }

  const std::string& dir() const { return dir_; }

  RecordingTerminal term;
  bool writeDefaultsFile = true;
  bool terminalOpened = false;
  std::string out;

 private:
  std::string oldDir_, dir_;
};

}  // namespace shell_test
