// The wrappers of the tools that read some names as patterns or as lists of
// names, started as JEVO starts them: such a name is refused with a message
// that names the tool, before the tool runs, and nothing is made. (The
// names they pass on, and those of the other families, are tried with the
// real tools in tests/e2e/literal_names_test.cpp.)

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <ostream>
#include <string>
#include <vector>

#include "tests/config/temp_dir.h"
#include "tests/samples/run_program.h"

namespace samples_test {
namespace {

namespace fs = std::filesystem;

struct Refusal {
  std::string name;  // the test's
  std::string wrapper;
  // JEVO's command line after the program; {dir} is the test's folder.
  std::vector<std::string> arguments;
  std::string message;  // what the wrapper says, {dir} as above
};

std::string InDir(std::string text, const std::string& dir) {
  for (size_t at; (at = text.find("{dir}")) != std::string::npos;) text.replace(at, 5, dir);
  return text;
}

void PrintTo(const Refusal& refusal, std::ostream* out) {
  *out << refusal.wrapper;
  for (const std::string& argument : refusal.arguments) *out << " " << argument;
}

class WrapperRefusalTest : public config_test::InTempDir,
                           public testing::WithParamInterface<Refusal> {};

TEST_P(WrapperRefusalTest, RefusesTheNameWithAMessageNamingTheTool) {
  const Refusal& r = GetParam();
  fs::create_directory("target");
  std::vector<std::string> argv = {std::string(SAMPLES_SOURCE_DIR) + "/bin/" + r.wrapper};
  for (const std::string& argument : r.arguments) argv.push_back(InDir(argument, dir()));
  const ProgramResult result = RunProgram(argv);
  EXPECT_EQ(result.exitCode, 1) << result.output;
  EXPECT_NE(result.output.find(InDir(r.message, dir())), std::string::npos) << result.output;
  EXPECT_EQ(config_test::ListDir(), std::vector<std::string>{"target"});
  EXPECT_TRUE(fs::is_empty("target"));
}

const char* const kArjPattern = "it reads * ? [ in a name as a pattern";
const char* const kArcPattern = "it reads * ? in a name as a pattern";

INSTANTIATE_TEST_SUITE_P(
    Samples, WrapperRefusalTest,
    testing::Values(
        Refusal{"ArjStar",
                "jvarj",
                {"a", "-e", "-y", "{dir}/A", "{dir}/*.txt"},
                "jvarj: arj cannot take \"{dir}/*.txt\" as it is: it reads * ? [ in a name as a "
                "pattern"},
        Refusal{"ArjQuestionMark", "jvarj", {"a", "-e", "-y", "{dir}/A", "{dir}/?"}, kArjPattern},
        Refusal{"ArjBracket", "jvarj", {"a", "-e", "-y", "{dir}/A", "{dir}/[a]"}, kArjPattern},
        Refusal{"ArjxStar", "jvarjx", {"-y", "{dir}/A.arj", "{dir}/target/", "*.txt"}, kArjPattern},
        Refusal{
            "ArjxBracket", "jvarjx", {"-y", "{dir}/A.arj", "{dir}/target/", "[a]"}, kArjPattern},
        Refusal{"ArjxArchiveName", "jvarjx", {"-y", "{dir}/A?.arj", "{dir}/target/"}, kArjPattern},
        Refusal{"ArjxList",
                "jvarjx",
                {"-y", "{dir}/A.arj", "{dir}/target/", "!list"},
                "jvarjx: arj cannot take \"!list\" as it is: it reads a name starting with ! as a "
                "list of names"},
        Refusal{"ArcStar",
                "jvarc",
                {"a", "{dir}/A", "{dir}/*.txt"},
                "jvarc: arc cannot take \"{dir}/*.txt\" as it is: it reads * ? in a name as a "
                "pattern"},
        Refusal{"ArcQuestionMark", "jvarc", {"a", "{dir}/A", "{dir}/?"}, kArcPattern},
        Refusal{"ArcLongName",
                "jvarc",
                {"a", "{dir}/A", "{dir}/long-name.txt"},
                "jvarc: arc cannot take \"{dir}/long-name.txt\" as it is: it keeps names of at "
                "most 12 characters"},
        Refusal{"ArcxStar",
                "jvarcx",
                {"xo", "{dir}/A.arc", "{dir}/target/", "*.txt"},
                "jvarcx: arc cannot take \"*.txt\" as it is: it reads * ? in a name as a pattern"},
        Refusal{"ArcxList",
                "jvarcx",
                {"xo", "{dir}/A.arc", "{dir}/target/", "@list"},
                "jvarcx: arc cannot take \"@list\" as it is: it reads a name starting with @ as a "
                "list of names"}),
    [](const testing::TestParamInfo<Refusal>& info) { return info.param.name; });

// A self-extracting file of a damaged archive fails without leaving a
// half-made file, and keeps an older file of that name as it was.
class WrapperFailureTest : public config_test::InTempDir {};

TEST_F(WrapperFailureTest, AFailedSelfExtractingFileLeavesTheOldOneAsItWas) {
  if (::access("/usr/bin/unzipsfx", X_OK) != 0) GTEST_SKIP() << "unzipsfx is not installed";
  fs::create_directory("target");
  std::ofstream("BAD.zip") << "this is no archive\n";
  const std::string old = "the self-extracting file made before\n";
  std::ofstream("target/BAD") << old;
  const ProgramResult result = RunProgram(
      {std::string(SAMPLES_SOURCE_DIR) + "/bin/jvsfx", dir() + "/BAD.zip", dir() + "/target/"});
  EXPECT_NE(result.exitCode, 0) << result.output;
  std::ifstream in("target/BAD");
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), old);
  EXPECT_EQ(config_test::ListDir("target"), std::vector<std::string>{"BAD"});
}

// lha ends with 0 when it skipped a file it could not read, and stores a
// name it cannot spell under another: the wrapper fails, naming the file.
TEST_F(WrapperFailureTest, TheLhaWrapperFailsWhenLhaSkipsOrRenamesAFile) {
  if (::access("/usr/bin/lha", X_OK) != 0) GTEST_SKIP() << "lha is not installed";
  std::ofstream("文件.txt") << "text\n";
  ASSERT_EQ(::symlink("nowhere", "gone.txt"), 0);
  std::ofstream("plain.txt") << "text\n";
  struct Case {
    std::string file, message;
  };
  const Case cases[] = {
      {"gone.txt", "jvlha: lha could not read \"{dir}/gone.txt\" and left it out"},
      {"文件.txt", "jvlha: lha stored \"{dir}/文件.txt\" under another name"},
      {"plain.txt", ""},
  };
  for (const Case& c : cases) {
    const ProgramResult result = RunProgram(
        {std::string(SAMPLES_SOURCE_DIR) + "/bin/jvlha", "a", dir() + "/A", dir() + "/" + c.file});
    EXPECT_EQ(result.exitCode, c.message.empty() ? 0 : 1) << c.file << "\n" << result.output;
    EXPECT_NE(result.output.find(InDir(c.message, dir())), std::string::npos) << result.output;
  }
}

}  // namespace
}  // namespace samples_test
