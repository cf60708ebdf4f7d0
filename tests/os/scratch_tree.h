#pragma once

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace os_test {

// A fresh directory for each test, that every user may enter (tests read
// parts of it as an ordinary user), removed afterwards. The current
// directory is put back as it was.
class ScratchTree : public ::testing::Test {
 protected:
  void SetUp() override {
    char old[PATH_MAX];
    ASSERT_NE(::getcwd(old, sizeof old), nullptr);
    oldDir_ = old;
    std::string pattern = (std::filesystem::temp_directory_path() / "jevo-tree-XXXXXX").string();
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    root_ = pattern;
    ASSERT_EQ(::chmod(root_.c_str(), 0755), 0);
  }

  void TearDown() override {
    ASSERT_EQ(::seteuid(::getuid()), 0);
    ASSERT_EQ(::chdir(oldDir_.c_str()), 0);
    std::error_code ignored;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(
             root_, std::filesystem::directory_options::skip_permission_denied, ignored))
      ::chmod(entry.path().c_str(), 0755);
    std::filesystem::remove_all(root_, ignored);
  }

  const std::string& root() const { return root_; }
  std::string at(const std::string& relative) const { return root_ + "/" + relative; }

  void MakeDir(const std::string& relative) const {
    ASSERT_EQ(::mkdir(at(relative).c_str(), 0755), 0) << relative;
  }
  void MakeFile(const std::string& relative, const std::string& text = "") const {
    const int fd = ::open(at(relative).c_str(), O_CREAT | O_WRONLY | O_TRUNC, 0644);
    ASSERT_GE(fd, 0) << relative;
    ASSERT_EQ(::write(fd, text.data(), text.size()), ssize_t(text.size()));
    ::close(fd);
  }
  void MakeLink(const std::string& target, const std::string& relative) const {
    ASSERT_EQ(::symlink(target.c_str(), at(relative).c_str()), 0) << relative;
  }

  // Mounts need root and a mount namespace of the test's own, so that no
  // other process sees them; false (the test is then skipped) otherwise.
  static bool PrivateMounts() {
    if (::geteuid() != 0) return false;
    static const bool ok = ::unshare(CLONE_NEWNS) == 0 &&
                           ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0;
    return ok;
  }

  // Reads as the user nobody until the end of the test (root reads any
  // directory, so unreadable ones need an ordinary user).
  static bool BecomeOrdinaryUser() { return ::geteuid() != 0 ? true : ::seteuid(65534) == 0; }

 private:
  std::string oldDir_, root_;
};

}  // namespace os_test
