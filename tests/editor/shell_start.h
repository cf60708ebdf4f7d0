#pragma once

#include <gtest/gtest.h>

#include <string>

#include "config/config_files.h"
#include "shell/start_up.h"
#include "terminal/console.h"
#include "terminal/headless_backend.h"

namespace editor_test {

// Starts JEVO in the current directory from what its files hold, as a
// fresh program would, expects its menu bar and no console line, and
// leaves with Esc. Returns the exit code.
inline int StartShellAndLeave() {
  config::Defaults().clear();
  for (auto& entry : config::LoadedConfigs()) entry.clear();
  terminal::HeadlessBackend terminal;
  terminal.then([] {
    EXPECT_NE(terminal::TheConsole().screen().rowText(1).find("JEvo"), std::string::npos);
  });
  terminal.keys({terminal::kbEsc});
  testing::internal::CaptureStdout();
  const int code = shell::StartShell([&]() -> terminal::Backend& { return terminal; });
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
  EXPECT_TRUE(terminal.scriptDone());
  return code;
}

}  // namespace editor_test
