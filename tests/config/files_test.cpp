/*
 * Checks the file helpers against real directory entries that are made anew for each test: files,
 * a directory, a FIFO and links to something and to nothing. Tables pair a name with the result
 * expected for it. The names are relative, so the tests depend on the temporary directory being
 * the current one.
 */
#include "os/files.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>

#include "tests/config/temp_dir.h"

namespace {

using config_test::Pattern;
using config_test::WriteFile;

class HostFiles : public config_test::InTempDir {
 protected:
  void SetUp() override {
    InTempDir::SetUp();
    WriteFile("file", Pattern(10));
    WriteFile("readonly", Pattern(10));
    ASSERT_EQ(::chmod("readonly", 0444), 0);
    ASSERT_EQ(::mkdir("dir", 0755), 0);
    ASSERT_EQ(::mkfifo("fifo", 0644), 0);
    ASSERT_EQ(::symlink("file", "link"), 0);
    ASSERT_EQ(::symlink("nothing", "dangling"), 0);
    ASSERT_EQ(::symlink("dir", "dirlink"), 0);
  }
};

TEST_F(HostFiles, ExistenceTest) {
  struct Case {
    std::string name;
    bool exists;
  };
  // Links are judged by what they lead to, so "dirlink" fails like "dir". The last name has a NUL
  // inside: cut off there it would read "file", which exists, so false shows that its full length
  // counts.
  const Case cases[] = {
      {"", false},
      {"missing", false},
      {"file", true},
      {"readonly", true},
      {"dir", false},
      {"dirlink", false},
      {"fifo", true},
      {"link", true},
      {"dangling", false},
      {"file/x", false},
      {std::string("file\0x", 6), false},
  };
  for (const Case& c : cases) EXPECT_EQ(os::FileExists(c.name), c.exists) << c.name;
}

TEST_F(HostFiles, OpenForReadingAndWritingRefusesWhatDosWould) {
  struct Case {
    const char* name;
    int error;  // 0: opens
  };
  const Case cases[] = {
      {"file", 0},         {"link", 0},      {"readonly", EACCES}, {"dir", EISDIR},
      {"dirlink", EISDIR}, {"fifo", EACCES}, {"missing", ENOENT},
  };
  for (const Case& c : cases) {
    // Reset so that an error left by the previous case cannot pass for this one.
    errno = 0;
    os::FileHandle file = os::OpenReadWrite(c.name);
    EXPECT_EQ(bool(file), c.error == 0) << c.name;
    if (c.error) {
      EXPECT_EQ(errno, c.error) << c.name << ": " << std::strerror(errno);
    }
  }
}

TEST_F(HostFiles, SymlinksResolveToTheFileToReplace) {
  // The target counts from "dir", not from the current directory, so it leads back to "link"
  // beside "dir".
  ASSERT_EQ(::symlink("../link", "dir/up"), 0);
  ASSERT_EQ(::symlink("dir/up", "chain"), 0);
  ASSERT_EQ(::symlink("loop", "loop"), 0);
  struct Case {
    std::string path, resolved;
  };
  // "chain" goes to "dir/up", whose "../link" becomes "dir/../link", and that link's "file"
  // becomes "dir/../file"; the ".." is not shortened.
  const Case cases[] = {
      {"file", "file"},
      {"missing", "missing"},
      {"dangling", "nothing"},
      {"chain", "dir/../file"},  // relative links count from their own directory
      {dir() + "/link", dir() + "/file"},
      {"loop", "loop"},  // gives up; the save then fails on it
  };
  for (const Case& c : cases) EXPECT_EQ(os::ResolveSymlinks(c.path), c.resolved) << c.path;
}

TEST_F(HostFiles, ReplaceGivesTheNewFileTheOwnershipAsked) {
  const uint8_t bytes[] = {1, 2, 3};
  // An owner and group of -1 ask for no change, so just the mode 0600 is new. Three bytes replace
  // ten, so a leftover tail would show.
  ASSERT_EQ(os::ReplaceFile("file", bytes, {0600, uid_t(-1), gid_t(-1)}), os::ReplaceStatus::kOk);
  EXPECT_EQ(config_test::ReadFile("file"), config_test::Bytes({1, 2, 3}));
  EXPECT_EQ(config_test::ModeOf("file"), 0600u);

  EXPECT_EQ(os::ReplaceFile("nodir/file", bytes, os::NewFileOwnership()),
            os::ReplaceStatus::kCreateFailed);
  EXPECT_EQ(errno, ENOENT);
}

}  // namespace
