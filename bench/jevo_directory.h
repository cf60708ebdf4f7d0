#pragma once

// The working directory of a benchmark that starts JEVO.

#include <stdlib.h>

#include <filesystem>
#include <string>
#include <utility>

#include "config/config_files.h"

namespace bench {

// A directory of its own in the temporary directory, made current, with a
// defaults file and the two configurations JEVO needs; empty when it cannot
// be made.
inline std::string MakeJevoDirectory(const std::string& name) {
  std::string dir = (std::filesystem::temp_directory_path() / (name + "-XXXXXX")).string();
  if (!mkdtemp(dir.data())) return "";
  std::filesystem::current_path(dir);
  config::Defaults().setProgramDir(dir + "/");
  for (auto [file, kind] :
       {std::pair{"zip.zfg", config::tkArchive}, std::pair{"unzip.ufg", config::tkUnarchive}}) {
    config::ToolConfig tool;
    tool.setProgramName("zip");
    config::CreateToolConfig(file, tool);
    config::Defaults().setDefaultPath(kind, dir + "/" + file);
  }
  config::CreateDefaults();
  return dir;
}

}  // namespace bench
