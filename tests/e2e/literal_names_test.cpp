// File names that some archivers read as patterns or as lists of names,
// each beside files such a pattern matches, archived and extracted by name
// through JEVO with every sample family on a real terminal: a run takes the
// one file named, or the family's wrapper refuses the name, the user reads
// why, and nothing is made. What the tools do is checked on disk.

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <ostream>
#include <set>
#include <string>
#include <vector>

#include "os/shell_quote.h"
#include "tests/e2e/sample_run.h"

namespace e2e {
namespace {

namespace fs = std::filesystem;

// Each name with the demo files its pattern would also take: "a" for "?"
// and "[a]", the demo's readme.txt and letter.txt for "*.txt", and "l", the
// list file "!l" and "@a" would read.
const std::vector<std::string> kNames = {"*.txt", "?", "[a]", "-x", "!l", "@a"};
const std::vector<std::string> kDecoys = {"a", "l"};

struct Family {
  std::string name;  // the test's name
  std::string archiver, dearchiver, extension;
  // The names its wrappers refuse, archiving and extracting, and the tool
  // their messages name (the wrappers are jv<tool> and jv<tool>x).
  std::set<std::string> refusedToArchive{}, refusedToExtract{};
  std::string tool{};
  // Run by the test with {archive} and {dir} filled in: packs every file of
  // the current folder, and unpacks a whole archive into a folder.
  std::string packAll, unpackAll;
};

void PrintTo(const Family& family, std::ostream* out) {
  *out << family.name;
}

std::string Fill(std::string command, const std::string& archive, const std::string& dir = "") {
  for (const auto& [field, value] :
       {std::pair<std::string, std::string>{"{archive}", os::ShellQuote(archive)},
        {"{dir}", os::ShellQuote(dir)}}) {
    for (size_t at; (at = command.find(field)) != std::string::npos;)
      command.replace(at, field.size(), value);
  }
  return command;
}

std::string Upper(std::string text) {
  for (char& c : text) c = char(std::toupper(static_cast<unsigned char>(c)));
  return text;
}

std::vector<std::string> FilesIn(const std::string& dir) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(dir))
    names.push_back(entry.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

class LiteralNamesTest : public SampleRun, public testing::WithParamInterface<Family> {
 protected:
  void SetUp() override {
    SampleRun::SetUp();
    if (HasFatalFailure()) return;
    for (const std::vector<std::string>* names : {&kNames, &kDecoys})
      for (const std::string& name : *names) std::ofstream(demo(name)) << "the file " << name;
    const Family& f = GetParam();
    if (f.archiver != "ZIP") {
      setDefault(config::tkArchive, f.archiver);
      setDefault(config::tkUnarchive, f.dearchiver);
      setDefaultExt(f.extension);
    }
  }

  std::string archive(std::string_view base) const {
    return work() + "archives/" + std::string(base) + "." + GetParam().extension;
  }
  std::string extract() const { return work() + "extract"; }

  // The wrapper's message stays in the run window under JEVO's report of
  // the failed run, which Enter closes.
  void expectRefusal(const std::string& wrapper, const std::string& name) {
    Terminal& t = term();
    EXPECT_TRUE(t.waitForText(wrapper + ": " + GetParam().tool + " cannot take \"" + name + "\""))
        << t.dump();
    ASSERT_TRUE(t.waitForText(Upper(wrapper) + " ENDED WITH STATUS 1")) << t.dump();
    t.sendKey(Key::Enter);
  }
};

TEST_P(LiteralNamesTest, ASelectedFileIsArchivedAloneOrRefused) {
  const Family& f = GetParam();
  start();
  for (size_t i = 0; i < kNames.size(); ++i) {
    const std::string& name = kNames[i];
    SCOPED_TRACE(name);
    const std::string base = "LIT" + std::to_string(i);
    selectDemoFiles({name});
    archiveSelection(base);
    const bool refused = f.refusedToArchive.contains(name);
    if (refused) expectRefusal("jv" + f.tool, demo(name));
    ASSERT_TRUE(waitForMenu("Start Archiving Files")) << term().dump();
    if (refused) {
      EXPECT_FALSE(fs::exists(archive(base))) << term().dump();
      continue;
    }
    ASSERT_TRUE(fs::is_regular_file(archive(base))) << term().dump();
    const std::string unpacked = work() + "unpacked" + std::to_string(i);
    fs::create_directory(unpacked);
    const ShellResult unpack = RunShell(Fill(f.unpackAll, archive(base), unpacked), work());
    ASSERT_EQ(unpack.exitCode, 0) << unpack.output;
    EXPECT_EQ(FilesIn(unpacked), std::vector<std::string>{name}) << unpack.output;
    EXPECT_EQ(ReadText(unpacked + "/" + name), ReadText(demo(name)));
  }
  quit();
}

TEST_P(LiteralNamesTest, ANameToExtractTakesOutThatFileAloneOrIsRefused) {
  const Family& f = GetParam();
  const ShellResult packed = RunShell(Fill(f.packAll, archive("ALL")), work() + "demo");
  ASSERT_EQ(packed.exitCode, 0) << packed.output;
  start();
  for (const std::string& name : kNames) {
    SCOPED_TRACE(name);
    fs::remove_all(extract());
    fs::create_directory(extract());
    chooseArchiveToExtract("ALL." + f.extension);
    askExtractNames({name});
    choose('u', 'u');
    const bool refused = f.refusedToExtract.contains(name);
    if (refused) expectRefusal("jv" + f.tool + "x", name);
    ASSERT_TRUE(waitForMenu("Start Program")) << term().dump();
    if (refused) {
      EXPECT_EQ(FilesIn(extract()), std::vector<std::string>{}) << term().dump();
    } else {
      EXPECT_EQ(FilesIn(extract()), std::vector<std::string>{name}) << term().dump();
      EXPECT_EQ(ReadText(extract() + "/" + name), ReadText(demo(name)));
    }
  }
  quit();
}

INSTANTIATE_TEST_SUITE_P(Samples, LiteralNamesTest,
                         testing::Values(Family{.name = "zip",
                                                .archiver = "ZIP",
                                                .dearchiver = "UNZIP",
                                                .extension = "zip",
                                                .packAll = "ls -A | zip -q -@ {archive}",
                                                .unpackAll = "unzip -q {archive} -d {dir}"},
                                         Family{.name = "sevenzip",
                                                .archiver = "7Z",
                                                .dearchiver = "UN7Z",
                                                .extension = "7z",
                                                .packAll = "7z a -bd -spd {archive} -- *",
                                                .unpackAll = "7z x -bd -o{dir} {archive}"},
                                         Family{.name = "lha",
                                                .archiver = "LHA",
                                                .dearchiver = "UNLHA",
                                                .extension = "lzh",
                                                .packAll = "lha a {archive} *",
                                                .unpackAll = "lha xw={dir} {archive}"},
                                         Family{.name = "arj",
                                                .archiver = "ARJ",
                                                .dearchiver = "UNARJ",
                                                .extension = "arj",
                                                .refusedToArchive = {"*.txt", "?", "[a]"},
                                                .refusedToExtract = {"*.txt", "?", "[a]", "!l"},
                                                .tool = "arj",
                                                .packAll = "arj a -y {archive} '*'",
                                                .unpackAll = "arj x -y {archive} {dir}/"},
                                         Family{.name = "arc",
                                                .archiver = "ARC",
                                                .dearchiver = "UNARC",
                                                .extension = "arc",
                                                .refusedToArchive = {"*.txt", "?"},
                                                .refusedToExtract = {"*.txt", "?", "@a"},
                                                .tool = "arc",
                                                .packAll = "arc a {archive} '*'",
                                                .unpackAll = "cd {dir} && arc x {archive}"}),
                         [](const testing::TestParamInfo<Family>& info) {
                           return info.param.name;
                         });

}  // namespace
}  // namespace e2e
