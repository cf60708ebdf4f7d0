/*
 * Checks SortByName against a table of small cases and against a slow but simple reference order.
 * The reference is run on the same table, so that it can be relied on for the long random list,
 * whose right order nobody could write down.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "os/mask.h"

namespace os {
namespace {

// The order by the plain rule: the folded names, then the names' bytes.
std::vector<std::string> ReferenceOrder(const std::vector<std::string>& names) {
  // A pair compares its first part first, so the raw bytes only decide between names that fold
  // alike.
  std::vector<std::pair<std::u32string, std::string>> keyed;
  for (const std::string& name : names) keyed.emplace_back(FoldCase(name), name);
  std::sort(keyed.begin(), keyed.end());
  std::vector<std::string> sorted;
  for (auto& k : keyed) sorted.push_back(std::move(k.second));
  return sorted;
}

std::vector<std::string> Sorted(std::vector<std::string> names) {
  SortByName(names);
  return names;
}

TEST(NameOrderTest, SortsWhateverTheCaseWithNamesDifferingInCaseByTheirBytes) {
  struct Case {
    const char* what;
    std::vector<std::string> names, sorted;
  };
  // "A" precedes "a" because byte 0x41 is below 0x61. "éa" precedes "Émile" because the first
  // letters fold alike and a comes before m, while both follow "zoo" by code point.
  const std::vector<Case> cases = {
      {"case is ignored", {"b", "A", "a", "B"}, {"A", "a", "B", "b"}},
      {"a prefix comes first", {"abc", "ab", "a"}, {"a", "ab", "abc"}},
      {"beyond the first sixteen bytes",
       {"a-long-common-prefix-Zed", "a-long-common-prefix-alpha", "a-long-common-prefix-"},
       {"a-long-common-prefix-", "a-long-common-prefix-alpha", "a-long-common-prefix-Zed"}},
      {"letters beyond A to Z", {"Émile", "zoo", "éa"}, {"zoo", "éa", "Émile"}},
      {"stray bytes after every character", {"\xff", "z", "\xc3\xa9"}, {"z", "\xc3\xa9", "\xff"}},
      {"equal names stay", {"same", "same"}, {"same", "same"}},
      {"none", {}, {}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Sorted(c.names), c.sorted) << c.what;
    EXPECT_EQ(ReferenceOrder(c.names), c.sorted) << c.what << " (the reference)";
  }
}

TEST(NameOrderTest, AListLongEnoughToBeSortedInRunsGetsTheOneOrder) {
  // Names sharing long heads, differing in case and in letters beyond ASCII,
  // in a random order, many times the length of one run.
  std::mt19937 random(7);
  const std::vector<std::string> parts = {"a", "A", "é", "É", "file-", "FILE-", "0", "9", "\xff"};
  std::vector<std::string> names;
  for (int i = 0; i < 120000; ++i) {
    // This head is 23 bytes long, so the first sixteen bytes tell no two names apart and the order
    // has to come from what follows.
    std::string name = "common-prefix-of-names-";
    for (int n = 0; n < 4; ++n) name += parts[random() % parts.size()];
    name += std::to_string(random() % 1000);
    names.push_back(name);
  }
  EXPECT_EQ(Sorted(names), ReferenceOrder(names));
}

}  // namespace
}  // namespace os
