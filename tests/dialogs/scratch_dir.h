#pragma once

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace test_support {

// A fresh directory for one test, made the current directory while it
// lives, and removed with everything in it afterwards.
class ScratchDir {
 public:
  ScratchDir() {
    char old[PATH_MAX];
    if (::getcwd(old, sizeof old)) oldDir_ = old;
    std::string pattern = (std::filesystem::temp_directory_path() / "dialog-test-XXXXXX").string();
    if (!::mkdtemp(pattern.data())) ADD_FAILURE() << "mkdtemp failed";
    if (::chdir(pattern.c_str()) != 0) ADD_FAILURE() << "chdir failed";
    char now[PATH_MAX];
    path_ = ::getcwd(now, sizeof now) ? now : pattern;  // as the system spells it
  }
  ~ScratchDir() {
    if (!oldDir_.empty() && ::chdir(oldDir_.c_str()) != 0) ADD_FAILURE() << "chdir back failed";
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
  }
  ScratchDir(const ScratchDir&) = delete;
  ScratchDir& operator=(const ScratchDir&) = delete;

  const std::string& path() const { return path_; }
  std::string operator/(const std::string& name) const { return path_ + "/" + name; }

  // Creates an empty file (with its directories) relative to the scratch
  // directory, with the given mode.
  void file(const std::string& name, mode_t mode = 0644) const {
    const std::filesystem::path p = std::filesystem::path(path_) / name;
    std::filesystem::create_directories(p.parent_path());
    std::ofstream(p.string()).put('x');
    ::chmod(p.c_str(), mode);
  }
  void dir(const std::string& name) const {
    std::filesystem::create_directories(std::filesystem::path(path_) / name);
  }

 private:
  std::string oldDir_, path_;
};

}  // namespace test_support
