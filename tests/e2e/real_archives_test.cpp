// Archives the real tools made, worked on through JEVO on a real terminal:
// members inside folders and with long names taken out by name, a 7z with
// encrypted headers listed with its password typed, a 7z chosen under the
// zip default, and a tool stopped with Ctrl-\ on the whole screen.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <ostream>
#include <string>

#include "tests/e2e/sample_run.h"

namespace e2e {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// A member name of 40 characters.
const std::string kLongName = "a-member-name-of-forty-characters-xx.txt";

// Makes the source files of the archives in work()/src.
void MakeSources(const std::string& src) {
  fs::create_directories(src + "/dir1/dir1-1");
  for (const std::string& name : {std::string("dir1/dir1-1/test1.txt"), std::string("other.txt"),
                                  std::string("dir1/beside.txt"), kLongName})
    std::ofstream(src + "/" + name) << "text of " << name << "\n";
}

struct Family {
  std::string name, dearchiver, extension, archiveCommand;
};

void PrintTo(const Family& family, std::ostream* out) {
  *out << family.name;
}

class MemberNamesTest : public SampleRun, public testing::WithParamInterface<Family> {};

TEST_P(MemberNamesTest, NamedMembersComeOutAloneWithTheirFolders) {
  ASSERT_EQ(kLongName.size(), 40u);
  const Family& f = GetParam();
  MakeSources(work() + "src");
  const ShellResult made = RunShell(f.archiveCommand, work() + "src");
  ASSERT_EQ(made.exitCode, 0) << made.output;
  setDefault(config::tkUnarchive, f.dearchiver);
  setDefaultExt(f.extension);
  start();
  Terminal& t = term();

  chooseArchiveToExtract("T." + f.extension);
  askExtractNames({"dir1/dir1-1/test1.txt", kLongName});
  choose('u', 'u');
  ASSERT_TRUE(waitForMenu("Start Program")) << t.dump();
  for (const std::string& name : {std::string("dir1/dir1-1/test1.txt"), kLongName})
    EXPECT_EQ(ReadText(work() + "extract/" + name), "text of " + name + "\n") << t.dump();
  EXPECT_FALSE(fs::exists(work() + "extract/other.txt"));
  EXPECT_FALSE(fs::exists(work() + "extract/dir1/beside.txt"));
  quit();
}

INSTANTIATE_TEST_SUITE_P(
    Samples, MemberNamesTest,
    testing::Values(Family{"zip", "UNZIP", "zip", "zip -qr ../archives/T.zip ."},
                    Family{"sevenzip", "UN7Z", "7z", "7z a -bd ../archives/T.7z ."}),
    [](const testing::TestParamInfo<Family>& info) { return info.param.name; });

using RealArchiveTest = SampleRun;

TEST_F(RealArchiveTest, A7zWithEncryptedHeadersIsListedWithThePasswordTyped) {
  MakeSources(work() + "src");
  const ShellResult made =
      RunShell("7z a -bd -pSECRET -mhe=on ../archives/S.7z other.txt", work() + "src");
  ASSERT_EQ(made.exitCode, 0) << made.output;
  setDefault(config::tkViewer, "7ZLIST");
  setDefaultExt("7z");
  start();
  Terminal& t = term();

  chooseFileAfterExtension('u', 'v', "Select Archive File", "S.7z");
  // The tool asks in its window, which says how to stop it.
  ASSERT_TRUE(t.waitForText("Enter password")) << t.dump();
  EXPECT_TRUE(t.waitForText("Ctrl-\\: Stop the Tool")) << t.dump();
  t.send("SECRET\r");
  ASSERT_TRUE(t.waitForText("Archive Listing of File:")) << t.dump();
  t.sendKey(Key::CtrlPgDn);
  EXPECT_TRUE(t.waitForText("other.txt")) << t.dump();
  t.sendKey(Key::Esc);
  ASSERT_TRUE(waitForMenu()) << t.dump();
  EXPECT_FALSE(fs::exists(work() + "List.JV$"));
  quit();
}

TEST_F(RealArchiveTest, A7zUnderTheZipDefaultIsOfferedThe7zConfigurationAndTakenOutByIt) {
  MakeSources(work() + "src");
  const ShellResult made = RunShell("7z a -bd ../archives/T.7z other.txt", work() + "src");
  ASSERT_EQ(made.exitCode, 0) << made.output;
  setDefaultExt("7z");  // the de-archive default stays the zip family's
  start();
  Terminal& t = term();

  chooseArchiveToExtract("T.7z");
  choose('u', 'u');
  ASSERT_TRUE(t.waitForText("7Z Archive: UNZIP Cannot Read It. Use UN7Z?")) << t.dump();
  t.send("y\r");
  continueAfterRun();
  ASSERT_TRUE(waitForMenu()) << t.dump();
  EXPECT_EQ(ReadText(work() + "extract/other.txt"), "text of other.txt\n");
  quit();
}

TEST_F(RealArchiveTest, ARarShapedFileIsRefusedBeforeAnyRun) {
  std::ofstream(work() + "archives/R.rar") << std::string("Rar!\x1A\x07\x00", 7) << "no more";
  setDefaultExt("rar");
  start();
  Terminal& t = term();

  chooseArchiveToExtract("R.rar");
  choose('u', 'u');
  ASSERT_TRUE(t.waitForText("NO CONFIGURATION READS THIS ARCHIVE (RAR)")) << t.dump();
  t.sendKey(Key::Enter);
  ASSERT_TRUE(waitForMenu()) << t.dump();
  EXPECT_TRUE(fs::is_empty(work() + "extract"));
  quit();
}

// Ctrl-\ on the whole screen is a stop by the user, as in a run window; the
// first line says so while the command runs.
TEST_F(RealArchiveTest, CtrlBackslashOnTheWholeScreenIsAStopByTheUser) {
  start();
  Terminal& t = term();
  choose('a', 'd');
  ASSERT_TRUE(t.waitForText("Dos Cmd:")) << t.dump();
  t.send("echo run$((40 + 2)); exec sleep 100000\r");
  ASSERT_TRUE(t.waitForText("run42")) << t.dump();
  EXPECT_NE(t.rowText(1).find("Ctrl-\\: Stop the Tool"), std::string::npos) << t.dump();
  t.send("\x1c");
  ASSERT_TRUE(t.waitForText("COMMAND WAS STOPPED BY THE USER")) << t.dump();
  t.sendKey(Key::Enter);
  ASSERT_TRUE(waitForMenu()) << t.dump();
  quit();
}

}  // namespace
}  // namespace e2e
