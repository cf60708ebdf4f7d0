#pragma once

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "config/config_files.h"
#include "dialogs/text.h"
#include "editor/jvcfg.h"
#include "terminal/console.h"
#include "terminal/headless_backend.h"
#include "tests/config/temp_dir.h"

namespace editor_test {

using config_test::Bytes;
using config_test::ReadFile;
using config_test::WriteFile;

inline std::string Padded(std::string text, size_t width) {
  text.resize(width, ' ');
  return text;
}

// Screen places of the tool configuration screen's fields: column, row and
// width.
struct Place {
  int x, y, width;
};
inline constexpr Place kPathField{24, 5, 45}, kNameField{24, 7, 8}, kOptionsField{44, 7, 28},
    kTargetField{24, 9, 45}, kConfigNameField{30, 11, 8}, kDescriptionField{40, 13, 29};

// What a field shows on the screen.
inline std::string Shown(const Place& p) {
  return terminal::TheConsole().screen().rowText(p.y, p.x, p.x + p.width - 1);
}

// The headless terminal, keeping what the screen showed during each delay
// (the welcome box shows only then).
class Terminal : public terminal::HeadlessBackend {
 public:
  void delay(int ms) override {
    delayed.push_back(presented());
    HeadlessBackend::delay(ms);
  }
  std::vector<screen::Screen> delayed;
};

// Select letters of the menu entries the tests use.
inline constexpr char32_t kNewJv = U'J', kEditJv = U'E', kSetDefaultJv = U'S',
                          kSetDefaultUnJv = U'f', kViewer = U'A', kExe = U'h', kScan = U'n',
                          kClean = U'C', kPkLite = U'l', kHelpOn = U'O', kSettings = U'P',
                          kExit = U'x', kNewInSubMenu = U'N', kEditInSubMenu = U'E';

// Runs the configuration program in a fresh current directory of its own.
class JvcfgTest : public config_test::InTempDir {
 protected:
  JvcfgTest() : scope_(term_) {}

  int run() { return editor::RunJvcfg(); }

  static screen::Screen& screen() { return terminal::TheConsole().screen(); }
  static std::string row(int y, int x1 = 1, int x2 = 0) { return screen().rowText(y, x1, x2); }
  static uint8_t attrAt(int x, int y) { return screen().at(x, y).attr; }
  // Whether the message box on the screen shows that message and title.
  static testing::AssertionResult messageBox(std::string_view text, std::string_view title) {
    const std::string frame = row(9), line = row(11);
    if (line.find(text) != std::string::npos &&
        frame.find("═" + std::string(title) + "═") != std::string::npos)
      return testing::AssertionSuccess();
    return testing::AssertionFailure() << "row 9: " << frame << "\nrow 11: " << line;
  }
  static bool shows(std::string_view text) {
    for (int y = 1; y <= screen().height(); ++y)
      if (row(y).find(text) != std::string::npos) return true;
    return false;
  }

  void keys(std::initializer_list<terminal::Key> k) { term_.keys(k); }
  void type(std::string_view text) { term_.type(text); }
  void key(char32_t letter) { term_.keys({terminal::Typed(letter)}); }
  void then(std::function<void()> check) { term_.then(std::move(check)); }
  // From the path field of a tool entry screen to the options field and to
  // the configuration name field: the empty program name on the way is
  // reported as not found.
  void toOptionsField() { keys({terminal::kbDown, terminal::kbDown, terminal::kbEnter}); }
  void toConfigNameField() {
    toOptionsField();
    keys({terminal::kbDown, terminal::kbDown});
  }
  // Leaves the menu at the end of a script.
  void quit() { term_.keys({terminal::kbEsc, terminal::kbEsc}); }

  std::string programDir() const { return dir() + "/"; }

  Terminal term_;
  terminal::ConsoleScope scope_;
};

}  // namespace editor_test
