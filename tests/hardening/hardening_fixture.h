#pragma once

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "os/fatal_signals.h"
#include "terminal/console.h"
#include "terminal/headless_backend.h"
#include "tests/dialogs/scratch_dir.h"
#include "tests/hardening/unprivileged.h"

namespace hardening {

using Names = std::vector<std::string>;

inline std::string Read(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

inline void Write(const std::string& path, const std::string& text, mode_t mode = 0644) {
  std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
  ::chmod(path.c_str(), mode);
}

// Every name in a directory, hidden ones too, sorted: a temporary file left
// behind shows here.
inline Names Listing(const std::string& dir = ".") {
  Names names;
  for (const auto& entry : std::filesystem::directory_iterator(dir))
    names.push_back(entry.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

inline bool Exists(const std::string& path) {
  struct stat st {};
  return ::lstat(path.c_str(), &st) == 0;
}

// Writes past this size fail, as on a disk that fills up part-way, for this
// process: with EFBIG once it has the dispositions both programs start with
// (os::IgnoreWriteFailureSignals), else by SIGXFSZ.
inline void LimitFileSize(rlim_t bytes) {
  const rlimit limit{bytes, bytes};
  ::setrlimit(RLIMIT_FSIZE, &limit);
}

// Each test in a fresh current directory that the unprivileged user may
// enter too.
class HardeningTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_EQ(::chmod(scratch_.path().c_str(), 0755), 0); }

  const std::string& dir() const { return scratch_.path(); }
  std::string path(const std::string& name) const { return scratch_ / name; }
  // A directory the unprivileged user cannot write into, holding `files`
  // (name, text) that it may write.
  std::string lockedDirectory(const std::string& name,
                              const std::vector<std::pair<std::string, std::string>>& files) {
    const std::string locked = path(name);
    std::filesystem::create_directory(locked);
    for (const auto& [file, text] : files) {
      Write(locked + "/" + file, text);
      EXPECT_TRUE(GiveAway(locked + "/" + file));
    }
    EXPECT_EQ(::chmod(locked.c_str(), 0555), 0);
    return locked;
  }

 private:
  test_support::ScratchDir scratch_;
};

// A headless screen for code run in a death test's child, where a failed
// expectation cannot reach the test: each message box expected is answered
// with Enter, and finish() ends the child with 0 only when every one showed
// as expected and the script was used up. What it saw instead goes to
// standard error.
class ChildScreen {
 public:
  void expectMessage(const std::string& message, const std::string& title) {
    ++expected_;
    term.then([this, message, title] {
      if (shows(message) && shows("═" + title + "═")) {
        ++seen_;
      } else {
        std::fprintf(stderr, "expected %s under %s, the screen shows:\n%s", message.c_str(),
                     title.c_str(), everything().c_str());
      }
    });
    term.keys({terminal::kbEnter});
  }
  [[noreturn]] void finish() {
    std::fflush(stderr);
    std::_Exit(seen_ == expected_ && term.scriptDone() ? 0 : 1);
  }

  terminal::HeadlessBackend term{80, 25};

 private:
  static bool shows(const std::string& text) {
    return everything().find(text) != std::string::npos;
  }
  static std::string everything() {
    const screen::Screen& screen = terminal::TheConsole().screen();
    std::string text;
    for (int y = 1; y <= screen.height(); ++y) text += screen.rowText(y) + "\n";
    return text;
  }

  terminal::ConsoleScope scope_{term};
  int expected_ = 0, seen_ = 0;
};

}  // namespace hardening
