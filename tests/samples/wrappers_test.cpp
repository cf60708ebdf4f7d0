// The wrappers of the tools that read some names as patterns or as lists of
// names, started as JEVO starts them: such a name is refused with a message
// that names the tool, before the tool runs, and nothing is made. (The
// names they pass on, and those of the other families, are tried with the
// real tools in tests/e2e/literal_names_test.cpp.)

#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <ostream>
#include <string>
#include <utility>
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

// How the de-archive wrappers read JEVO's line (archive_target.sh): the
// options, the archive, the target and the names, each word as it came,
// whatever it holds; a line without a target is refused.
struct TargetLine {
  std::string name;  // the test's
  std::vector<std::string> line;
  std::string read;  // [option]... <archive> <target> {name}..., or "usage"
};

void PrintTo(const TargetLine& line, std::ostream* out) {
  for (const std::string& word : line.line) *out << " '" << word << "'";
}

class ArchiveTargetTest : public config_test::InTempDir,
                          public testing::WithParamInterface<TargetLine> {};

TEST_P(ArchiveTargetTest, TellsTheOptionsArchiveTargetAndNamesApart) {
  const TargetLine& t = GetParam();
  std::ofstream("read") << ". '" << SAMPLES_SOURCE_DIR << "/bin/archive_target.sh'\n"
                        << "eval \"printf '[%s]' $options\"\n"
                        << "printf '<%s>' \"$archive\" \"$target\"\n"
                        << "printf '{%s}' \"$@\"\n";
  std::vector<std::string> argv = {"/bin/sh", "read"};
  argv.insert(argv.end(), t.line.begin(), t.line.end());
  const ProgramResult result = RunProgram(argv);
  if (t.read == "usage") {
    EXPECT_EQ(result.exitCode, 2) << result.output;
  } else {
    EXPECT_EQ(result.exitCode, 0) << result.output;
    // The options print [] when there are none.
    EXPECT_EQ(result.output, t.read);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Samples, ArchiveTargetTest,
    testing::Values(
        TargetLine{"WholeArchive", {"-o", "A", "T/"}, "[-o]<A><T/>{}"},
        TargetLine{"NoOptions", {"A", "T/"}, "[]<A><T/>{}"},
        TargetLine{"OneName", {"-o", "A", "T/", "n"}, "[-o]<A><T/>{n}"},
        TargetLine{"OneFolderName", {"-o", "A", "T/", "d/"}, "[-o]<A><T/>{d/}"},
        TargetLine{"OneNameThatIsTheMark", {"-o", "A", "T/", "--"}, "[-o]<A><T/>{--}"},
        TargetLine{"ManyNames",
                   {"-o", "-P", "a b'c", "A", "T/", "--", "n", "d/", "--", "-x", "$(x) ;"},
                   "[-o][-P][a b'c]<A><T/>{n}{d/}{--}{-x}{$(x) ;}"},
        TargetLine{"ManyNamesWithoutOptions", {"A", "T/", "--", "n", "m"}, "[]<A><T/>{n}{m}"},
        // An option that ends in "/" is no target: the archive does not.
        TargetLine{"AnOptionEndingInASlash",
                   {"-x", "dir/", "A", "T/", "--", "n", "m"},
                   "[-x][dir/]<A><T/>{n}{m}"},
        TargetLine{"NoTarget", {"-o", "A", "n"}, "usage"},
        TargetLine{"NoTargetBeforeTheMark", {"-o", "A", "--", "n", "m"}, "usage"}),
    [](const testing::TestParamInfo<TargetLine>& info) { return info.param.name; });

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

// Many files go to lha in one run a folder, each under its bare name.
TEST_F(WrapperFailureTest, TheLhaWrapperAddsTheFilesOfEachFolderInOneRun) {
  if (::access("/usr/bin/lha", X_OK) != 0) GTEST_SKIP() << "lha is not installed";
  fs::create_directories("one");
  fs::create_directories("two words");
  for (const char* file : {"one/a.txt", "one/b.txt", "two words/c d.txt"})
    std::ofstream(file) << file;
  const ProgramResult result =
      RunProgram({std::string(SAMPLES_SOURCE_DIR) + "/bin/jvlha", "a", dir() + "/A",
                  dir() + "/one/a.txt", dir() + "/two words/c d.txt", dir() + "/one/b.txt"});
  EXPECT_EQ(result.exitCode, 0) << result.output;
  const ProgramResult listed = RunProgram({"lha", "lq", dir() + "/A.lzh"});
  for (const char* name : {" a.txt\n", " b.txt\n", " c d.txt\n"})
    EXPECT_NE(listed.output.find(name), std::string::npos) << listed.output;
  EXPECT_FALSE(fs::exists("A.bak"));
}

// A zip as DOS made it: stored members whose names are in the PC
// character set, "made by" FAT, so that unzip turns them into its own
// code set when it reads them.
std::string DosZip(const std::vector<std::pair<std::string, std::string>>& members) {
  const auto le = [](uint32_t value, int bytes) {
    std::string out;
    for (int i = 0; i < bytes; ++i) out += char(value >> (8 * i) & 0xFF);
    return out;
  };
  const auto crc32 = [](const std::string& data) {
    uint32_t crc = 0xFFFFFFFF;
    for (const unsigned char byte : data) {
      crc ^= byte;
      for (int bit = 0; bit < 8; ++bit) crc = (crc & 1) ? (crc >> 1) ^ 0xEDB88320 : crc >> 1;
    }
    return ~crc;
  };
  std::string zip, directory;
  for (const auto& [name, data] : members) {
    const std::string common = le(10, 2) + le(0, 2) + le(0, 2) + le(0, 2) + le(0x21, 2) +
                               le(crc32(data), 4) + le(uint32_t(data.size()), 4) +
                               le(uint32_t(data.size()), 4) + le(uint32_t(name.size()), 2) +
                               le(0, 2);
    directory += "PK\x01\x02" + le(20, 2) + common + le(0, 2) + le(0, 2) + le(0, 2) + le(0x20, 4) +
                 le(uint32_t(zip.size()), 4) + name;
    zip += "PK\x03\x04" + common + name + data;
  }
  return zip + directory + "PK\x05\x06" + le(0, 4) + le(uint32_t(members.size()), 2) +
         le(uint32_t(members.size()), 2) + le(uint32_t(directory.size()), 4) +
         le(uint32_t(zip.size()), 4) + le(0, 2);
}

// unzip finds a name from DOS only after turning it into its own code set;
// jvunzip gives it as its ASCII letters with one "?" a byte, when that names
// no other member, and refuses it when it does.
TEST_F(WrapperFailureTest, TheUnzipWrapperTakesANameAsDosSpeltIt) {
  if (::access("/usr/bin/unzip", X_OK) != 0) GTEST_SKIP() << "unzip is not installed";
  const std::string dosName = "filename_with_\xE6o\xE5.txt";  // µoσ in code page 437
  std::ofstream("DOS.zip", std::ios::binary) << DosZip({{dosName, "cp437 name\n"},
                                                        {"a\xE6"
                                                         "b.txt",
                                                         "one\n"},
                                                        {"a\xE5"
                                                         "b.txt",
                                                         "two\n"},
                                                        {"plain.txt", "plain\n"}});
  fs::create_directory("target");
  const std::string jvunzip = std::string(SAMPLES_SOURCE_DIR) + "/bin/jvunzip";
  const ProgramResult taken =
      RunProgram({jvunzip, "-o", dir() + "/DOS.zip", dir() + "/target/", dosName});
  EXPECT_EQ(taken.exitCode, 0) << taken.output;
  const std::vector<std::string> out = config_test::ListDir("target");
  ASSERT_EQ(out.size(), 1u) << taken.output;
  std::ifstream in("target/" + out[0]);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "cp437 name\n");

  const ProgramResult refused = RunProgram({jvunzip, "-o", dir() + "/DOS.zip", dir() + "/target/",
                                            "a\xE6"
                                            "b.txt"});
  EXPECT_EQ(refused.exitCode, 1) << refused.output;
  EXPECT_NE(refused.output.find("jvunzip: unzip cannot tell"), std::string::npos) << refused.output;
  EXPECT_EQ(config_test::ListDir("target").size(), 1u);
}

}  // namespace
}  // namespace samples_test
