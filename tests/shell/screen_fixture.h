#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <string>

#include "os/files.h"
#include "shell/shell_state.h"
#include "terminal/console.h"
#include "terminal/headless_backend.h"
#include "tests/os/scratch_tree.h"

namespace shell_test {

// A shell screen run straight on a headless terminal, in a scratch
// directory made current, with the shell's state as at the start of a run.
class ScreenTest : public os_test::ScratchTree {
 protected:
  void SetUp() override {
    ScratchTree::SetUp();
    ASSERT_EQ(::chdir(root().c_str()), 0);
    shell::ResetState();
  }

  // During a check: the screen as the user sees it.
  static const screen::Screen& screen() { return terminal::TheConsole().screen(); }
  static std::string row(int y, int x1 = 1, int x2 = 80) { return screen().rowText(y, x1, x2); }
  // Whether some row of the screen holds the text.
  static bool Shows(const std::string& text) {
    for (int y = 1; y <= screen().height(); ++y)
      if (row(y).find(text) != std::string::npos) return true;
    return false;
  }
  static std::string Everything() {
    std::string text;
    for (int y = 1; y <= screen().height(); ++y) text += row(y) + "\n";
    return text;
  }
  // Expects a message box with this (upper-cased) text and frame title, and
  // answers it with Enter.
  void ExpectMessage(const std::string& message, const std::string& title) {
    term.then([=] {
      EXPECT_TRUE(Shows(message)) << Everything();
      EXPECT_TRUE(Shows("═" + title + "═")) << Everything();
      EXPECT_TRUE(Shows("Press Enter.")) << Everything();
    });
    term.keys({terminal::kbEnter});
  }
  static bool Exists(const std::string& path) { return ::access(path.c_str(), F_OK) == 0; }

  terminal::HeadlessBackend term;
  terminal::ConsoleScope scope{term};
};

}  // namespace shell_test
