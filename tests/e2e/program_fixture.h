#pragma once

// What the real-terminal tests of JEVO and JVCFG share: the two programs, a
// program directory for them with stub tools, and the processes a shell on
// the terminal started.

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "config/config_files.h"
#include "tests/e2e/process_tree.h"
#include "tests/e2e/terminal.h"

namespace e2e {

namespace fs = std::filesystem;

// The two programs, and a text each shows once its first screen is drawn
// whole (the help line on row 25, the last row ncurses draws).
struct Program {
  const char* name;
  const char* path;
  const char* ready;
};
inline const Program kJevo{"JEVO", JEVO_PATH, "Archive File Menu and More"};
inline const Program kJvcfg{"JVCFG", JVCFG_PATH, "Add New JV Configuration"};
inline const Program kPrograms[] = {kJevo, kJvcfg};

inline std::ostream& operator<<(std::ostream& out, const Program& p) {
  return out << p.name;
}

// The one program a shell on the terminal has started.
inline pid_t StartedProgram(Terminal& t) {
  pid_t pid = -1;
  t.waitUntil([&] {
    const std::vector<pid_t> children = ChildrenOf(t.pid());
    if (children.size() == 1) pid = children[0];
    return pid > 0;
  });
  return pid;
}

// The run of the archiver on one selected file: Select Files, the first
// file of the program directory (`selected`, its full path; JVCFG.dta
// unless there is another before it) marked and added, F9, the archive
// named "arc".
inline void StartArchiveRun(Terminal& t, const std::string& selected) {
  ASSERT_TRUE(t.waitForText(kJevo.ready)) << t.dump();
  t.sendKey(Key::Enter);
  ASSERT_TRUE(t.waitForText("Select Files")) << t.dump();
  t.sendKey(Key::Enter);
  ASSERT_TRUE(t.waitForText("Select Files to Archive")) << t.dump();
  t.sendKey(Key::Down);  // past ../ and bin/
  t.sendKey(Key::Down);
  t.send(" ");
  t.sendKey(Key::F2);
  ASSERT_TRUE(t.waitForText(selected)) << t.dump();  // in the list of selections
  t.sendKey(Key::F9);
  ASSERT_TRUE(t.waitForText("Filename to Create:")) << t.dump();
  t.send("arc\r");
}

// A program directory with a defaults file naming two tool configurations,
// whose tools are stub scripts in bin/: "forever" prints one line and
// never ends, "flood" prints without pause.
class ProgramTest : public testing::Test {
 protected:
  void SetUp() override {
    // No core files from the programs the crash signals end.
    const rlimit noCore{0, 0};
    ASSERT_EQ(::setrlimit(RLIMIT_CORE, &noCore), 0);
    std::string pattern = (fs::temp_directory_path() / "e2e-programs-XXXXXX").string();
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    dir_ = fs::canonical(pattern);
    fs::create_directory(dir_ / "bin");
    Script("forever", "echo $$ > '" + path("forever.pid") + "'; echo started; exec sleep 100000");
    Script("flood", "exec yes flood");
    UseArchiver("forever");
  }
  void TearDown() override { fs::remove_all(dir_); }

  std::string path(const std::string& name) const { return (dir_ / name).string(); }
  const fs::path& dir() const { return dir_; }

  void Script(const std::string& name, const std::string& body) {
    std::ofstream(path("bin/" + name)) << "#!/bin/sh\n" << body << "\n";
    fs::permissions(path("bin/" + name), fs::perms::owner_all);
  }

  // Makes `program` in bin/ the archiver, with the de-archiver beside it.
  void UseArchiver(const std::string& program) {
    const fs::path old = fs::current_path();
    fs::current_path(dir_);
    for (auto [kind, name] :
         {std::pair{config::tkArchive, "ZIP.ZFG"}, std::pair{config::tkUnarchive, "UNZIP.UFG"}}) {
      config::ToolConfig tool;
      tool.setConfigFileName(fs::path(name).stem().string());
      tool.setProgramPath(path("bin/"));
      tool.setProgramName(kind == config::tkArchive ? program : "unzip");
      tool.setTargetDir(path(""));
      config::SaveToolConfig(path(name), tool);
      config::Defaults().setDefaultPath(kind, path(name));
    }
    config::Defaults().setProgramDir(path(""));
    config::Defaults().setLogFileName("JEVO.LOG");
    config::Defaults().setDefaultExt("zip");
    config::SaveDefaults();
    fs::current_path(old);
  }

  // The program on the terminal straight, or as a command of `sh -c` that
  // reports its exit status and the terminal's modes after it, started
  // through `launcher` (words put before it, as a user would type them:
  // "prlimit --fsize=1000") when one is given. The report's row is cleared
  // first, so that what the program left there (a sanitizer's report of a
  // crash) does not run on from the status.
  std::unique_ptr<Terminal> Start(const Program& program, Options options = {}) {
    options.cwd = dir_.string();
    return std::make_unique<Terminal>(std::vector<std::string>{program.path}, options);
  }
  std::unique_ptr<Terminal> StartInShell(const Program& program, const std::string& launcher = "") {
    return std::make_unique<Terminal>(
        std::vector<std::string>{
            "/bin/sh", "-c", launcher + R"( "$0"; s=$?; printf '\033[K'; echo "ended $s"; stty -a)",
            program.path},
        Options{.cwd = dir_.string()});
  }

 private:
  fs::path dir_;
};

}  // namespace e2e
