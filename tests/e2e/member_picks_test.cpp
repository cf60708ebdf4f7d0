// Members picked from the list of an archive the real tools made, taken
// out by each family's de-archiver through JEVO on a real terminal: names
// in a folder with a blank, a name "-", and a name in a code page that is
// no UTF-8 (the PC's in a zip and a 7z, Shift JIS in an lzh).

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <ostream>
#include <string>
#include <vector>

#include "tests/e2e/sample_run.h"

namespace e2e {
namespace {

namespace fs = std::filesystem;

struct Picks {
  std::string name;        // the test's name
  std::string dearchiver;  // the configuration that takes the members out
  std::string extension;
  std::string codePageName;    // the file's name on disk
  std::string archiveCommand;  // run in the folder of the files
};

void PrintTo(const Picks& picks, std::ostream* out) {
  *out << picks.name;
}

// The texts of the regular files under a folder, sorted.
std::vector<std::string> TextsUnder(const std::string& folder) {
  std::vector<std::string> texts;
  for (const auto& entry : fs::recursive_directory_iterator(folder))
    if (entry.is_regular_file()) texts.push_back(ReadText(entry.path()));
  std::sort(texts.begin(), texts.end());
  return texts;
}

class MemberPicksTest : public SampleRun, public testing::WithParamInterface<Picks> {};

TEST_P(MemberPicksTest, MarkedMembersAndOnlyTheyComeOutByteForByte) {
  const Picks& p = GetParam();
  const std::string src = work() + "src/";
  fs::create_directories(src + "sub dir");
  std::ofstream(src + "sub dir/in ner.txt") << "in a folder with a blank\n";
  std::ofstream(src + "-") << "a dash\n";
  std::ofstream(src + "plain.txt") << "not picked\n";
  std::ofstream(src + p.codePageName) << "a name in a code page\n";
  const ShellResult made = RunShell(p.archiveCommand, src);
  ASSERT_EQ(made.exitCode, 0) << made.output;
  setDefault(config::tkUnarchive, p.dearchiver);
  setDefaultExt(p.extension);
  start();
  Terminal& t = term();

  chooseArchiveToExtract("T." + p.extension);
  choose('u', 'd');
  ASSERT_TRUE(t.waitForText("F3: Pick from the List of Members")) << t.dump();
  t.sendKey(Key::F3);
  ASSERT_TRUE(t.waitForText("Names to DeArchive: 0")) << t.dump();
  ASSERT_TRUE(t.waitForText("sub dir/")) << t.dump();
  // The folder, then "-", plain.txt and the name in its code page.
  t.sendKey(Key::Down);
  t.send(" ");
  t.sendKey(Key::Down);
  t.sendKey(Key::Down);
  t.sendKey(Key::Ins);
  t.sendKey(Key::F2);
  ASSERT_TRUE(t.waitForText("Names to DeArchive: 2")) << t.dump();
  t.sendKey(Key::Home);
  t.sendKey(Key::Enter);
  ASSERT_TRUE(t.waitForText("in ner.txt")) << t.dump();
  t.sendKey(Key::Down);  // past "../"
  t.send(" ");
  t.sendKey(Key::F2);
  ASSERT_TRUE(t.waitForText("Names to DeArchive: 3")) << t.dump();
  t.sendKey(Key::Esc);
  ASSERT_TRUE(t.waitForText("Enter File Name:")) << t.dump();
  t.sendKey(Key::Esc);
  ASSERT_TRUE(waitForMenu("Select One or more Files to UnArchive")) << t.dump();

  choose('u', 'u');
  ASSERT_TRUE(waitForMenu("Start Program")) << t.dump();
  EXPECT_FALSE(t.screenText().find("ERROR") != std::string::npos) << t.dump();
  EXPECT_EQ(TextsUnder(work() + "extract"),
            (std::vector<std::string>{"a dash\n", "a name in a code page\n",
                                      "in a folder with a blank\n"}))
      << t.dump();
  quit();
}

// lha keeps the UTF-8 name it is given as Shift JIS when told to (y); zip
// and 7z keep the bytes of a name that is no UTF-8 as they are.
const std::string kPcName = "\x82t\x82.txt";  // été.txt as DOS spelt it
const std::string kZip = "zip -q -r ../archives/T.zip ./*";
const std::string k7z = "7z a -bd -spd ../archives/T.7z -- *";
const std::string kLzh = "lha ay ../archives/T.lzh 表示.txt - plain.txt 'sub dir/in ner.txt'";

INSTANTIATE_TEST_SUITE_P(Samples, MemberPicksTest,
                         testing::Values(Picks{"zip_by_unzip", "UNZIP", "zip", kPcName, kZip},
                                         Picks{"zip_by_7z", "UN7Z", "zip", kPcName, kZip},
                                         Picks{"sevenzip", "UN7Z", "7z", kPcName, k7z},
                                         Picks{"lzh_by_lha", "UNLHA", "lzh", "表示.txt", kLzh},
                                         Picks{"lzh_by_7z", "UN7Z", "lzh", "表示.txt", kLzh}),
                         [](const testing::TestParamInfo<Picks>& info) { return info.param.name; });

}  // namespace
}  // namespace e2e
