/*
 * Writes a single hint line to standard error when the current directory has no defaults file, and
 * nothing when it has one.
 */
#include "shell/defaults_hint.h"

#include <cstdio>
#include <string>

#include "config/config_files.h"
#include "os/command_line.h"
#include "os/files.h"

namespace shell {

void HintAtMissingDefaults() {
  const std::string file(config::kDefaultsFileName);
  if (os::FileExists(file)) return;
  const std::string directory = os::CurrentDirectory();
  // An empty directory text is replaced by general words.
  const std::string line =
      "jevo: no " + file + " in " +
      (directory.empty() ? std::string("the current directory") : os::ConsoleText(directory)) +
      "; jevo-setup makes a working directory ($JEVO_HOME, else ~/jevo)\n";
  std::fputs(line.c_str(), stderr);
}

}  // namespace shell
