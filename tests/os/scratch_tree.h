#pragma once

#include <dirent.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace os_test {

// Mounts need root and a mount namespace of the test's own, so that no
// other process sees them; false (the test is then skipped) otherwise.
inline bool PrivateMounts() {
  if (::geteuid() != 0) return false;
  static const bool ok = ::unshare(CLONE_NEWNS) == 0 &&
                         ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0;
  return ok;
}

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
    RemoveTree(root_);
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
  // Below the directory `relative`, `levels` directories each in the one
  // before, named `name` (the last one `last` when given). Their paths may
  // pass the system's limit, so each is made from the one before. Gives
  // the last one's path.
  std::string MakeChain(const std::string& relative, int levels, const std::string& name,
                        const std::string& last = "") const {
    std::string path = at(relative);
    const int was = ::open(".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    EXPECT_EQ(::chdir(path.c_str()), 0);
    for (int level = 1; level <= levels; ++level) {
      const std::string& here = level == levels && !last.empty() ? last : name;
      EXPECT_EQ(::mkdir(here.c_str(), 0755), 0);
      EXPECT_EQ(::chdir(here.c_str()), 0);
      path += "/" + here;
    }
    EXPECT_EQ(::fchdir(was), 0);
    ::close(was);
    return path;
  }

  // Removes a directory and all below it, of any depth and whatever the
  // modes of its directories: from the deepest up, moving the current
  // directory down and back, so that no path is longer than one name.
  void RemoveTree(const std::string& top) const {
    if (::chdir(top.c_str()) != 0) return;
    std::vector<std::string> way;
    std::set<std::pair<dev_t, ino_t>> stuck;  // directories that would not go
    for (;;) {
      std::string below;
      struct stat belowStat {};
      if (DIR* dir = ::opendir(".")) {
        while (const dirent* d = ::readdir(dir)) {
          const std::string name = d->d_name;
          if (name == "." || name == "..") continue;
          struct stat st {};
          if (::lstat(name.c_str(), &st) != 0) continue;
          if (!S_ISDIR(st.st_mode)) {
            ::unlink(name.c_str());
          } else if (!stuck.contains({st.st_dev, st.st_ino})) {
            below = name;
            belowStat = st;
            break;
          }
        }
        ::closedir(dir);
      }
      if (!below.empty()) {
        ::chmod(below.c_str(), 0755);
        if (::chdir(below.c_str()) == 0) {
          way.push_back(below);
        } else {
          stuck.insert({belowStat.st_dev, belowStat.st_ino});
        }
        continue;
      }
      if (way.empty()) break;
      struct stat here {};
      ::stat(".", &here);
      EXPECT_EQ(::chdir(".."), 0);
      if (::rmdir(way.back().c_str()) != 0) stuck.insert({here.st_dev, here.st_ino});
      way.pop_back();
    }
    EXPECT_EQ(::chdir(oldDir_.c_str()), 0);
    ::rmdir(top.c_str());
  }

  static bool PrivateMounts() { return os_test::PrivateMounts(); }

  // Reads as the user nobody until the end of the test (root reads any
  // directory, so unreadable ones need an ordinary user).
  static bool BecomeOrdinaryUser() { return ::geteuid() != 0 ? true : ::seteuid(65534) == 0; }

 private:
  std::string oldDir_, root_;
};

}  // namespace os_test
