/*
 * Checks the text helpers on plain, accented, wide and malformed input, then the environment
 * handed to child programs. The environment tests share state within the process, so each one
 * prepares it, sets the child path and restores it at the end.
 */
#include <gtest/gtest.h>

#include <string>

#include "dialogs/child_environment.h"
#include "dialogs/text.h"

namespace dialogs {
namespace {

TEST(UpperCase, CapitalisesLettersAndKeepsStrayBytes) {
  // The literals around \xff are split because a following b would be read as part of the hex
  // escape.
  const struct {
    std::string in, out;
  } cases[] = {{"No File Selected..", "NO FILE SELECTED.."},
               {"v1.2", "V1.2"},
               {"grüße ça", "GRÜßE ÇA"},
               {"a\xff"
                "b",
                "A\xff"
                "B"},
               {"", ""}};
  for (const auto& c : cases) EXPECT_EQ(UpperCase(c.in), c.out) << c.in;
}

TEST(Trim, RemovesBlanksAndControlCharactersAtBothEnds) {
  EXPECT_EQ(Trim("  \t/tmp/x y \r\n"), "/tmp/x y");
  EXPECT_EQ(Trim("   "), "");
}

TEST(ShortenForDisplay, KeepsShortTextsAndCutsLongOnesInTheMiddle) {
  EXPECT_EQ(ShortenForDisplay("abcdef", 6), "abcdef");
  // The ellipsis takes one column and the head gets the odd one: 5 leaves 2 + 2, 4 leaves 2 + 1.
  EXPECT_EQ(ShortenForDisplay("abcdefgh", 5), "ab…gh");
  EXPECT_EQ(ShortenForDisplay("äöüäöüäö", 4), "äö…ö");
  // By display columns: a long name of wide characters keeps its end too.
  EXPECT_EQ(ShortenForDisplay("/d/漢字のファイル名前.txt", 16), "/d/漢字…名前.txt");
}

// Returns every match, so a duplicate PATH entry shows up.
std::vector<std::string> PathEntries(const os::Environment& env) {
  std::vector<std::string> found;
  for (const std::string& e : env.entries())
    if (e.rfind("PATH=", 0) == 0) found.push_back(e);
  return found;
}

TEST(ChildEnvironment, SetChildPathTwiceLeavesOnePathEntryLastWithTheLastValueFirst) {
  setenv("JEVO_TEST_VARIABLE", "1", 1);
  PrepareChildEnvironment();
  SetChildPath("/first/");
  SetChildPath("/opt/jevo/:/usr/local/tools/");
  const os::Environment& env = ChildEnvironment();
  const auto paths = PathEntries(env);
  ASSERT_EQ(paths.size(), 1u);
  EXPECT_EQ(paths[0], "PATH=/opt/jevo/:/usr/local/tools/:" + os::StandardUtilityPath());
  EXPECT_EQ(env.entries().back(), paths[0]);
  EXPECT_EQ(env.get("JEVO_TEST_VARIABLE"), "1");
  RestoreEnvironment();
}

TEST(ChildEnvironment, EmptyEntriesNeverMeanTheCurrentDirectory) {
  PrepareChildEnvironment();
  // An empty PATH entry would make a shell search the current directory.
  SetChildPath("/prog/::");
  EXPECT_EQ(ChildEnvironment().get("PATH"), "/prog/:" + os::StandardUtilityPath());
  SetChildPath("");
  EXPECT_EQ(ChildEnvironment().get("PATH"), os::StandardUtilityPath());
  RestoreEnvironment();
}

TEST(ChildEnvironment, RestoreGivesTheProgramsOwnEnvironmentBack) {
  setenv("PATH", "/own/bin", 1);
  PrepareChildEnvironment();
  SetChildPath("/prog/");
  RestoreEnvironment();
  EXPECT_EQ(ChildEnvironment().get("PATH"), "/own/bin");
}

}  // namespace
}  // namespace dialogs
