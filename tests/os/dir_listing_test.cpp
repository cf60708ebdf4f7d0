/*
 * Lists scratch directories and checks the two stages of the work: ListDirectory gives names and
 * kinds cheaply, and FillDetails later adds size, time and the read-only bit to one entry.
 * Failures are checked through the return value, errno and the emptied list.
 */
#include "os/dir_listing.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <map>

#include "tests/os/scratch_tree.h"

namespace {

class DirListing : public os_test::ScratchTree {
 protected:
  std::map<std::string, os::ListedEntry> List(const std::string& dir) {
    std::vector<os::ListedEntry> entries;
    EXPECT_TRUE(os::ListDirectory(dir, entries)) << dir;
    std::map<std::string, os::ListedEntry> byName;
    for (auto& e : entries) byName[e.name] = e;
    // The map would swallow a name listed twice; comparing the sizes brings it to light.
    EXPECT_EQ(byName.size(), entries.size());
    return byName;
  }
};

// Names are plain bytes here: one is not valid UTF-8, and two differ only in case, yet both must
// stay apart.
TEST_F(DirListing, KeepsEverySpellingAndTellsKindsWithoutDetails) {
  const std::string names[] = {"with blank",      "quote's \"double\"", "Größe.txt",
                               "bad\xff\xfe.bin", "UPPER.TXT",          "upper.txt"};
  for (const std::string& n : names) MakeFile(n, "abc");
  MakeDir("sub dir");
  MakeDir(".hidden");
  MakeLink("sub dir", "link to dir");
  MakeLink("nowhere", "dangling");
  ASSERT_EQ(::mkfifo(at("pipe").c_str(), 0644), 0);

  auto listed = List(root());
  // Six files plus two directories, two links and the fifo make eleven.
  EXPECT_EQ(listed.size(), std::size(names) + 5);
  for (const std::string& n : names) {
    ASSERT_TRUE(listed.contains(n)) << n;
    EXPECT_EQ(listed[n].attributes, 0) << n;
    EXPECT_FALSE(listed[n].detailsKnown) << n;
  }
  EXPECT_EQ(listed["sub dir"].attributes, os::kDirectory);
  EXPECT_EQ(listed[".hidden"].attributes, os::kDirectory | os::kHidden);
  EXPECT_EQ(listed["link to dir"].attributes, os::kDirectory);
  EXPECT_EQ(listed["dangling"].attributes, os::kSystem);
  EXPECT_EQ(listed["pipe"].attributes, os::kSystem);
  EXPECT_FALSE(listed.contains(".") || listed.contains(".."));
}

TEST_F(DirListing, DetailsComeWhenAskedFor) {
  MakeFile("data", "12345");
  MakeFile("gone");
  ASSERT_EQ(::chmod(at("data").c_str(), 0400), 0);
  auto listed = List(root());

  os::ListedEntry data = listed["data"];
  os::FillDetails(root(), data);
  EXPECT_TRUE(data.detailsKnown);
  EXPECT_EQ(data.size, 5u);
  EXPECT_EQ(data.attributes, os::kReadOnly);
  EXPECT_GT(data.modified, 0);

  // An entry deleted since the listing still ends up with its details known, with size 0, so a
  // caller need not handle a failure.
  os::ListedEntry gone = listed["gone"];
  ASSERT_EQ(::unlink(at("gone").c_str()), 0);
  os::FillDetails(root(), gone);
  EXPECT_TRUE(gone.detailsKnown);
  EXPECT_EQ(gone.size, 0u);
}

TEST_F(DirListing, AnUnreadableDirectoryIsRefused) {
  // The stale entry shows that a failed listing clears what the vector held before. The reason is
  // left in errno, which clean-up inside ListDirectory must therefore not overwrite.
  std::vector<os::ListedEntry> entries{{"stale"}};
  EXPECT_FALSE(os::ListDirectory(at("missing"), entries));
  EXPECT_EQ(errno, ENOENT);
  EXPECT_TRUE(entries.empty());
  MakeFile("file");
  EXPECT_FALSE(os::ListDirectory(at("file"), entries));
  EXPECT_EQ(errno, ENOTDIR);

  MakeDir("locked");
  ASSERT_EQ(::chmod(at("locked").c_str(), 0), 0);
  // Root may read a directory whatever its mode, so the privilege has to go before the refusal can
  // be seen.
  ASSERT_TRUE(BecomeOrdinaryUser());
  EXPECT_FALSE(os::ListDirectory(at("locked"), entries));
  EXPECT_EQ(errno, EACCES);
}

}  // namespace
