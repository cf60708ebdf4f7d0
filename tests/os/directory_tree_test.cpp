#include "os/directory_tree.h"

#include <dirent.h>
#include <gtest/gtest.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include <algorithm>
#include <atomic>
#include <climits>
#include <functional>
#include <thread>

#include "tests/os/scratch_tree.h"

namespace {

// "depth path" lines, one per entry.
std::vector<std::string> Listing(const os::DirectoryTree& tree) {
  std::vector<std::string> lines;
  for (size_t i = 0; i < tree.size(); ++i)
    lines.push_back(std::to_string(tree[i].depth) + " " + tree.fullPath(i));
  return lines;
}

// The same listing by a plain recursive walk: directories in readdir order,
// hidden ones and links left out.
void Walk(const std::string& path, uint32_t depth, std::vector<std::string>& lines) {
  lines.push_back(std::to_string(depth) + " " + path);
  DIR* dir = ::opendir(path.c_str());
  // The line for an unreadable directory is already in the list; only its contents are missing.
  if (!dir) return;
  // Children are collected first and visited after closedir, so one directory is open at a time
  // however deep the tree is.
  std::vector<std::string> subdirectories;
  while (const dirent* d = ::readdir(dir)) {
    struct stat st {};
    const std::string child = path + "/" + d->d_name;
    // lstat does not follow links, so a link to a directory is not taken for one. The dot test
    // also drops "." and "..", which would recurse without end.
    if (d->d_name[0] != '.' && ::lstat(child.c_str(), &st) == 0 && S_ISDIR(st.st_mode))
      subdirectories.push_back(child);
  }
  ::closedir(dir);
  for (const std::string& s : subdirectories) Walk(s, depth + 1, lines);
}

class DirectoryTreeTest : public os_test::ScratchTree {
 protected:
  // a/ (with a1, a2/ (with deep/), a3), b/, names spelt oddly, files
  // everywhere, a hidden subtree and links that would loop.
  void MakeSample() {
    // Parents are named before their children, as each directory is made in this order.
    for (const char* d : {"a", "a/a1", "a/a2", "a/a2/deep", "a/a3", "b", "with blank", "Größe",
                          "bad\xff", "it's \"quoted\"", ".hidden", ".hidden/inside"})
      MakeDir(d);
    for (const char* f : {"file", "a/file", "a/a2/deep/file", ".hidden/file"}) MakeFile(f);
    MakeLink("..", "a/up");
    MakeLink(root(), "a/a2/deep/to-root");
    MakeLink("b", "link-to-b");
  }
};

TEST_F(DirectoryTreeTest, ListsDepthFirstInDiskOrderWhateverTheThreads) {
  MakeSample();
  std::vector<std::string> expected;
  Walk(root(), 0, expected);
  ASSERT_EQ(expected.size(), 11u);  // the root and ten visible directories
  // Each thread count must give the very same listing, so the order in which threads finish may
  // not show in the result.
  for (unsigned threads : {1u, 2u, 8u, 0u})
    EXPECT_EQ(Listing(os::DirectoryTree::Read(root(), threads)), expected) << threads << " threads";
}

TEST_F(DirectoryTreeTest, KeepsNamesAsSpeltAndFindsThemAgain) {
  MakeSample();
  const auto tree = os::DirectoryTree::Read(root());
  // The root has an empty name of its own, and its full path is the one passed to Read.
  EXPECT_EQ(tree[0].name, "");
  EXPECT_EQ(tree.fullPath(0), root());
  for (const char* d : {"with blank", "Größe", "bad\xff", "it's \"quoted\"", "a/a2/deep"}) {
    const auto found = tree.find(at(d));
    ASSERT_TRUE(found) << d;
    EXPECT_EQ(tree.fullPath(*found), at(d));
  }
  EXPECT_EQ(tree.find(root()), 0u);
  EXPECT_EQ(tree.find(root() + "/"), 0u);
  EXPECT_FALSE(tree.find(at(".hidden")));
  EXPECT_FALSE(tree.find(at("link-to-b")));
  EXPECT_FALSE(tree.find(at("a/up")));
  EXPECT_FALSE(tree.find(at("missing")));
  // A path that merely begins with the root's text lies outside the tree; a match must end at a
  // slash or at the end.
  EXPECT_FALSE(tree.find(root() + "x"));
}

// An entry's subtree is the index range from itself up to, but not including, its end. With x and
// y below it, a covers three entries, so its end is a + 3.
TEST_F(DirectoryTreeTest, KnowsEachEntrysSubtreeAndLastChild) {
  for (const char* d : {"a", "a/x", "a/y", "b"}) MakeDir(d);
  const auto tree = os::DirectoryTree::Read(root());
  ASSERT_EQ(tree.size(), 5u);
  const size_t a = *tree.find(at("a")), x = *tree.find(at("a/x")), y = *tree.find(at("a/y")),
               b = *tree.find(at("b"));
  EXPECT_EQ(tree[0].end, 5u);
  EXPECT_EQ(tree[a].end, a + 3);
  EXPECT_EQ(tree[x].parent, a);
  EXPECT_EQ(tree[x].depth, 2u);
  // Disk order decides whether x or y comes last, so the test only asks that exactly one of them
  // does.
  EXPECT_NE(tree.isLastChild(x), tree.isLastChild(y));
  EXPECT_NE(tree.isLastChild(a), tree.isLastChild(b));
  EXPECT_TRUE(tree.isLastChild(0));
}

TEST_F(DirectoryTreeTest, AnUnreadableDirectoryShowsWithoutItsContents) {
  for (const char* d : {"open", "locked", "locked/inner", "open/sub"}) MakeDir(d);
  ASSERT_EQ(::chmod(at("locked").c_str(), 0311), 0);  // may be entered, not read
  ASSERT_TRUE(BecomeOrdinaryUser());
  const auto tree = os::DirectoryTree::Read(root());
  // The root, open, open/sub and locked are listed; inner is not, and locked's range holds just
  // locked itself.
  EXPECT_EQ(tree.size(), 4u);
  const auto locked = tree.find(at("locked"));
  ASSERT_TRUE(locked);
  EXPECT_EQ(tree[*locked].end, *locked + 1);
  EXPECT_TRUE(tree.find(at("open/sub")));
}

// Each directory is opened relative to its parent: a chain far deeper than
// the longest path the system takes is read to its end.
TEST_F(DirectoryTreeTest, AChainOfTenThousandDirectoriesIsReadToTheDeepest) {
  MakeDir("chain");
  const std::string deepest = MakeChain("chain", 10000, "d");
  ASSERT_GT(deepest.size(), size_t(PATH_MAX));
  const auto tree = os::DirectoryTree::Read(root());
  ASSERT_EQ(tree.size(), 10002u);
  EXPECT_EQ(tree[10001].depth, 10001u);
  EXPECT_EQ(tree.fullPath(10001), deepest);
  EXPECT_EQ(tree.find(deepest), 10001u);
}

// A comb: a chain with a leaf beside each of its directories, so that
// more directories wait for their subdirectories at once than a program
// with few descriptors (ulimit -n 64) may keep open; those are opened again
// on the way down, and the tree is whole.
TEST_F(DirectoryTreeTest, MoreWaitingDirectoriesThanDescriptorsAreReadWhole) {
  // The chain goes on in the one of the two the disk lists first, which
  // the reading takes first.
  std::string spine = "c";
  MakeDir(spine);
  for (int level = 0; level < 600; ++level) {
    MakeDir(spine + "/x");
    MakeDir(spine + "/y");
    DIR* dir = ::opendir(at(spine).c_str());
    ASSERT_NE(dir, nullptr);
    const dirent* d = ::readdir(dir);
    while (d && d->d_name[0] == '.') d = ::readdir(dir);
    ASSERT_NE(d, nullptr);
    spine += std::string("/") + d->d_name;
    ::closedir(dir);
  }
  std::vector<std::string> expected;
  Walk(root(), 0, expected);
  rlimit saved{};
  ASSERT_EQ(::getrlimit(RLIMIT_NOFILE, &saved), 0);
  rlimit few = saved;
  few.rlim_cur = std::min<rlim_t>(64, saved.rlim_cur);
  ASSERT_EQ(::setrlimit(RLIMIT_NOFILE, &few), 0);
  for (unsigned threads : {1u, 4u})
    EXPECT_EQ(Listing(os::DirectoryTree::Read(root(), threads)), expected) << threads << " threads";
  ASSERT_EQ(::setrlimit(RLIMIT_NOFILE, &saved), 0);
}

// Unlike an unreadable directory further down, an unreadable root leaves no entry at all, not even
// its own. Looking something up in an empty tree must still work.
TEST_F(DirectoryTreeTest, AnUnreadableOrMissingRootGivesAnEmptyTree) {
  MakeDir("locked");
  MakeDir("locked/inner");
  MakeFile("file");
  ASSERT_EQ(::chmod(at("locked").c_str(), 0), 0);
  EXPECT_TRUE(os::DirectoryTree::Read(at("missing")).empty());
  EXPECT_TRUE(os::DirectoryTree::Read(at("file")).empty());
  ASSERT_TRUE(BecomeOrdinaryUser());
  EXPECT_TRUE(os::DirectoryTree::Read(at("locked")).empty());
  EXPECT_FALSE(os::DirectoryTree().find("/"));
}

// A bind mount of the same file system keeps its device number, so comparing device numbers alone
// would not notice it. Both mount points are left out themselves, not only what lies below them.
TEST_F(DirectoryTreeTest, DoesNotCrossIntoOtherMounts) {
  if (!PrivateMounts()) GTEST_SKIP() << "needs root to mount";
  for (const char* d : {"stay", "bound", "bound/under", "ram", "elsewhere", "elsewhere/x"})
    MakeDir(d);
  // The same file system bound to another place, and a file system of its own.
  ASSERT_EQ(::mount(at("elsewhere").c_str(), at("bound").c_str(), nullptr, MS_BIND, nullptr), 0);
  ASSERT_EQ(::mount("none", at("ram").c_str(), "tmpfs", 0, nullptr), 0);
  // Made after the mount, so it lies on the tmpfs and not in the directory underneath.
  ASSERT_EQ(::mkdir(at("ram/in-ram").c_str(), 0755), 0);
  const auto tree = os::DirectoryTree::Read(root());
  ::umount2(at("bound").c_str(), MNT_DETACH);
  ::umount2(at("ram").c_str(), MNT_DETACH);
  std::vector<std::string> paths;
  for (size_t i = 1; i < tree.size(); ++i) paths.push_back(tree.fullPath(i));
  // Disk order is not fixed, so the paths are sorted before comparing.
  std::sort(paths.begin(), paths.end());
  EXPECT_EQ(paths, (std::vector<std::string>{at("elsewhere"), at("elsewhere/x"), at("stay")}));
}

TEST_F(DirectoryTreeTest, SurvivesDirectoriesVanishingWhileItReads) {
  for (int i = 0; i < 20; ++i) MakeDir("keep" + std::to_string(i));
  std::atomic<bool> stop{false};
  // The thread keeps making and removing fifty names, each with a child, so that a directory can
  // be gone between being listed and being opened.
  std::thread churn([&] {
    for (unsigned n = 0; !stop; ++n) {
      const std::string d = at("churn" + std::to_string(n % 50));
      ::mkdir(d.c_str(), 0755);
      ::mkdir((d + "/child").c_str(), 0755);
      ::rmdir((d + "/child").c_str());
      ::rmdir(d.c_str());
    }
  });
  for (int round = 0; round < 50; ++round) {
    const auto tree = os::DirectoryTree::Read(root(), 4);
    // The root and the twenty kept directories are the least there can be; churned ones may add to
    // them.
    ASSERT_GE(tree.size(), 21u);
    for (int i = 0; i < 20; ++i) ASSERT_TRUE(tree.find(at("keep" + std::to_string(i))));
    // Whatever was caught in passing, the array must stay consistent: a parent comes before its
    // child, is one level higher, and its range encloses the child's.
    for (size_t e = 1; e < tree.size(); ++e) {
      ASSERT_LT(tree[e].parent, e);
      ASSERT_EQ(tree[e].depth, tree[tree[e].parent].depth + 1);
      ASSERT_LE(tree[e].end, tree[tree[e].parent].end);
    }
  }
  stop = true;
  churn.join();
}

// A big tree read in the background: the way to the directory asked for
// first is there first, every tree taken meanwhile is a whole tree of
// its own (each entry after its parent, found again by its id), the last
// one is the tree read at once, and a reading dropped part-way ends.
TEST_F(DirectoryTreeTest, ABackgroundReadingShowsTheWayFirstAndGrowsIntoTheWholeTree) {
  for (int b = 0; b < 20; ++b) {
    MakeDir("b" + std::to_string(b));
    for (int c = 0; c < 500; ++c) MakeDir("b" + std::to_string(b) + "/c" + std::to_string(c));
  }
  const std::string first = root() + "/b7/c250";
  os::DirectoryTreeReading reading(root(), first);
  ASSERT_TRUE(reading.waitForFirst(60000));
  const os::DirectoryTree early = reading.tree();
  EXPECT_TRUE(early.find(first).has_value());
  EXPECT_TRUE(early.find(root() + "/b7").has_value());
  for (os::DirectoryTree tree = early; !reading.done(); tree = reading.tree()) {
    for (size_t i = 1; i < tree.size(); ++i) {
      ASSERT_LT(tree[i].parent, i);
      ASSERT_EQ(tree.indexOfId(tree[i].id), i);
    }
  }
  reading.wait();
  EXPECT_EQ(Listing(reading.tree()), Listing(os::DirectoryTree::Read(root())));
  EXPECT_EQ(reading.tree().size(), 1u + 20u + 20u * 500u);

  const os::DirectoryTreeReading dropped(root(), "");
}

}  // namespace
