/*
 * Checks how a name and a Unix mode become attribute bits, how a filter selects by those bits, and
 * how a path on disk is resolved to them. The first two are tables of pure calls; the last needs
 * real files, links and a fifo in a scratch directory.
 */
#include "os/attributes.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include "tests/os/scratch_tree.h"

namespace {

// The file type gives the directory or system bit, a leading dot the hidden bit, and a missing
// owner write bit read-only. The name ".." is excepted from the dot rule, and bits add up, as for
// ".git" with mode 0555.
TEST(Attributes, FollowTheNameAndTheMode) {
  struct Case {
    const char* name;
    mode_t mode;
    uint8_t expected;
  };
  const Case cases[] = {
      {"plain.txt", S_IFREG | 0644, 0},
      {"locked.txt", S_IFREG | 0444, os::kReadOnly},
      {"group-writable", S_IFREG | 0464, os::kReadOnly},  // only the owner's bit counts
      {".profile", S_IFREG | 0644, os::kHidden},
      {"dir", S_IFDIR | 0755, os::kDirectory},
      {".git", S_IFDIR | 0555, os::kDirectory | os::kHidden | os::kReadOnly},
      {"..", S_IFDIR | 0755, os::kDirectory},
      {"fifo", S_IFIFO | 0644, os::kSystem},
      {"sda", S_IFBLK | 0660, os::kSystem},
      {"sock", S_IFSOCK | 0755, os::kSystem},
  };
  for (const Case& c : cases) EXPECT_EQ(os::AttributesOf(c.name, c.mode), c.expected) << c.name;
}

// Hidden, system and directory must each be named in the filter, so a hidden directory is not
// found with kDirectory alone. Read-only never keeps an entry out.
TEST(Attributes, FilterFindsOrdinaryFilesAlwaysAndTheRestOnRequest) {
  struct Case {
    uint8_t attributes, filter;
    bool found;
  };
  const Case cases[] = {
      {0, 0, true},
      {os::kReadOnly, 0, true},
      {os::kDirectory, 0, false},
      {os::kDirectory, os::kDirectory, true},
      {os::kHidden, os::kDirectory, false},
      {os::kHidden | os::kDirectory, os::kDirectory, false},
      {os::kHidden | os::kDirectory, os::kDirectory | os::kHidden, true},
      {os::kSystem, os::kDirectory, false},
      {os::kSystem | os::kReadOnly, os::kAnyFile, true},
  };
  for (const Case& c : cases)
    EXPECT_EQ(os::PassesAttributeFilter(c.attributes, c.filter), c.found)
        << int(c.attributes) << " with filter " << int(c.filter);
}

class AttributesOnDisk : public os_test::ScratchTree {};

TEST_F(AttributesOnDisk, FollowLinksAndTellNothingForMissingNames) {
  MakeFile("file");
  MakeDir("dir");
  MakeLink("dir", "link-to-dir");
  MakeLink("missing", "dangling");
  ASSERT_EQ(::mkfifo(at("fifo").c_str(), 0644), 0);
  ASSERT_EQ(::chmod(at("file").c_str(), 0444), 0);
  EXPECT_EQ(os::GetAttributes(at("file")), os::kReadOnly);
  EXPECT_EQ(os::GetAttributes(at("dir/")), os::kDirectory);
  EXPECT_EQ(os::GetAttributes(at("link-to-dir")), os::kDirectory);
  EXPECT_EQ(os::GetAttributes(at("fifo")), os::kSystem);
  // A link is judged by its target, so one without a target has no attributes, just like a missing
  // name.
  EXPECT_EQ(os::GetAttributes(at("dangling")), std::nullopt);
  EXPECT_EQ(os::GetAttributes(""), std::nullopt);
}

}  // namespace
