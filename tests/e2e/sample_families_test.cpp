// The sample configurations with the real tools, driven through JEVO on a
// real terminal as a user would: each family archives two selected files,
// lists the archive in the viewer, extracts it whole and by one name; the
// self-extracting makers, the virus scan and clean and the executable
// compressor run from their menu entries. Every step is checked on disk.

#include <gtest/gtest.h>

#include <filesystem>
#include <ostream>
#include <string>

#include "os/shell_quote.h"
#include "tests/e2e/sample_run.h"

namespace e2e {
namespace {

namespace fs = std::filesystem;

bool Executable(const std::string& path) {
  return fs::is_regular_file(path) &&
         (fs::status(path).permissions() & fs::perms::owner_exec) != fs::perms::none;
}

std::string Quoted(const std::string& path) {
  return os::ShellQuote(path);
}

// --- Archive, list, extract ---------------------------------------------

struct ArchiveFamily {
  std::string name;  // the test's name
  std::string archiver, dearchiver, viewer;
  std::string extension;
  std::string listCommand;  // the tool's own listing, run by the test
};

void PrintTo(const ArchiveFamily& family, std::ostream* out) {
  *out << family.name;
}

class ArchiveFamilyTest : public SampleRun, public testing::WithParamInterface<ArchiveFamily> {
 protected:
  std::string archive() const { return work() + "archives/DEMO." + GetParam().extension; }
  std::string extracted(std::string_view name) const {
    return work() + "extract/" + std::string(name);
  }
};

TEST_P(ArchiveFamilyTest, ArchiveTwoFilesListThemAndExtractAllAndOne) {
  const ArchiveFamily& f = GetParam();
  if (f.archiver != "ZIP") {  // zip is the family the set-up makes the default
    setDefault(config::tkArchive, f.archiver);
    setDefault(config::tkUnarchive, f.dearchiver);
    setDefault(config::tkViewer, f.viewer);
    setDefaultExt(f.extension);
  }
  start();
  Terminal& t = term();

  // Select Files, two demo files, F2, Esc; Name Archive DEMO; Start JV.
  selectDemoFiles({"readme.txt", "letter.txt"});
  archiveSelection("DEMO");
  ASSERT_TRUE(waitForMenu("Start Archiving Files")) << t.dump();
  ASSERT_TRUE(fs::is_regular_file(archive())) << t.dump();
  const ShellResult listing = RunShell(f.listCommand + " " + Quoted(archive()), work());
  EXPECT_NE(listing.output.find("readme.txt"), std::string::npos) << listing.output;
  EXPECT_NE(listing.output.find("letter.txt"), std::string::npos) << listing.output;
  // The entry names the archive where the archiver was told to make it.
  const std::string log = ReadText(work() + "JEVO.LOG");
  EXPECT_NE(log.find("File: " + work() + "archives/DEMO Contains"), std::string::npos) << log;
  EXPECT_NE(log.find(demo("readme.txt") + "\r\n"), std::string::npos) << log;
  EXPECT_NE(log.find(demo("letter.txt") + "\r\n"), std::string::npos) << log;

  // View/Edit Archive List shows both names; the scratch file is gone after.
  chooseFileAfterExtension('u', 'v', "Select Archive File", "DEMO." + f.extension);
  ASSERT_TRUE(t.waitForText("Archive Listing of File:")) << t.dump();
  t.sendKey(Key::CtrlPgDn);  // a long listing names the files at its end
  EXPECT_TRUE(t.waitForText("readme.txt")) << t.dump();
  EXPECT_TRUE(t.waitForText("letter.txt")) << t.dump();
  t.sendKey(Key::Esc);
  ASSERT_TRUE(waitForMenu()) << t.dump();
  EXPECT_FALSE(fs::exists(work() + "List.JV$"));

  // Select FileName, Start UnJevo: both files come out in the target.
  chooseArchiveToExtract("DEMO." + f.extension);
  choose('u', 'u');
  continueAfterRun();
  ASSERT_TRUE(waitForMenu()) << t.dump();
  for (const char* name : {"readme.txt", "letter.txt"})
    EXPECT_EQ(ReadText(extracted(name)), ReadText(demo(name))) << name;

  // Files to DeArchive letter.txt: only that one comes out, without a pause.
  for (const char* name : {"readme.txt", "letter.txt"}) fs::remove(extracted(name));
  chooseArchiveToExtract("DEMO." + f.extension);
  askExtractNames({"letter.txt"});
  choose('u', 'u');
  ASSERT_TRUE(waitForMenu("Start Program")) << t.dump();
  EXPECT_EQ(ReadText(extracted("letter.txt")), ReadText(demo("letter.txt")));
  EXPECT_FALSE(fs::exists(extracted("readme.txt")));
  quit();
}

INSTANTIATE_TEST_SUITE_P(
    Samples, ArchiveFamilyTest,
    testing::Values(ArchiveFamily{"zip", "ZIP", "UNZIP", "ZIPLIST", "zip", "unzip -l"},
                    ArchiveFamily{"zipappend", "ZIPAPPND", "UNZIP", "ZIPLIST", "zip", "unzip -l"},
                    ArchiveFamily{"sevenzip", "7Z", "UN7Z", "7ZLIST", "7z", "7z l"},
                    ArchiveFamily{"lha", "LHA", "UNLHA", "LHALIST", "lzh", "lha l"},
                    ArchiveFamily{"arj", "ARJ", "UNARJ", "ARJLIST", "arj", "arj l"},
                    ArchiveFamily{"arc", "ARC", "UNARC", "ARCLIST", "arc", "arc l"},
                    ArchiveFamily{"tar", "TAR", "UNTAR", "TARLIST", "tar", "tar -tvf"}),
    [](const testing::TestParamInfo<ArchiveFamily>& info) { return info.param.name; });

// --- Self-extracting files ------------------------------------------------

struct SelfExtractingFamily {
  std::string name;
  std::string maker;           // the configuration
  std::string extension;       // of the archive it turns into a program
  std::string archiveCommand;  // makes archives/DEMO.<extension> in the demo folder
};

void PrintTo(const SelfExtractingFamily& family, std::ostream* out) {
  *out << family.name;
}

class SelfExtractingTest : public SampleRun,
                           public testing::WithParamInterface<SelfExtractingFamily> {};

TEST_P(SelfExtractingTest, MakeExeGivesAProgramThatUnpacksTheArchive) {
  const SelfExtractingFamily& f = GetParam();
  const ShellResult made = RunShell(f.archiveCommand, work() + "demo");
  ASSERT_EQ(made.exitCode, 0) << made.output;
  setDefault(config::tkExeMaker, f.maker);
  setDefaultExt(f.extension);
  start();
  Terminal& t = term();

  chooseFileAfterExtension('a', 'x', "Select File to Make Exe", "DEMO." + f.extension);
  continueAfterRun();
  ASSERT_TRUE(waitForMenu()) << t.dump();
  const std::string program = work() + "sfx/DEMO";
  ASSERT_TRUE(Executable(program)) << t.dump();

  const std::string unpacked = work() + "unpacked";
  fs::create_directory(unpacked);
  const ShellResult run = RunShell(Quoted(program), unpacked);
  EXPECT_EQ(run.exitCode, 0) << run.output;
  for (const char* name : {"readme.txt", "letter.txt"})
    EXPECT_EQ(ReadText(unpacked + "/" + name), ReadText(demo(name))) << name << "\n" << run.output;
  quit();
}

INSTANTIATE_TEST_SUITE_P(
    Samples, SelfExtractingTest,
    testing::Values(SelfExtractingFamily{"zip", "ZIPSFX", "zip",
                                         "zip -q ../archives/DEMO.zip readme.txt letter.txt"},
                    SelfExtractingFamily{"sevenzip", "7ZSFX", "7z",
                                         "7z a -bd ../archives/DEMO.7z readme.txt letter.txt"}),
    [](const testing::TestParamInfo<SelfExtractingFamily>& info) { return info.param.name; });

// --- Virus scan and clean ----------------------------------------------------

using AccessoryToolTest = SampleRun;

TEST_F(AccessoryToolTest, ScanFindsTheTestSignatureAndCleanRemovesOnlyTheNamedVirus) {
  const std::string infected = work() + "scan/testsig.txt", clean = work() + "scan/clean.txt";
  start();
  Terminal& t = term();

  choose('a', 'v');
  ASSERT_TRUE(t.waitForText("testsig.txt: Jevo.Test.Signature.UNOFFICIAL FOUND", 30s)) << t.dump();
  continueAfterRun();
  ASSERT_TRUE(waitForMenu()) << t.dump();
  EXPECT_TRUE(fs::exists(infected)) << "a scan removes nothing";

  // Esc in the file dialog cleans the configured folder, here of a virus the
  // file does not carry, then of its own.
  for (const char* virus : {"other.virus", "jevo.test"}) {
    SCOPED_TRACE(virus);
    choose('a', 'c');
    ASSERT_TRUE(t.waitForText("Select File to Clean")) << t.dump();
    t.sendKey(Key::Esc);
    ASSERT_TRUE(t.waitForText("Virus:")) << t.dump();
    t.send(virus);
    t.sendKey(Key::Enter);
    ASSERT_TRUE(t.waitForText(" file(s) removed", 30s)) << t.dump();
    continueAfterRun();
    ASSERT_TRUE(waitForMenu()) << t.dump();
    EXPECT_EQ(fs::exists(infected), std::string(virus) == "other.virus");
    EXPECT_TRUE(fs::exists(clean));
  }
  quit();
}

// --- Executable compression ------------------------------------------------

// What the program writes, "failed" when it fails. Its output goes through a
// file: the unpacking stub of a compressed program leaves a process behind
// for a few seconds that would hold a pipe open.
std::string OutputOf(const std::string& program) {
  const std::string out = program + ".out";
  const ShellResult run = RunShell(Quoted(program) + " >" + Quoted(out), "/");
  if (run.exitCode != 0) return "failed: " + run.output;
  return ReadText(out);
}

TEST_F(AccessoryToolTest, CompressedProgramRunsUnderANewNameOrInPlace) {
  const std::string original = ReadText(demo("hello"));
  start();
  Terminal& t = term();
  auto compress = [&](std::string_view newName) {
    choose('a', 'l');
    ASSERT_TRUE(t.waitForText("Select File to Process")) << t.dump();
    t.send(demo("hello"));
    t.sendKey(Key::Enter);
    ASSERT_TRUE(t.waitForText("Filename to Create:")) << t.dump();
    answer(newName);
    continueAfterRun();
    ASSERT_TRUE(waitForMenu()) << t.dump();
  };

  // With a new name the original stays and the copy is compressed.
  compress("HELLOZ");
  ASSERT_TRUE(Executable(demo("HELLOZ"))) << t.dump();
  EXPECT_EQ(ReadText(demo("hello")), original);
  EXPECT_NE(ReadText(demo("HELLOZ")), original);
  EXPECT_EQ(OutputOf(demo("HELLOZ")), "Hello from the demo program\n");

  // Without one the program itself is compressed; gzexe keeps the original
  // beside it.
  compress("");
  EXPECT_NE(ReadText(demo("hello")), original);
  EXPECT_EQ(ReadText(demo("hello~")), original);
  EXPECT_EQ(OutputOf(demo("hello")), "Hello from the demo program\n");
  quit();
}

}  // namespace
}  // namespace e2e
