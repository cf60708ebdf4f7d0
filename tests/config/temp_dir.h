#pragma once

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "config/config_files.h"

namespace config_test {

using Bytes = std::vector<uint8_t>;
using Message = std::pair<std::string, std::string>;  // message (and file), title

// Bytes that differ from their neighbours and from zero, so a byte that moved
// or was overwritten shows.
inline Bytes Pattern(size_t size, uint8_t seed = 0) {
  Bytes bytes(size);
  for (size_t i = 0; i < size; ++i) bytes[i] = uint8_t((i * 7 + seed) % 251 + 1);
  return bytes;
}

inline void WriteFile(const std::string& name, const Bytes& bytes) {
  std::ofstream out(name, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
  ASSERT_TRUE(out.good()) << name;
}

inline Bytes ReadFile(const std::string& name) {
  std::ifstream in(name, std::ios::binary);
  return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline std::vector<std::string> ListDir(const std::string& dir = ".") {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(dir))
    names.push_back(entry.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

inline mode_t ModeOf(const std::string& name) {
  struct stat st {};
  EXPECT_EQ(::stat(name.c_str(), &st), 0) << name;
  return st.st_mode & 07777;
}

inline void SetLimit(int resource, rlim_t value) {
  struct rlimit limit = {value, value};
  ASSERT_EQ(::setrlimit(resource, &limit), 0);
}

// Writes past this size fail: by SIGXFSZ, or with EFBIG under the
// dispositions both programs start with (os::IgnoreWriteFailureSignals).
inline void LimitFileSize(rlim_t bytes) {
  SetLimit(RLIMIT_FSIZE, bytes);
}

inline std::string Cwd() {
  char cwd[PATH_MAX];
  EXPECT_NE(::getcwd(cwd, sizeof cwd), nullptr);
  return cwd;
}

// The message of a save that could not write `name` (in the current
// directory), saying why.
inline Message NotSaved(const std::string& why, const std::string& name) {
  return {"Not Saved, " + why + ": " + Cwd() + "/" + name, " FILE ERROR "};
}

// Runs each test in a fresh directory of its own, made current (the
// defaults file is always looked up there), with the messages of the config
// layer recorded and the in-memory records emptied.
class InTempDir : public ::testing::Test {
 protected:
  void SetUp() override {
    char old[PATH_MAX];
    ASSERT_NE(::getcwd(old, sizeof old), nullptr);
    oldDir_ = old;
    std::string pattern = (std::filesystem::temp_directory_path() / "config-test-XXXXXX").string();
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    dir_ = pattern;
    ASSERT_EQ(::chdir(dir_.c_str()), 0);
    oldMask_ = ::umask(022);
    messages().clear();
    config::SetMessageReporter(&Record);
    config::Defaults().clear();
    for (auto& entry : config::LoadedConfigs()) entry.clear();
  }

  void TearDown() override {
    config::SetMessageReporter(nullptr);
    ::umask(oldMask_);
    ASSERT_EQ(::chdir(oldDir_.c_str()), 0);
    std::error_code ignored;
    std::filesystem::remove_all(dir_, ignored);
  }

  static std::vector<Message>& messages() {
    static std::vector<Message> recorded;
    return recorded;
  }

  const std::string& dir() const { return dir_; }

 private:
  // A message about a file is recorded as the box shows it: ": " and the file after it.
  static void Record(std::string_view message, std::string_view title, std::string_view file) {
    std::string text(message);
    if (!file.empty()) (text += ": ") += file;
    messages().emplace_back(std::move(text), std::string(title));
  }

  std::string oldDir_, dir_;
  mode_t oldMask_ = 022;
};

}  // namespace config_test
