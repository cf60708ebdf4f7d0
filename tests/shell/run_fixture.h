#pragma once

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "config/config_files.h"
#include "dialogs/boxes.h"
#include "dialogs/child_environment.h"
#include "dialogs/run_output.h"
#include "os/shell_quote.h"
#include "shell/archive_log.h"
#include "shell/commands.h"
#include "shell/file_viewer.h"
#include "shell/shell_state.h"
#include "terminal/console.h"
#include "terminal/headless_backend.h"
#include "tests/dialogs/no_box_open.h"
#include "tests/dialogs/scratch_dir.h"

namespace shell_test {

// Today's date as the log writes it; a test that crosses midnight may see
// the next one.
inline std::string TodaysLogDate() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  ::localtime_r(&now, &local);
  return shell::LogDate(local);
}

using Lines = std::vector<std::string>;

inline std::string ReadText(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

inline void WriteText(const std::string& path, const std::string& text, mode_t mode = 0644) {
  std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
  ::chmod(path.c_str(), mode);
}

// The names in a directory, sorted.
inline Lines ListDir(const std::string& dir) {
  Lines names;
  for (const auto& entry : std::filesystem::directory_iterator(dir))
    names.push_back(entry.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

inline bool HasProgram(const char* path) {
  return ::access(path, X_OK) == 0;
}

// The tool runs of the shell in a directory of their own, which is the
// program directory and the current one, on a headless terminal. Every kind
// is configured to start the stub tool bin/tool, which records its
// arguments, one a line, each run ended by "--end--", in tool.log; the
// command interpreter is a stub that records each command line it is given
// in commands.log before running it with /bin/sh.
class RunTest : public ::testing::Test {
 protected:
  static constexpr const char* kRunEnd = "--end--";

  void SetUp() override {
    scratch_.dir("bin");
    WriteText(path("bin/tool"),
              "#!/bin/sh\n"
              "for a in \"$@\"; do printf '%s\\n' \"$a\"; done >> '" +
                  path("tool.log") + "'\n" + "echo " + kRunEnd + " >> '" + path("tool.log") + "'\n",
              0755);
    WriteText(path("bin/interpreter"),
              "#!/bin/sh\n"
              "printf '%s\\n' \"$2\" >> '" +
                  path("commands.log") + "'\n" + "exec /bin/sh -c \"$2\"\n",
              0755);
    if (const char* comspec = std::getenv("COMSPEC")) oldComspec_ = comspec;
    ::setenv("COMSPEC", path("bin/interpreter").c_str(), 1);

    config::Defaults().clear();
    defaults().setProgramDir(dir() + "/");
    defaults().setLogFileName("JEVO.LOG");
    defaults().setDefaultExt("zip");
    for (config::ToolKind kind : config::kAllToolKinds) {
      config::ToolConfig& tool = config::LoadedConfigs()[kind];
      tool.clear();
      tool.setProgramPath(dir() + "/bin/");
      tool.setProgramName("tool");
    }
    config::SetMessageReporter(&dialogs::FileMessageBox);
    dialogs::SetOutputViewer(&shell::ShowRunOutput);
    dialogs::PrepareChildEnvironment();
    dialogs::SetChildPath(defaults().programDir());
    shell::ResetState();
  }

  void TearDown() override {
    EXPECT_TRUE(term.scriptDone()) << "a step of the script was never reached";
    EXPECT_TRUE(dialogs_test::NoBoxOpen());
    dialogs::RestoreEnvironment();
    config::SetMessageReporter(nullptr);
    dialogs::SetOutputViewer(nullptr);
    if (oldComspec_) {
      ::setenv("COMSPEC", oldComspec_->c_str(), 1);
    } else {
      ::unsetenv("COMSPEC");
    }
  }

  // From here on the tools' command lines go to the default interpreter,
  // which records none; so those of quoted words start their program
  // directly.
  void useTheDefaultInterpreter() {
    ::unsetenv("COMSPEC");
    dialogs::PrepareChildEnvironment();
    dialogs::SetChildPath(defaults().programDir());
  }

  static config::DefaultsRecord& defaults() { return config::Defaults(); }
  static config::ToolConfig& tool(config::ToolKind kind) { return config::LoadedConfigs()[kind]; }
  static shell::ShellState& state() { return shell::State(); }
  // The texts of the names to de-archive.
  static Lines extractNames() {
    Lines names;
    for (const shell::ExtractName& n : state().ExtractNames) names.push_back(n.name);
    return names;
  }
  static void run(uint16_t command) { shell::RunShellCommand(command); }

  const std::string& dir() const { return scratch_.path(); }
  std::string path(const std::string& name) const { return scratch_ / name; }
  // Makes a file (and its directories) holding `text`.
  std::string makeFile(const std::string& name, const std::string& text = "x\n",
                       mode_t mode = 0644) const {
    std::filesystem::create_directories(std::filesystem::path(path(name)).parent_path());
    WriteText(path(name), text, mode);
    return path(name);
  }

  // The arguments of each run of the stub tool, in order.
  std::vector<Lines> toolRuns() const {
    std::vector<Lines> runs(1);
    std::istringstream log(ReadText(path("tool.log")));
    for (std::string line; std::getline(log, line);) {
      if (line == kRunEnd) {
        runs.emplace_back();
      } else {
        runs.back().push_back(line);
      }
    }
    runs.pop_back();
    return runs;
  }
  // How a command line of the stub tool starts: the interpreter runs it in
  // its own place.
  std::string stubLine() const { return "exec " + os::ShellQuote(path("bin/tool")); }
  // Every command line the interpreter was given, in order.
  Lines commandLines() const {
    Lines lines;
    std::istringstream log(ReadText(path("commands.log")));
    for (std::string line; std::getline(log, line);) lines.push_back(line);
    return lines;
  }
  std::string childPath() const { return dialogs::ChildEnvironment().get("PATH").value_or(""); }

  // During a check: the screen as the user sees it.
  static const screen::Screen& screen() { return terminal::TheConsole().screen(); }
  static std::string row(int y, int x1 = 1, int x2 = 80) { return screen().rowText(y, x1, x2); }
  static bool screenShows(const std::string& text) {
    for (int y = 1; y <= 25; ++y)
      if (row(y).find(text) != std::string::npos) return true;
    return false;
  }
  // Whether the message box on the screen shows that message and title.
  static testing::AssertionResult messageBox(const std::string& text, const std::string& title) {
    const std::string frame = row(9), line = row(11);
    if (line.find(text) != std::string::npos && frame.find("═" + title + "═") != std::string::npos)
      return testing::AssertionSuccess();
    return testing::AssertionFailure() << "row 9: " << frame << "\nrow 11: " << line;
  }
  // A row as a help line writes it: the text, blanks up to column 80.
  static std::string helpLine(std::string text) {
    text.resize(80, ' ');
    return text;
  }

  terminal::HeadlessBackend term{80, 25};
  terminal::ConsoleScope scope{term};

 private:
  test_support::ScratchDir scratch_;
  std::optional<std::string> oldComspec_;
};

}  // namespace shell_test
