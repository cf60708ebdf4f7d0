#include "shell/run_tool.h"

#include <sys/mount.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <random>
#include <sstream>
#include <string>
#include <string_view>
#include <tuple>
#include <utility>
#include <vector>

#include "os/command.h"
#include "os/shell_quote.h"
#include "run_fixture.h"
#include "shell/archive_contents.h"
#include "shell/archive_log.h"
#include "tests/os/scratch_tree.h"

namespace shell_test {
namespace {

using terminal::kbEnter;
using terminal::kbEsc;
using terminal::kbTab;

// Menu command numbers of the runs.
constexpr uint16_t kStartJv = shell::cmStartJv, kStartUnJevo = shell::cmStartUnJevo,
                   kSelectFileName = shell::cmSelectFileName,
                   kFilesToDeArchive = shell::cmFilesToDeArchive,
                   kNameArchive = shell::cmNameArchive;

// The blanks at both ends belong to the prompt: it fills exactly 30 columns, which a check of
// columns 2 to 31 relies on.
constexpr const char* kPausePrompt = " Press Any Key to Continue... ";

// What a command prints on standard output, for looking into archives.
std::string Output(const std::string& command) {
  std::string text;
  // A stream from popen has to be closed with pclose, which also waits for the command to end; the
  // deleter does that on return.
  std::unique_ptr<FILE, int (*)(FILE*)> pipe(::popen(command.c_str(), "r"), ::pclose);
  char buffer[4096];
  while (size_t n = std::fread(buffer, 1, sizeof buffer, pipe.get())) text.append(buffer, n);
  return text;
}

// Archive runs: the archiver's target directory is arc/.
class ArchiveRunTest : public RunTest {
 protected:
  void SetUp() override {
    RunTest::SetUp();
    tool(config::tkArchive).setTargetDir(path("arc") + "/");
    std::filesystem::create_directory(path("arc"));
  }
};

TEST_F(ArchiveRunTest, EachSelectedFileIsAddedToTheArchiveInItsOwnRun) {
  state().SelectedFiles = {makeFile("A"), makeFile("B")};
  state().ArchiveName = "T";
  run(kStartJv);
  EXPECT_EQ(toolRuns(),
            (std::vector<Lines>{{path("arc/T"), path("A")}, {path("arc/T"), path("B")}}));
  // The empty options leave two blanks in a row.
  EXPECT_EQ(commandLines(), (Lines{stubLine() + "  " + path("arc/T") + " " + path("A"),
                                   stubLine() + "  " + path("arc/T") + " " + path("B")}));
  EXPECT_TRUE(state().SelectedFiles.empty());
  EXPECT_TRUE(state().ArchiveName.empty());
}

TEST_F(ArchiveRunTest, TheOptionsStandBetweenProgramAndArchive) {
  tool(config::tkArchive).setOptions("-a -b");
  state().SelectedFiles = {makeFile("A")};
  state().ArchiveName = "T";
  run(kStartJv);
  EXPECT_EQ(commandLines(), (Lines{stubLine() + " -a -b " + path("arc/T") + " " + path("A")}));
}

TEST_F(ArchiveRunTest, WithoutANameTheNamePromptIsAskedAndAnEmptyAnswerLeavesTheTargetAlone) {
  state().SelectedFiles = {makeFile("A")};
  term.then([&] {
    EXPECT_EQ(row(1), helpLine(" Select file name for Archive..."));
    EXPECT_EQ(row(25), helpLine("Enter Filename and Press Enter"));
    EXPECT_NE(row(5).find("Filename"), std::string::npos);  // the box's title
    EXPECT_EQ(row(7, 22, 41), "Filename to Create: ");
  });
  // Esc puts the name back and asks again; only Enter leaves.
  term.keys({kbEsc, kbEnter});
  run(kStartJv);
  EXPECT_EQ(toolRuns(), (std::vector<Lines>{{path("arc") + "/", path("A")}}));
  EXPECT_EQ(commandLines(), (Lines{stubLine() + "  " + path("arc") + "/ " + path("A")}));
}

TEST_F(ArchiveRunTest, ANameTypedAtThePromptNamesTheArchive) {
  state().SelectedFiles = {makeFile("A")};
  term.type("Backup");
  term.keys({kbEnter});
  run(kStartJv);
  EXPECT_EQ(toolRuns(), (std::vector<Lines>{{path("arc/Backup"), path("A")}}));
}

TEST_F(ArchiveRunTest, NameArchiveEditsTheCurrentName) {
  state().ArchiveName = "OLD";
  term.then([&] { EXPECT_EQ(row(7, 22, 44), "Filename to Create: OLD"); });
  term.keys({terminal::kbBack, terminal::kbBack, terminal::kbBack});
  term.type("new12345X");  // eight characters at most
  term.keys({kbEnter});
  run(kNameArchive);
  EXPECT_EQ(state().ArchiveName, "new12345");
}

// Name Archive, then Select FileName, then Start JV: the archive chosen last
// is a full path and is added to where it is; the log names it so too.
TEST_F(ArchiveRunTest, AChosenArchiveIsAddedToWhereItIs) {
  defaults().setKeepLog(true);
  const std::string chosen = makeFile("arc/old.zip");
  term.type("typed");
  term.keys({kbEnter});
  run(kNameArchive);
  term.keys({kbEnter});  // the offered extension, "zip"
  term.keys({kbTab, kbEnter});
  run(kSelectFileName);
  ASSERT_EQ(state().ArchiveName, chosen);
  state().SelectedFiles = {makeFile("A")};
  run(kStartJv);
  EXPECT_EQ(toolRuns(), (std::vector<Lines>{{chosen, path("A")}}));
  EXPECT_NE(ReadText(path("JEVO.LOG")).find("File: " + chosen + " Contains"), std::string::npos);
}

// Select FileName, then Name Archive: the chosen path does not fit the
// field, which starts empty; Enter keeps the path whole, and Start JV adds
// to the chosen archive. A name typed there replaces it.
TEST_F(ArchiveRunTest, ANameThatDoesNotFitItsFieldIsKeptWholeByEnter) {
  const std::string chosen = makeFile("arc/old.zip");
  term.keys({kbEnter});  // the offered extension, "zip"
  term.keys({kbTab, kbEnter});
  run(kSelectFileName);
  ASSERT_EQ(state().ArchiveName, chosen);
  term.then([&] { EXPECT_EQ(row(7, 22, 49), "Filename to Create:         "); });
  term.keys({kbEnter});
  run(kNameArchive);
  EXPECT_EQ(state().ArchiveName, chosen);
  state().SelectedFiles = {makeFile("A")};
  run(kStartJv);
  EXPECT_EQ(toolRuns(), (std::vector<Lines>{{chosen, path("A")}}));

  state().ArchiveName = chosen;
  term.type("new");
  term.keys({kbEnter});
  run(kNameArchive);
  EXPECT_EQ(state().ArchiveName, "new");
}

TEST_F(ArchiveRunTest, NoSelectedFilesRunsNothingAndEmptiesNothing) {
  state().ArchiveName = "T";
  term.then([&] { EXPECT_TRUE(messageBox("NO FILES SELECTED TO PROCESS", " ERROR")); });
  term.keys({kbEnter});
  run(kStartJv);
  // The interpreter stub creates this file on its first start, so its absence proves that no
  // command was run. The archive name stays for another try.
  EXPECT_FALSE(std::filesystem::exists(path("commands.log")));
  EXPECT_EQ(state().ArchiveName, "T");
}

TEST_F(ArchiveRunTest, TheScreenComesBackWithTheHelpLinesCleared) {
  terminal::TheConsole().screen().fill({1, 1, 80, 25}, U'.', 0x17);
  const screen::Screen before = screen();
  state().SelectedFiles = {makeFile("A")};
  state().ArchiveName = "T";
  run(kStartJv);
  for (int y = 2; y <= 24; ++y) EXPECT_EQ(row(y), before.rowText(y, 1, 80)) << "row " << y;
  EXPECT_EQ(row(1), helpLine(""));
  EXPECT_EQ(row(25), helpLine(""));
}

// Unlike a de-archive run, which sets a new search path for the children, this one must not touch
// it.
TEST_F(ArchiveRunTest, TheArchiveRunLeavesTheChildrensPathAsItWas) {
  const std::string before = childPath();
  state().SelectedFiles = {makeFile("A")};
  state().ArchiveName = "T";
  run(kStartJv);
  EXPECT_EQ(childPath(), before);
}

// Names with the interpreter's special characters reach the tool whole and
// run nothing, through the interpreter and started directly alike.
TEST_F(ArchiveRunTest, FileAndArchiveNamesReachTheToolAsOneArgumentEach) {
  const std::vector<std::string> names = {"x;touch PWNED",  "a;rm x",        "a b'c",
                                          "$(touch PWNED)", "`touch PWNED`", "*",
                                          "x|touch PWNED",  "x>PWNED",       "it's \"q\""};
  const std::string victim = makeFile("x");
  for (const bool direct : {false, true}) {
    SCOPED_TRACE(direct ? "started directly" : "through the interpreter");
    if (direct) useTheDefaultInterpreter();
    std::filesystem::remove(path("tool.log"));
    for (const std::string& name : names) state().SelectedFiles.push_back(makeFile(name));
    state().ArchiveName = "a;>PWNED";
    run(kStartJv);
    std::vector<Lines> expected;
    for (const std::string& name : names) expected.push_back({path("arc/a;>PWNED"), path(name)});
    EXPECT_EQ(toolRuns(), expected);
    EXPECT_FALSE(std::filesystem::exists(path("PWNED")));
    EXPECT_FALSE(std::filesystem::exists(path("arc/PWNED")));
    EXPECT_TRUE(std::filesystem::exists(victim));
  }
}

// The program's folder may have any name: the run starts the file the look
// for the program found, through the interpreter and started directly.
TEST_F(ArchiveRunTest, AProgramPathWithBlanksAndQuotesRunsThatProgram) {
  const std::string folder = "my tools/it's $HOME;x/";
  makeFile(folder + "tool", ReadText(path("bin/tool")), 0755);
  tool(config::tkArchive).setProgramPath(path(folder));
  for (const bool direct : {false, true}) {
    SCOPED_TRACE(direct ? "started directly" : "through the interpreter");
    if (direct) useTheDefaultInterpreter();
    std::filesystem::remove(path("tool.log"));
    state().SelectedFiles = {makeFile("A")};
    state().ArchiveName = "T";
    run(kStartJv);
    EXPECT_EQ(toolRuns(), (std::vector<Lines>{{path("arc/T"), path("A")}}));
  }
  EXPECT_EQ(commandLines(), (Lines{"exec " + os::ShellQuote(path(folder + "tool")) + "  " +
                                   path("arc/T") + " " + path("A")}));
}

// The appending sample (zip -g) on a disk that fills part-way through a
// batch: the run that finds it full fails and the archive is put back as it
// was before that run, so it still holds every member of the runs before,
// and the log names only what it holds.
TEST_F(ArchiveRunTest, AnAppendThatFillsTheDiskKeepsTheArchiveOfTheRunsBefore) {
  if (!HasProgram("/usr/bin/zip") || !HasProgram("/usr/bin/unzip"))
    GTEST_SKIP() << "zip and unzip are not installed";
  if (!os_test::PrivateMounts())
    GTEST_SKIP() << "needs root, and a mount namespace of its own, to mount a small tmpfs";
  std::filesystem::create_directory(path("small"));
  ASSERT_EQ(::mount("none", path("small").c_str(), "tmpfs", 0, "size=600k"), 0);
  config::ToolConfig& zip = tool(config::tkArchive);
  zip.setProgramPath("/usr/bin/");
  zip.setProgramName("zip");
  zip.setOptions("-j -g");
  zip.setTargetDir(path("small") + "/");
  defaults().setKeepLog(true);
  std::mt19937 random(7);
  const auto noise = [&](size_t size) {
    std::string text(size, '\0');
    for (char& c : text) c = char(random());
    return text;
  };
  for (const auto& [batch, count, size] : {std::tuple{"a", 3, 2000}, {"b", 40, 40000}}) {
    for (int i = 0; i < count; ++i)
      state().SelectedFiles.push_back(makeFile(batch + std::to_string(i), noise(size_t(size))));
    state().ArchiveName = "T";
    if (count == 40) {
      // The first run that finds the disk full stops the batch.
      term.then([&] { EXPECT_TRUE(screenShows("ZIP ENDED WITH STATUS")); });
      term.keys({kbEsc});
      term.then([&] { EXPECT_TRUE(screenShows("ARCHIVING STOPPED AFTER")); });
      term.keys({kbEnter});
    }
    run(kStartJv);
  }
  const std::string archive = path("small/T.zip");
  EXPECT_EQ(std::system(("unzip -tqq " + archive).c_str()), 0);
  Lines members;
  std::istringstream listing(Output("unzip -Z1 " + archive));
  for (std::string line; std::getline(listing, line);) members.push_back(line);
  Lines logged;
  std::istringstream log(ReadText(path("JEVO.LOG")));
  for (std::string line; std::getline(log, line);)
    if (line.starts_with(dir()))
      logged.push_back(line.substr(dir().size() + 1, line.size() - dir().size() - 2));
  std::sort(members.begin(), members.end());
  std::sort(logged.begin(), logged.end());
  EXPECT_EQ(members, logged);
  EXPECT_GT(members.size(), 3u);
  EXPECT_LT(members.size(), 43u);
  ::umount2(path("small").c_str(), MNT_DETACH);
}

// A run that fails is put back in the file its family writes (jvtar's
// .tar), whatever the default extension.
TEST_F(ArchiveRunTest, AFailedRunIsPutBackInTheArchiveFileOfItsFamily) {
  if (!HasProgram("/usr/bin/tar")) GTEST_SKIP() << "tar is not installed";
  defaults().setDefaultExt("zip");
  // As jvtar, but the run of B appends it and then fails.
  makeFile("bin/jvtar",
           "#!/bin/sh\n/usr/bin/tar -rf \"$1.tar\" -C \"${2%/*}\" \"${2##*/}\"\n"
           "case $2 in */B) exit 1 ;; esac\ncp \"$1.tar\" \"$1.before\"\n",
           0755);
  tool(config::tkArchive).setProgramName("jvtar");
  term.then([&] { EXPECT_TRUE(screenShows("JVTAR ENDED WITH STATUS 1: " + path("B"))); });
  term.keys({kbEnter});
  term.then([] { EXPECT_TRUE(screenShows("1 OF 2 FILES WAS NOT ARCHIVED")); });
  term.keys({kbEnter});
  state().SelectedFiles = {makeFile("A"), makeFile("B")};
  state().ArchiveName = "T";
  run(kStartJv);
  EXPECT_EQ(ReadText(path("arc/T.tar")), ReadText(path("arc/T.before")));
}

// With the default interpreter, Options that hold its language still go
// through it; plain ones reach the program as the interpreter would pass
// them.
TEST_F(ArchiveRunTest, OptionsInTheInterpretersLanguageStillGoThroughIt) {
  useTheDefaultInterpreter();
  const std::string file = makeFile("A");
  struct Case {
    std::string options;
    Lines arguments;
  } cases[] = {
      {"2>&1", {path("arc/T"), file}},
      {"-l=$JEVO_NO_SUCH_VARIABLE", {"-l=", path("arc/T"), file}},
      {"-a 'two words' --level=9", {"-a", "two words", "--level=9", path("arc/T"), file}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.options);
    std::filesystem::remove(path("tool.log"));
    tool(config::tkArchive).setOptions(c.options);
    state().SelectedFiles = {file};
    state().ArchiveName = "T";
    run(kStartJv);
    EXPECT_EQ(toolRuns(), std::vector<Lines>{c.arguments});
  }
}

TEST_F(ArchiveRunTest, TheRealZipPutsBothFilesIntoTheArchive) {
  if (!HasProgram("/usr/bin/zip") || !HasProgram("/usr/bin/unzip"))
    GTEST_SKIP() << "zip and unzip are not installed";
  config::ToolConfig& zip = tool(config::tkArchive);
  zip.setProgramPath("/usr/bin/");
  zip.setProgramName("zip");
  // With -j zip stores names without their directories, which is why the listing below shows
  // "first.txt" and not "docs/first.txt".
  zip.setOptions("-j");
  state().SelectedFiles = {makeFile("docs/first.txt", "one\n"),
                           makeFile("my docs/sec ond.txt", "two\n")};
  state().ArchiveName = "T";
  run(kStartJv);
  // The name was given without an extension, and zip adds ".zip" itself. Both entries are there
  // because the second run updates the archive of the first.
  EXPECT_EQ(Output("unzip -Z1 " + path("arc/T.zip")), "first.txt\nsec ond.txt\n");
}

// The log: a run with KeepLog set writes one entry for the archive.
class ArchiveLogRunTest : public ArchiveRunTest {
 protected:
  std::string entry(const std::string& archive, const Lines& files) const {
    return shell::ArchiveLogEntry(date_, path("arc/" + archive), files);
  }
  void archive(const std::string& name, const Lines& files) {
    state().SelectedFiles = files;
    state().ArchiveName = name;
    run(kStartJv);
  }
  // The archiver is tar (a family whose archives are read back), as the
  // script runs it.
  void archiveWithTar(const std::string& script) {
    makeFile("bin/tar", "#!/bin/sh\n" + script, 0755);
    tool(config::tkArchive).setProgramName("tar");
    tool(config::tkArchive).setOptions("-rf");
  }
  std::string date_ = TodaysLogDate();
};

TEST_F(ArchiveLogRunTest, TheFirstEntryCreatesTheLogAndLaterOnesFollowIt) {
  defaults().setKeepLog(true);
  const Lines first = {makeFile("A"), makeFile("Mixed Case.txt")};
  const Lines second = {makeFile("B")};
  archive("T", first);
  archive("second", second);
  const std::string log = ReadText(path("JEVO.LOG"));
  // If midnight passed before the entries were written, the earlier date is nowhere in the log,
  // and the current one is taken for the comparison.
  if (log.find(date_) == std::string::npos) date_ = TodaysLogDate();
  EXPECT_EQ(log, entry("T", first) + entry("second", second));
}

TEST_F(ArchiveLogRunTest, TheTopLineNamesTheLogWhileItIsWritten) {
  defaults().setKeepLog(true);
  makeFile("JEVO.LOG", "old\r\n", 0444);  // cannot be opened for appending
  // The error box holds the run in the middle of writing the log, which is the moment when the top
  // line can be seen.
  term.then([&] {
    EXPECT_EQ(row(1), helpLine(" Writing Log File Listing: JEVO.LOG--Please Wait..."));
    EXPECT_TRUE(messageBox("ERROR OPENING LOG FILE...", " FILE ERROR "));
  });
  term.keys({kbEnter});
  archive("T", {makeFile("A")});
  // No new log is made in its place, and the run ends normally.
  EXPECT_EQ(ReadText(path("JEVO.LOG")), "old\r\n");
  // A log that cannot be written does not count against the archiving: the selection is used up as
  // after any finished run.
  EXPECT_TRUE(state().SelectedFiles.empty());
}

// A run that fails is reported below the run window, with the tool's words
// above the box, and its file is left out of the log; the next files go on.
TEST_F(ArchiveLogRunTest, AFileWhoseRunFailsIsReportedAndLeftOutOfTheLog) {
  defaults().setKeepLog(true);
  makeFile("bin/picky",
           "#!/bin/sh\ncase \"$2\" in */B) echo \"cannot take $2\"; exit 3;; esac\n"
           "echo \"added $2\"\n",
           0755);
  tool(config::tkArchive).setProgramName("picky");
  const Lines files = {makeFile("A"), makeFile("B"), makeFile("C")};
  term.then([&] {
    EXPECT_EQ(row(7, 3, 78), helpLine("cannot take " + path("B")).substr(0, 76));
    EXPECT_NE(row(12).find("═ ERROR ═"), std::string::npos);
    EXPECT_NE(row(14).find("PICKY ENDED WITH STATUS 3: " + path("B")), std::string::npos);
    EXPECT_NE(row(16).find("Enter: Next File    Esc: Stop Archiving"), std::string::npos);
    EXPECT_EQ(row(25), helpLine(" File Compression in Progress...File:" + path("B")));
  });
  term.keys({kbEnter});
  term.then([&] { EXPECT_NE(row(14).find("1 OF 3 FILES WAS NOT ARCHIVED"), std::string::npos); });
  term.keys({kbEnter});
  archive("T", files);
  EXPECT_EQ(ReadText(path("JEVO.LOG")), entry("T", {path("A"), path("C")}));
  EXPECT_TRUE(state().SelectedFiles.empty());
}

TEST_F(ArchiveLogRunTest, WhenNoRunSucceedsNoEntryIsWritten) {
  defaults().setKeepLog(true);
  tool(config::tkArchive).setProgramName("zipx");
  for (int i = 0; i < 2; ++i) {
    term.then([&] {
      EXPECT_NE(row(14).find("PROGRAM NOT FOUND: " + path("bin/zipx")), std::string::npos);
    });
    term.keys({kbEnter});
  }
  term.then([&] { EXPECT_NE(row(14).find("2 OF 2 FILES WERE NOT ARCHIVED"), std::string::npos); });
  term.keys({kbEnter});
  archive("T", {makeFile("A"), makeFile("B")});
  EXPECT_FALSE(std::filesystem::exists(path("JEVO.LOG")));
}

// A batch of many files into a target the archiver cannot write: Esc in
// the first report stops the batch, and the user is told how far it went.
TEST_F(ArchiveLogRunTest, EscInTheReportOfAFailedRunStopsTheBatch) {
  defaults().setKeepLog(true);
  makeFile("bin/writer",
           "#!/bin/sh\n[ -d \"${1%/*}\" ] || { echo \"cannot write $1\"; exit 15; }\n", 0755);
  config::ToolConfig& archiver = tool(config::tkArchive);
  archiver.setProgramName("writer");
  archiver.setTargetDir(path("gone") + "/");
  Lines files;
  for (int i = 0; i < 50; ++i) files.push_back(makeFile("many/f" + std::to_string(i)));
  term.then([&] {
    EXPECT_NE(row(14).find("WRITER ENDED WITH STATUS 15: " + files[0]), std::string::npos);
    EXPECT_NE(row(16).find("Enter: Next File    Esc: Stop Archiving"), std::string::npos);
  });
  term.keys({kbEsc});
  term.then([&] {
    EXPECT_TRUE(screenShows("ARCHIVING STOPPED AFTER 1 OF 50 FILES, 1 NOT ARCHIVED"));
    EXPECT_TRUE(screenShows("Press Enter."));
  });
  term.keys({kbEnter});
  archive("T", files);
  EXPECT_EQ(commandLines().size(), 1u);
  EXPECT_FALSE(std::filesystem::exists(path("JEVO.LOG")));
  EXPECT_TRUE(state().SelectedFiles.empty());
}

// Enter goes on after each failure; the log lists the files archived, and
// one box at the end counts the others.
TEST_F(ArchiveLogRunTest, ABatchWithFailuresEndsWithOneBoxThatCountsThem) {
  defaults().setKeepLog(true);
  makeFile("bin/picky", "#!/bin/sh\ncase \"$2\" in *bad*) exit 3;; esac\n", 0755);
  tool(config::tkArchive).setProgramName("picky");
  Lines files, archived;
  for (int i = 0; i < 20; ++i) {
    const bool bad = i == 0 || i == 7 || i == 19;
    files.push_back(makeFile((bad ? "bad" : "good") + std::to_string(i)));
    if (!bad) archived.push_back(files.back());
  }
  for (int bad : {0, 7}) {
    term.then([&, bad] { EXPECT_TRUE(screenShows("PICKY ENDED WITH STATUS 3: " + files[bad])); });
    term.keys({kbEnter});
  }
  // The last file has no next one: its report waits for Enter alone.
  term.then([&] {
    EXPECT_NE(row(14).find("PICKY ENDED WITH STATUS 3: " + files[19]), std::string::npos);
    EXPECT_NE(row(16).find("Press Enter."), std::string::npos);
  });
  term.keys({kbEsc, kbEnter});  // Esc does nothing there
  term.then([&] { EXPECT_NE(row(14).find("3 OF 20 FILES WERE NOT ARCHIVED"), std::string::npos); });
  term.keys({kbEnter});
  archive("T", files);
  EXPECT_EQ(commandLines().size(), 20u);
  EXPECT_EQ(ReadText(path("JEVO.LOG")), entry("T", archived));
}

// A tool that ends with 0 is taken at its word only as far as its archive
// says: the archive is read back after each run, and a file it leaves out
// or holds other bytes for is a failed run, out of the log and counted.
TEST_F(ArchiveLogRunTest, AnArchiveWithoutAFileOrWithOtherBytesForItIsAFailedRun) {
  if (!HasProgram("/usr/bin/tar")) GTEST_SKIP() << "tar is not installed";
  defaults().setKeepLog(true);
  // As tar -rf ARCHIVE FILE, but for b.txt it does nothing and for c.txt
  // it adds other bytes under its name.
  archiveWithTar(
      "case $3 in\n"
      "  */b.txt) exit 0 ;;\n"
      "  */c.txt) mkdir -p other && echo other > other/c.txt &&\n"
      "    exec /usr/bin/tar -rf \"$2\" -C other c.txt ;;\n"
      "esac\n"
      "exec /usr/bin/tar -rf \"$2\" -C \"${3%/*}\" \"${3##*/}\"\n");
  const Lines files = {makeFile("src/a.txt", "a\n"), makeFile("src/b.txt", "b\n"),
                       makeFile("src/c.txt", "c\n"), makeFile("src/d.txt", "d\n")};
  term.then([&] { EXPECT_TRUE(screenShows("TAR MADE AN ARCHIVE WITHOUT " + files[1])); });
  term.keys({kbEnter});
  term.then(
      [&] { EXPECT_TRUE(screenShows("TAR MADE AN ARCHIVE WHERE " + files[2] + " DIFFERS")); });
  term.keys({kbEnter});
  term.then([&] { EXPECT_TRUE(screenShows("2 OF 4 FILES WERE NOT ARCHIVED")); });
  term.keys({kbEnter});
  archive("T", files);
  EXPECT_EQ(ReadText(path("JEVO.LOG")), entry("T", {files[0], files[3]}));
}

// A family that takes many files gets them in few runs, as many a run as
// the line holds; what the archive then lacks is taken again in runs of
// half as many, down to one file, so that only the files that fail are
// reported, each in its own box, and left out of the log.
TEST_F(ArchiveLogRunTest, ManyFilesGoInFewRunsAndOnlyTheFilesThatFailAreReported) {
  if (!HasProgram("/usr/bin/tar")) GTEST_SKIP() << "tar is not installed";
  useTheDefaultInterpreter();  // the line starts tar without the interpreter
  defaults().setKeepLog(true);
  // As tar, but a run given a file named bad* adds nothing and ends with 2.
  archiveWithTar("echo run >> '" + path("runs.log") +
                 "'\n"
                 "for a do case $a in */bad*) exit 2 ;; esac; done\n"
                 "exec /usr/bin/tar \"$@\" 2>/dev/null\n");
  constexpr int kFiles = 1000;
  const std::vector<int> bad = {17, 500, 998};
  Lines files, archived;
  for (int i = 0; i < kFiles; ++i) {
    const bool isBad = std::find(bad.begin(), bad.end(), i) != bad.end();
    files.push_back(makeFile("src/" + std::string(isBad ? "bad" : "good") + std::to_string(i),
                             std::to_string(i) + "\n"));
    if (!isBad) archived.push_back(files.back());
  }
  for (const int i : bad) {
    term.then([&, i] { EXPECT_TRUE(screenShows("TAR ENDED WITH STATUS 2: " + files[size_t(i)])); });
    term.keys({kbEnter});
  }
  term.then([&] { EXPECT_TRUE(screenShows("3 OF 1000 FILES WERE NOT ARCHIVED")); });
  term.keys({kbEnter});
  archive("T", files);
  EXPECT_EQ(ReadText(path("JEVO.LOG")), entry("T", archived));
  const std::string runs = ReadText(path("runs.log"));
  EXPECT_LT(std::count(runs.begin(), runs.end(), '\n'), 100) << "runs made";
  // The archive holds each of the others once.
  const std::string listing = Output("/usr/bin/tar -tf '" + path("arc/T") + "'");
  EXPECT_EQ(std::count(listing.begin(), listing.end(), '\n'), kFiles - 3);
}

// The real tools: 1,000 files in few runs, each in the archive once, byte
// for byte (read back with libarchive).
TEST_F(ArchiveLogRunTest, RealToolsTakeAThousandFilesInFewRuns) {
  useTheDefaultInterpreter();
  defaults().setKeepLog(true);
  struct Family {
    const char* tool;           // what a counting wrapper in the program folder runs
    std::string path, program;  // the configuration's
    const char* options;
    const char* archive;  // the file it makes of "T"
  };
  const Family families[] = {
      {"/usr/bin/zip", path("bin/"), "zip", "-j", "T.zip"},
      {"/usr/bin/7z", path("bin/"), "7z", "a -bd -spd", "T.7z"},
      // jvlha runs lha, found first in the program folder.
      {"/usr/bin/lha", std::string(SAMPLES_SOURCE_DIR) + "/bin/", "jvlha", "a", "T.lzh"},
  };
  constexpr int kFiles = 1000;
  Lines files;
  for (int i = 0; i < kFiles; ++i)
    files.push_back(
        makeFile("src/f" + std::to_string(i) + ".txt", "file " + std::to_string(i) + "\n"));
  for (const Family& f : families) {
    SCOPED_TRACE(f.program);
    if (!HasProgram(f.tool)) continue;
    const std::string counted = std::string(f.tool).substr(std::string(f.tool).rfind('/') + 1);
    makeFile(counted == "lha" ? "lha" : "bin/" + counted,
             "#!/bin/sh\necho run >> '" + path("runs.log") + "'\nexec " + f.tool + " \"$@\"\n",
             0755);
    std::filesystem::remove(path("runs.log"));
    std::filesystem::remove(path("JEVO.LOG"));
    tool(config::tkArchive).setProgramPath(f.path);
    tool(config::tkArchive).setProgramName(f.program);
    tool(config::tkArchive).setOptions(f.options);
    archive("T", files);
    EXPECT_EQ(ReadText(path("JEVO.LOG")), entry("T", files));
    const std::string runs = ReadText(path("runs.log"));
    EXPECT_LE(std::count(runs.begin(), runs.end(), '\n'), 3) << "runs made";
    std::map<std::string, int> held;
    shell::ArchiveContents contents(path(std::string("arc/") + f.archive));
    while (const std::optional<shell::ArchiveMember> member = contents.next()) {
      std::string data;
      EXPECT_TRUE(contents.read([&](std::span<const char> block) {
        data.append(block.data(), block.size());
        return true;
      }));
      const std::string name = member->name.substr(member->name.rfind('/') + 1);
      if (data == ReadText(path("src/" + name))) ++held[name];
    }
    EXPECT_EQ(contents.error(), "");
    EXPECT_EQ(held.size(), size_t(kFiles));
    EXPECT_TRUE(std::all_of(held.begin(), held.end(), [](const auto& h) { return h.second == 1; }));
    std::filesystem::remove(path(std::string("arc/") + f.archive));
    std::filesystem::remove(path("lha"));
  }
}

// One run per file stays the user's to choose, in the configuration's
// description.
TEST_F(ArchiveRunTest, OneRunPerFileIsChosenInTheDescription) {
  useTheDefaultInterpreter();
  // A family that takes many files, whose archives are not read back.
  makeFile("bin/arj", ReadText(path("bin/tool")), 0755);
  tool(config::tkArchive).setProgramName("arj");
  const Lines files = {makeFile("a"), makeFile("b"), makeFile("c")};
  for (const char* description : {"", "arj, One Run per File"}) {
    SCOPED_TRACE(description);
    std::filesystem::remove(path("tool.log"));
    tool(config::tkArchive).setDescription(description);
    state().SelectedFiles = files;
    state().ArchiveName = "T";
    run(kStartJv);
    const std::vector<Lines> expected =
        *description ? std::vector<Lines>{{path("arc/T"), files[0]},
                                          {path("arc/T"), files[1]},
                                          {path("arc/T"), files[2]}}
                     : std::vector<Lines>{{path("arc/T"), files[0], files[1], files[2]}};
    EXPECT_EQ(toolRuns(), expected);
  }
}

// A name a tool would read as an option stands in its folder.
TEST_F(ArchiveRunTest, AnArchiveNameThatStartsWithADashIsGivenInItsFolder) {
  tool(config::tkArchive).setTargetDir("");
  state().SelectedFiles = {makeFile("a")};
  state().ArchiveName = "-T";
  run(kStartJv);
  EXPECT_EQ(toolRuns(), (std::vector<Lines>{{"./-T", path("a")}}));
}

// The run box's top frame says where a batch is, for the user to see while
// the tool works; a run of one file has no count.
TEST_F(ArchiveRunTest, TheFrameCountsTheRunsOfABatch) {
  makeFile("bin/fails", "#!/bin/sh\nexit 1\n", 0755);
  tool(config::tkArchive).setProgramName("fails");
  for (const char* count : {" 1 of 3 ═", " 2 of 3 ═", " 3 of 3 ═"}) {
    term.then([&, count] { EXPECT_EQ(row(3, 70, 78), count); });
    term.keys({kbEnter});
  }
  term.keys({kbEnter});  // the summary
  state().SelectedFiles = {makeFile("A"), makeFile("B"), makeFile("C")};
  state().ArchiveName = "T";
  run(kStartJv);

  term.then([&] { EXPECT_EQ(row(3, 60, 78).find(" of "), std::string::npos) << row(3); });
  term.keys({kbEnter});
  state().SelectedFiles = {makeFile("A")};
  state().ArchiveName = "T";
  run(kStartJv);
}

// F1 in the report of a failed run shows the help of the run, which says
// what Enter and Esc do.
TEST_F(ArchiveRunTest, HelpInTheReportOfAFailedRunSaysWhatEnterAndEscDo) {
  makeFile("bin/fails", "#!/bin/sh\nexit 1\n", 0755);
  tool(config::tkArchive).setProgramName("fails");
  term.then([&] { EXPECT_TRUE(screenShows("FAILS ENDED WITH STATUS 1")); });
  term.keys({terminal::kbF1});
  term.then([&] {
    EXPECT_TRUE(screenShows("START ARCHIVING"));
    EXPECT_TRUE(screenShows("<ESC>   - STOP"));
  });
  term.keys({kbEnter});  // leaves the help
  term.then([&] { EXPECT_TRUE(screenShows("Esc: Stop Archiving")); });
  term.keys({kbEsc});
  term.keys({kbEnter});  // the summary
  state().SelectedFiles = {makeFile("A"), makeFile("B")};
  state().ArchiveName = "T";
  run(kStartJv);
  EXPECT_EQ(commandLines().size(), 1u);
}

TEST_F(ArchiveLogRunTest, TheRealZipFailingToWriteItsArchiveIsReportedAndNotLogged) {
  if (!HasProgram("/usr/bin/zip")) GTEST_SKIP() << "zip is not installed";
  defaults().setKeepLog(true);
  config::ToolConfig& zip = tool(config::tkArchive);
  zip.setProgramPath("/usr/bin/");
  zip.setProgramName("zip");
  // A target where no archive can be made, also for root: below a file.
  zip.setTargetDir(makeFile("notadir") + "/");
  const std::string file = makeFile("docs/first.txt", "one\n");
  term.then([&] {
    // The tool's own message must still be visible while the box with its status is open.
    EXPECT_TRUE(screenShows("zip error"));
    EXPECT_NE(row(14).find("ZIP ENDED WITH STATUS 15: " + file), std::string::npos);
  });
  term.keys({kbEnter});
  archive("T", {file});
  EXPECT_FALSE(std::filesystem::exists(path("JEVO.LOG")));
}

TEST_F(ArchiveLogRunTest, TheLogNamesTheArchiveInItsTargetAndWritesOutControlCharacters) {
  defaults().setKeepLog(true);
  // A raw newline in the name would split one log line in two. It is written as the four
  // characters \x0A, and the escape character likewise as \x1B.
  const std::string odd = makeFile("new\nline\x1b[31m");
  archive("Mixed", {odd});
  EXPECT_EQ(ReadText(path("JEVO.LOG")),
            "Process Date: " + date_ + "\r\nFile: " + path("arc/Mixed") +
                " Contains the following files:\r\n" + dir() + "/new\\x0Aline\\x1B[31m\r\n");
}

TEST_F(ArchiveLogRunTest, WithoutKeepLogNoLogIsWritten) {
  archive("T", {makeFile("A")});
  EXPECT_FALSE(std::filesystem::exists(path("JEVO.LOG")));
}

// De-archive runs of the archive in ArchiveName, into the target written in
// the de-archiver's configuration.
class UnarchiveRunTest : public RunTest {
 protected:
  void SetUp() override {
    RunTest::SetUp();
    tool(config::tkUnarchive).setOptions("-o");
    // The target carries its own switch, so it goes into the command unquoted and reaches the tool
    // as two arguments, "-d" and the directory.
    tool(config::tkUnarchive).setTargetDir("-d " + path("out") + "/");
  }
};

TEST_F(UnarchiveRunTest, WithoutNamesTheWholeArchiveIsDeArchivedAndTheRunPauses) {
  state().ArchiveName = makeFile("my arc.zip");
  term.then([&] {
    EXPECT_EQ(row(1), helpLine("Un Archive Program Running Please Wait..."));
    EXPECT_EQ(row(25), helpLine(" File DeCompression in Progress...File:" + path("my arc.zip")));
    EXPECT_NE(row(3).find("TOOL"), std::string::npos);  // the box's title
    EXPECT_TRUE(screenShows(kPausePrompt));
  });
  term.keys({kbEnter});
  run(kStartUnJevo);
  EXPECT_EQ(toolRuns(), (std::vector<Lines>{{"-o", path("my arc.zip"), "-d", path("out") + "/"}}));
  EXPECT_EQ(commandLines(),
            Lines{stubLine() + " -o '" + path("my arc.zip") + "' -d " + path("out") + "/"});
  EXPECT_TRUE(state().ArchiveName.empty());
}

TEST_F(UnarchiveRunTest, EachExtractNameHasARunOfItsOwnWithoutAPause) {
  state().ArchiveName = makeFile("arc.zip");
  state().ExtractNames = {"one.txt", "two words.txt", "x;touch PWNED"};
  run(kStartUnJevo);  // a pause would wait for a key the script does not give
  // An extract name follows these four arguments as the fifth, so three names give three runs that
  // differ only in their last argument.
  const Lines base = {"-o", path("arc.zip"), "-d", path("out") + "/"};
  std::vector<Lines> expected;
  for (const char* name : {"one.txt", "two words.txt", "x;touch PWNED"}) {
    expected.push_back(base);
    expected.back().push_back(name);
  }
  EXPECT_EQ(toolRuns(), expected);
  EXPECT_FALSE(std::filesystem::exists(path("PWNED")));
  EXPECT_TRUE(state().ExtractNames.empty());
  EXPECT_TRUE(state().ArchiveName.empty());
}

TEST_F(UnarchiveRunTest, AFailedExtractIsReportedAndTheNextNameGoesOn) {
  makeFile("bin/picky", "#!/bin/sh\n[ \"$5\" != bad ] || exit 11\n", 0755);
  tool(config::tkUnarchive).setProgramName("picky");
  state().ArchiveName = makeFile("arc.zip");
  state().ExtractNames = {"good", "bad", "last"};
  term.then([&] {
    EXPECT_NE(row(14).find("PICKY ENDED WITH STATUS 11: bad"), std::string::npos);
    EXPECT_NE(row(16).find("Enter: Next Name    Esc: Stop DeArchiving"), std::string::npos);
  });
  term.keys({kbEnter});
  term.then([&] { EXPECT_NE(row(14).find("1 OF 3 FILES WAS NOT DEARCHIVED"), std::string::npos); });
  term.keys({kbEnter});
  run(kStartUnJevo);
  EXPECT_EQ(commandLines().size(), 3u);
}

TEST_F(UnarchiveRunTest, EscInTheReportOfAFailedExtractStopsTheNamesAfterIt) {
  makeFile("bin/picky", "#!/bin/sh\n[ \"$5\" != bad ] || exit 11\n", 0755);
  tool(config::tkUnarchive).setProgramName("picky");
  state().ArchiveName = makeFile("arc.zip");
  state().ExtractNames = {"good", "bad", "never", "not either"};
  term.then([&] { EXPECT_TRUE(screenShows("PICKY ENDED WITH STATUS 11: bad")); });
  term.keys({kbEsc});
  term.then([&] {
    EXPECT_TRUE(screenShows("DEARCHIVING STOPPED AFTER 2 OF 4 FILES, 1 NOT DEARCHIVED"));
  });
  term.keys({kbEnter});
  run(kStartUnJevo);
  EXPECT_EQ(commandLines().size(), 2u);
  EXPECT_TRUE(state().ExtractNames.empty());
}

// How a de-archive run by name ended, as its report names it: the program
// was found before the run, so what it ends with is its own; a signal is
// one that killed it; a script without "#!" runs as the interpreter runs
// it; the stop hint has left the frame while the report waits. The same
// through the interpreter and started directly by the default one.
TEST_F(UnarchiveRunTest, EachWayARunEndsIsNamedRight) {
  struct Case {
    std::string program;  // in bin/, "" for none made
    std::string script;
    std::string report;
    std::string name = "one";  // to extract
  };
  const Case cases[] = {
      // A wrapper whose own tool is missing.
      {"wrapper", "#!/bin/sh\nexec /no/such/tool \"$@\"\n", "WRAPPER ENDED WITH STATUS 127: one"},
      {"status", "#!/bin/sh\nexit 137\n", "STATUS ENDED WITH STATUS 137: one"},
      {"found", "#!/bin/sh\nexit 127\n", "FOUND ENDED WITH STATUS 127: one"},
      {"killed", "#!/bin/sh\nkill -9 $$\n", "KILLED WAS STOPPED BY SIGNAL 9: one"},
      {"bare", "exit 5\n", "BARE ENDED WITH STATUS 5: one"},
      {"missing", "", "PROGRAM NOT FOUND: " + path("bin/missing")},
      {"noexec", "#!/bin/sh\n", "PROGRAM NOT EXECUTABLE: " + path("bin/noexec")},
      {"orphan", "#!/no/sh\n", "INTERPRETER /no/sh NOT FOUND: "},
      // One argument longer than the system takes.
      {"status", "#!/bin/sh\nexit 137\n",
       "STATUS NOT STARTED: COMMAND LINE TOO LONG FOR THE SYSTEM", std::string(140000, 'x')},
  };
  for (const bool direct : {false, true}) {
    SCOPED_TRACE(direct ? "started directly" : "through the interpreter");
    if (direct) useTheDefaultInterpreter();
    for (const Case& c : cases) {
      SCOPED_TRACE(c.program);
      if (!c.script.empty())
        makeFile("bin/" + c.program, c.script, c.program == "noexec" ? 0644 : 0755);
      tool(config::tkUnarchive).setProgramName(c.program);
      state().ArchiveName = makeFile("arc.zip");
      state().ExtractNames = {c.name};
      term.then([&] {
        EXPECT_NE(row(14).find(c.report), std::string::npos) << row(14);
        EXPECT_EQ(row(23).find("Ctrl-"), std::string::npos) << row(23);
      });
      term.keys({kbEnter});
      run(kStartUnJevo);
    }
    // None of the programs that cannot run was started.
    EXPECT_EQ(commandLines().size(), 5u);
  }
}

// Where the de-archiver's family takes many names and its line leaves no
// doubt of where they start, the names go in one run, in order: after "--"
// for a wrapper of the samples, which finds its target before it; every
// other configuration keeps one run a name. Names a tool or the interpreter
// would read otherwise reach the program whole.
TEST_F(UnarchiveRunTest, NamesGoInOneRunWhereTheFamilyTakesManyAndTheLineSaysWhereTheyStart) {
  useTheDefaultInterpreter();
  const Lines names = {"one.txt", "--", "sub dir/", "x;touch PWNED", "-x"};
  const std::string out = path("out") + "/";
  struct Case {
    std::string program, options, target, description;
    enum { kOneRunAName, kOneRun, kOneRunMarked } runs;
  };
  const Case cases[] = {
      {"jvunzip", "-o", out, "", Case::kOneRunMarked},
      // The first name would stand where the wrapper looks for the target.
      {"jvunzip", "-o", "", "", Case::kOneRunAName},
      {"jvunzip", "-o", out, "unzip, One Run per File", Case::kOneRunAName},
      // The line goes through the interpreter.
      {"jvunzip", "-o >/dev/null", out, "", Case::kOneRunAName},
      {"unzip", "-o", "", "", Case::kOneRun},
      {"tar", "-xf", "-C " + out, "", Case::kOneRun},
      {"arj", "x -y", out, "", Case::kOneRun},
      // arj would take a first name that ends in "/" for its folder.
      {"arj", "x -y", "", "", Case::kOneRunAName},
      {"jvarcx", "xo", out, "", Case::kOneRunAName},
      {"tool", "-o", out, "", Case::kOneRunAName},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.program + " " + c.options + " | " + c.target + " | " + c.description);
    std::filesystem::remove(path("tool.log"));
    makeFile("bin/" + c.program, ReadText(path("bin/tool")), 0755);
    config::ToolConfig& dearchiver = tool(config::tkUnarchive);
    dearchiver.setProgramName(c.program);
    dearchiver.setOptions(c.options);
    dearchiver.setTargetDir(c.target);
    dearchiver.setDescription(c.description);
    state().ArchiveName = makeFile("arc.zip");
    state().ExtractNames.assign(names.begin(), names.end());
    run(kStartUnJevo);
    Lines base;
    std::istringstream words(c.options.substr(0, c.options.find('>')));
    for (std::string word; words >> word;) base.push_back(word);
    base.push_back(path("arc.zip"));
    std::istringstream target(c.target);
    for (std::string word; target >> word;) base.push_back(word);
    std::vector<Lines> expected;
    if (c.runs == Case::kOneRunAName) {
      for (const std::string& name : names) {
        expected.push_back(base);
        expected.back().push_back(name);
      }
    } else {
      expected.push_back(base);
      if (c.runs == Case::kOneRunMarked) expected.back().push_back("--");
      expected.back().insert(expected.back().end(), names.begin(), names.end());
    }
    EXPECT_EQ(toolRuns(), expected);
    EXPECT_FALSE(std::filesystem::exists(path("PWNED")));
  }
}

// A de-archiver that fails for 2 names among 200 given in one run: a run
// that fails goes again in two runs of half its names, down to one name,
// so that the boxes and the summary name the 2 alone, each other name is
// taken out by a run that did not fail, and the runs are far fewer than a
// run a name.
TEST_F(UnarchiveRunTest, ARunOfManyNamesThatFailsIsSplitDownToTheNamesThatFail) {
  useTheDefaultInterpreter();
  makeFile("bin/jvunzip",
           ReadText(path("bin/tool")) + "for a do case $a in bad*) exit 11 ;; esac; done\n", 0755);
  config::ToolConfig& dearchiver = tool(config::tkUnarchive);
  dearchiver.setProgramName("jvunzip");
  dearchiver.setTargetDir(path("out") + "/");
  constexpr int kNames = 200;
  Lines names;
  for (int i = 0; i < kNames; ++i)
    names.push_back((i == 41 || i == 160 ? "bad" : "m") + std::to_string(i));
  for (const char* bad : {"bad41", "bad160"}) {
    term.then(
        [bad] { EXPECT_TRUE(screenShows("JVUNZIP ENDED WITH STATUS 11: " + std::string(bad))); });
    term.keys({kbEnter});
  }
  term.then([] { EXPECT_TRUE(screenShows("2 OF 200 FILES WERE NOT DEARCHIVED")); });
  term.keys({kbEnter});
  state().ArchiveName = makeFile("arc.zip");
  state().ExtractNames.assign(names.begin(), names.end());
  run(kStartUnJevo);
  const std::vector<Lines> runs = toolRuns();
  ASSERT_FALSE(runs.empty());
  const Lines base = {"-o", path("arc.zip"), path("out") + "/"};
  Lines first = base;
  first.push_back("--");
  first.insert(first.end(), names.begin(), names.end());
  EXPECT_EQ(runs.front(), first);
  EXPECT_LT(runs.size(), 40u) << "runs made";
  // The names of the runs that did not fail, each once, are the good ones;
  // each bad one had a run of its own.
  std::map<std::string, int> done;
  for (const Lines& r : runs) {
    const Lines given(r.begin() + ptrdiff_t(base.size() + (r.size() > base.size() + 1)), r.end());
    if (std::none_of(given.begin(), given.end(),
                     [](const std::string& n) { return n.starts_with("bad"); })) {
      for (const std::string& n : given) ++done[n];
    } else if (given.size() == 1) {
      ++done[given.front()];
    }
  }
  EXPECT_EQ(done.size(), size_t(kNames));
  EXPECT_TRUE(std::all_of(done.begin(), done.end(), [](const auto& d) { return d.second == 1; }));
  EXPECT_EQ(state().DoneLine, "");
}

// As many names a run as the system's limit on arguments holds (a third of
// it, for the words a wrapper makes of them), in the order given.
TEST_F(UnarchiveRunTest, NamesBeyondTheArgumentLimitGoInSeveralRunsInOrder) {
  useTheDefaultInterpreter();
  makeFile("bin/jv7zx", ReadText(path("bin/tool")), 0755);
  config::ToolConfig& dearchiver = tool(config::tkUnarchive);
  dearchiver.setProgramName("jv7zx");
  dearchiver.setTargetDir(path("out") + "/");
  const size_t room = os::ArgumentRoom(dialogs::ChildEnvironment());
  Lines names;
  for (size_t used = 0; used < room; used += 8192)
    names.push_back(std::to_string(names.size()) + std::string(8186, 'n'));
  state().ArchiveName = makeFile("arc.zip");
  state().ExtractNames.assign(names.begin(), names.end());
  run(kStartUnJevo);  // a run the system refused would be reported
  const std::vector<Lines> runs = toolRuns();
  EXPECT_GE(runs.size(), 3u);
  EXPECT_LE(runs.size(), 4u);
  Lines given;
  for (const Lines& r : runs) given.insert(given.end(), r.begin() + 4, r.end());
  EXPECT_EQ(given, names);
}

// The real tools through the samples' wrappers: 100 names picked from the
// members of an archive each made, in folders, with blanks and in a code
// page that is no UTF-8, come out in one run, each byte for byte, and no
// other.
TEST_F(UnarchiveRunTest, RealToolsTakeAHundredPickedNamesInOneRun) {
  useTheDefaultInterpreter();
  struct Family {
    const char* tool;  // the real one, which its wrapper runs
    const char* wrapper;
    const char* options;
    const char* archive;
    std::string codePageName;  // a file's name on disk
    const char* make;          // run in the folder of the files
  };
  const std::string pcName = "\x82t\x82.txt";  // été.txt as DOS spelt it
  const Family families[] = {
      {"/usr/bin/unzip", "jvunzip", "-o", "T.zip", pcName, "zip -q -r ../T.zip ./*"},
      {"/usr/bin/7z", "jv7zx", "-y", "T.7z", pcName, "7z a -bd -spd ../T.7z -- * >/dev/null"},
      // lha stores the name in Shift JIS (y).
      {"/usr/bin/lha", "jvlhax", "xf", "T.lzh", "表示.txt", "lha ay ../T.lzh * >/dev/null"},
      {"/usr/bin/tar", "jvtarx", "", "T.tar", pcName, "tar -cf ../T.tar ./*"},
  };
  for (const Family& f : families) {
    SCOPED_TRACE(f.wrapper);
    if (!HasProgram(f.tool)) continue;
    std::filesystem::remove_all(path("src"));
    std::filesystem::remove_all(path("out"));
    std::filesystem::remove(path("runs.log"));
    for (int i = 0; i < 150; ++i) {
      const std::string n = std::to_string(i);
      makeFile("src/" + (i % 3 == 0   ? "sub dir/f" + n
                         : i % 5 == 0 ? "two words " + n
                                      : "f" + n),
               "file " + n + "\n");
    }
    makeFile("src/" + f.codePageName, "a name in a code page\n");
    ASSERT_EQ(std::system(("cd " + path("src") + " && " + f.make).c_str()), 0);
    // 100 files of the archive as the list of members picks them: the one
    // in a code page and the first 99 others.
    Lines picked;
    std::vector<std::string> texts;
    shell::ArchiveContents contents(path(f.archive));
    while (const std::optional<shell::ArchiveMember> member = contents.next()) {
      std::string text;
      ASSERT_TRUE(contents.read([&](std::span<const char> block) {
        text.append(block.data(), block.size());
        return true;
      }));
      const bool codePage = text == "a name in a code page\n";
      if (member->folder || (!codePage && picked.size() == 99)) continue;
      picked.push_back(member->name);
      texts.push_back(text);
    }
    ASSERT_EQ(picked.size(), 100u);
    ASSERT_NE(std::find(texts.begin(), texts.end(), "a name in a code page\n"), texts.end());
    makeFile("bin/" + std::string(f.wrapper),
             "#!/bin/sh\necho run >> '" + path("runs.log") + "'\nexec '" + SAMPLES_SOURCE_DIR +
                 "/bin/" + f.wrapper + "' \"$@\"\n",
             0755);
    config::ToolConfig& dearchiver = tool(config::tkUnarchive);
    dearchiver.setProgramName(f.wrapper);
    dearchiver.setOptions(f.options);
    dearchiver.setTargetDir(path("out") + "/");
    std::filesystem::create_directory(path("out"));
    state().ArchiveName = path(f.archive);
    for (const std::string& name : picked) state().ExtractNames.emplace_back(name, true);
    run(kStartUnJevo);
    const std::string runs = ReadText(path("runs.log"));
    EXPECT_EQ(std::count(runs.begin(), runs.end(), '\n'), 1) << "runs made";
    std::vector<std::string> out;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(path("out")))
      if (entry.is_regular_file()) out.push_back(ReadText(entry.path()));
    std::sort(out.begin(), out.end());
    std::sort(texts.begin(), texts.end());
    EXPECT_EQ(out, texts);
    EXPECT_NE(state().DoneLine, "");
  }
}

// The zip family is the default; the program directory also holds a 7z
// configuration. Each stub is named as the tool it stands for, which tells
// what it reads.
class ArchiveReaderTest : public RunTest {
 protected:
  void SetUp() override {
    RunTest::SetUp();
    for (const char* program : {"unzip", "jv7zx"})
      makeFile(std::string("bin/") + program, ReadText(path("bin/tool")), 0755);
    tool(config::tkUnarchive).setProgramName("unzip");
    config::ToolConfig sevenZip = tool(config::tkUnarchive);
    sevenZip.setProgramName("jv7zx");
    sevenZip.setConfigFileName("UN7Z");
    config::CreateToolConfig(path("UN7Z.UFG"), sevenZip);
  }
  void chooseArchive(const std::string& name, std::string_view firstBytes) {
    state().ArchiveName = makeFile(name, std::string(firstBytes) + "the rest");
  }
};

TEST_F(ArchiveReaderTest, ASevenZipUnderTheZipDefaultIsOfferedTheConfigurationThatReadsIt) {
  using namespace std::string_view_literals;
  for (const char answer : {'y', 'n'}) {
    SCOPED_TRACE(answer);
    chooseArchive("a.7z", "7z\xBC\xAF\x27\x1C"sv);
    term.then([&] { EXPECT_TRUE(screenShows("7Z Archive: UNZIP Cannot Read It. Use UN7Z?")); });
    term.type(std::string(1, answer));
    term.keys({kbEnter});
    term.then([&] { EXPECT_TRUE(screenShows(kPausePrompt)); });  // after the run
    term.keys({kbEnter});
    run(kStartUnJevo);
  }
  // Y took it for that run; N kept the default.
  const Lines lines = commandLines();
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0].rfind("exec " + path("bin/jv7zx") + " ", 0), 0u) << lines[0];
  EXPECT_EQ(lines[1].rfind("exec " + path("bin/unzip") + " ", 0), 0u) << lines[1];
}

// A stray file of the kind's extension in the program directory is passed
// over with a message naming it, and the look for a reader goes on.
TEST_F(ArchiveReaderTest, AConfigurationThatCannotBeReadIsNamedAndPassedOver) {
  using namespace std::string_view_literals;
  const config::ToolConfig valid = tool(config::tkUnarchive);
  struct Stray {
    std::string name, fault;
    std::function<void(const std::string&)> make;
  };
  const std::vector<Stray> strays = {
      {"AAA.UFG", "TOO SHORT", [&](const std::string& p) { WriteText(p, std::string(545, 'x')); }},
      {"DIR.UFG", "A FOLDER", [](const std::string& p) { std::filesystem::create_directory(p); }},
      {"FIFO.UFG", "NOT A FILE",
       [](const std::string& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0644), 0); }},
      {"RO.UFG", "READ-ONLY",
       [&](const std::string& p) {
         config::CreateToolConfig(p, valid);
         ::chmod(p.c_str(), 0444);
       }},
  };
  const auto offerAndRun = [&](const std::string& message) {
    chooseArchive("a.7z", "7z\xBC\xAF\x27\x1C"sv);
    term.then([&] { EXPECT_TRUE(messageBox(message, " ERROR ")); });
    term.keys({kbEnter});
    term.then([&] { EXPECT_TRUE(screenShows("7Z Archive: UNZIP Cannot Read It. Use UN7Z?")); });
    term.type("y");
    term.keys({kbEnter});
    term.then([&] { EXPECT_TRUE(screenShows(kPausePrompt)); });
    term.keys({kbEnter});
    run(kStartUnJevo);
  };
  for (const Stray& stray : strays) {
    SCOPED_TRACE(stray.name);
    stray.make(path(stray.name));
    offerAndRun("CONFIGURATION SKIPPED (" + stray.fault + "): " + stray.name);
    std::filesystem::remove(path(stray.name));
  }
  for (const Stray& stray : strays) stray.make(path(stray.name));
  offerAndRun("4 CONFIGURATIONS SKIPPED, UNREADABLE: AAA.UFG DIR.UFG FIFO.UFG RO.UFG");
  EXPECT_EQ(commandLines().size(), strays.size() + 1);
}

// A program with a 7z after it: an ELF head, then the 7z's start header,
// whose next header ends the file.
std::string SevenZipBehindAProgram() {
  std::string file = std::string("\177ELF") + std::string(3000, 'x');
  const std::string nextHeader = "next header";
  file += std::string("7z\xBC\xAF\x27\x1C\x00\x04", 8) + std::string(4, '\0');
  for (const uint64_t value : {uint64_t(0), uint64_t(nextHeader.size())})
    for (int i = 0; i < 8; ++i) file += char(value >> (8 * i) & 0xFF);
  return file + std::string(4, '\0') + nextHeader;
}

// With the zip family as the default, an archive goes first to the
// configuration of the family that made its type, though another that
// reads it comes first by name; N offers the next that reads it.
TEST_F(ArchiveReaderTest, TheFamilyThatMadeTheTypeIsOfferedFirst) {
  using namespace std::string_view_literals;
  for (const auto& [name, program] : {std::pair{"UNLHA", "jvlhax"},
                                      {"UNARJ", "jvarjx"},
                                      {"UNTAR", "jvtarx"},
                                      {"UNARC", "jvarcx"}}) {
    config::ToolConfig other = tool(config::tkUnarchive);
    other.setProgramName(program);
    other.setConfigFileName(name);
    config::CreateToolConfig(path(std::string(name) + ".UFG"), other);
  }
  struct Case {
    const char* archive;
    std::string bytes;
    std::vector<std::string> offers;  // in the order asked, each answered N
  };
  const Case cases[] = {
      {"a.lzh",
       std::string("\x21\x00-lh5-"sv),
       {"LZH Archive: UNZIP Cannot Read It. Use UNLHA?",
        "LZH Archive: UNZIP Cannot Read It. Use UN7Z?"}},
      {"a.arj",
       std::string("\x60\xEA"sv),
       {"ARJ Archive: UNZIP Cannot Read It. Use UNARJ?",
        "ARJ Archive: UNZIP Cannot Read It. Use UN7Z?"}},
      {"a.tar.gz",
       std::string("\x1F\x8B\x08"sv),
       {"GZIP Archive: UNZIP Cannot Read It. Use UNTAR?",
        "GZIP Archive: UNZIP Cannot Read It. Use UN7Z?"}},
      {"a.arc",
       std::string("\x1A\x08NAME.TXT\0the rest"sv),
       {"ARC Archive: UNZIP Cannot Read It. Use UNARC?"}},
      {"sfx", SevenZipBehindAProgram(), {"7Z Archive: UNZIP Cannot Read It. Use UN7Z?"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.archive);
    state().ArchiveName = makeFile(c.archive, c.bytes);
    for (const std::string& offer : c.offers) {
      term.then([&] { EXPECT_TRUE(screenShows(offer)) << offer; });
      term.type("n");
      term.keys({kbEnter});
    }
    term.then([&] { EXPECT_TRUE(screenShows(kPausePrompt)); });  // the default ran
    term.keys({kbEnter});
    run(kStartUnJevo);
  }
}

// unzip's 81 says it cannot unpack a member's method (AES, LZMA): the
// configuration of another family that reads the archive is offered, and
// runs on what was left.
TEST_F(ArchiveReaderTest, AMethodUnzipCannotUnpackIsOfferedToAnotherFamily) {
  using namespace std::string_view_literals;
  makeFile("bin/unzip", ReadText(path("bin/tool")) + "exit 81\n", 0755);
  // The whole archive: Y runs it again with 7z.
  chooseArchive("a.zip", "PK\x03\x04"sv);
  term.then([&] { EXPECT_TRUE(screenShows("UNZIP ENDED WITH STATUS 81")); });
  term.keys({kbEnter});  // the pause
  term.then(
      [&] { EXPECT_TRUE(screenShows("ZIP Archive: UNZIP Cannot Unpack Its Method. Use UN7Z?")); });
  term.type("y");
  term.keys({kbEnter});
  term.then([&] { EXPECT_TRUE(screenShows(kPausePrompt)); });
  term.keys({kbEnter});
  run(kStartUnJevo);
  // By names: the names it failed on go to 7z; N leaves them.
  for (const char answer : {'y', 'n'}) {
    chooseArchive("a.zip", "PK\x03\x04"sv);
    state().ExtractNames = {"one", "two"};
    for (const char* name : {"one", "two"}) {
      term.then([&, name] {
        EXPECT_TRUE(screenShows("UNZIP ENDED WITH STATUS 81: " + std::string(name)));
      });
      term.keys({kbEnter});
    }
    term.then([&] { EXPECT_TRUE(screenShows("2 OF 2 FILES WERE NOT DEARCHIVED")); });
    term.keys({kbEnter});
    term.then([&] { EXPECT_TRUE(screenShows("Cannot Unpack Its Method. Use UN7Z?")); });
    term.type(std::string(1, answer));
    term.keys({kbEnter});
    run(kStartUnJevo);
  }
  const std::vector<Lines> runs = toolRuns();
  ASSERT_EQ(runs.size(), 8u);  // unzip, 7z; unzip twice, 7z twice; unzip twice
  EXPECT_EQ(runs[1].back(), path("a.zip"));
  EXPECT_EQ(runs[4].back(), "one");
  EXPECT_EQ(runs[5].back(), "two");
  const Lines lines = commandLines();
  ASSERT_EQ(lines.size(), 8u);
  for (const size_t i : {1, 4, 5})
    EXPECT_EQ(lines[i].rfind("exec " + path("bin/jv7zx") + " ", 0), 0u) << lines[i];
}

TEST_F(ArchiveReaderTest, AnArchiveNoConfigurationReadsIsRefusedBeforeAnyRun) {
  chooseArchive("a.rar", "Rar!\x1A\x07\x00");
  term.then(
      [&] { EXPECT_TRUE(messageBox("NO CONFIGURATION READS THIS ARCHIVE (RAR)", " ERROR ")); });
  term.keys({kbEnter});
  run(kStartUnJevo);
  EXPECT_TRUE(commandLines().empty());
}

TEST_F(ArchiveReaderTest, AnArchiveTheDefaultReadsOrOfNoKnownTypeRunsAtOnce) {
  using namespace std::string_view_literals;
  for (const auto& [name, bytes] : {std::pair{"a.zip", "PK\x03\x04"sv}, {"notes.txt", "plain"sv}}) {
    chooseArchive(name, bytes);
    term.then([&] { EXPECT_TRUE(screenShows(kPausePrompt)); });  // nothing asked first
    term.keys({kbEnter});
    run(kStartUnJevo);
  }
  EXPECT_EQ(commandLines().size(), 2u);
}

TEST_F(UnarchiveRunTest, AFailedWholeArchiveRunSaysSoAboveThePausePrompt) {
  makeFile("bin/broken", "#!/bin/sh\necho 'not an archive'\nexit 9\n", 0755);
  tool(config::tkUnarchive).setProgramName("broken");
  state().ArchiveName = makeFile("arc.zip");
  term.then([&] {
    EXPECT_EQ(row(6, 3, 16), "not an archive");
    // The text before the path is 28 characters long; cutting the row there plus the path's length
    // leaves out the blanks that follow.
    EXPECT_EQ(row(8, 2, 80).substr(0, 28 + path("arc.zip").size()),
              "BROKEN ENDED WITH STATUS 9: " + path("arc.zip"));
    EXPECT_EQ(row(9, 2, 31), std::string(kPausePrompt));
  });
  // A single key is enough: the failure is written into the run window above the prompt, not into
  // a box that would need an Enter of its own.
  term.keys({kbEnter});
  run(kStartUnJevo);
  EXPECT_TRUE(state().ArchiveName.empty());
}

TEST_F(UnarchiveRunTest, TheChildrensPathBecomesTheProgramAndDeArchiverDirectories) {
  // This directory need not exist, since no archive is set and nothing is started; it only has to
  // turn up in the search path.
  tool(config::tkUnarchive).setProgramPath("/opt/unpack/");
  tool(config::tkUnarchive).setProgramName("true");
  // Set also when there is nothing to de-archive, and kept afterwards.
  term.then([&] { EXPECT_TRUE(messageBox("NO ARCHIVE FILE SELECTED TO PROCESS", " Error")); });
  term.keys({kbEnter});
  run(kStartUnJevo);
  EXPECT_EQ(childPath(), dir() + "/:/opt/unpack/:" + os::StandardUtilityPath());
  EXPECT_FALSE(std::filesystem::exists(path("commands.log")));
}

TEST_F(UnarchiveRunTest, TheRealUnzipExtractsEverythingOrTheNamedFiles) {
  if (!HasProgram("/usr/bin/zip") || !HasProgram("/usr/bin/unzip"))
    GTEST_SKIP() << "zip and unzip are not installed";
  config::ToolConfig& unzip = tool(config::tkUnarchive);
  unzip.setProgramPath("/usr/bin/");
  unzip.setProgramName("unzip");
  for (const char* name : {"a.txt", "b.txt", "c.txt", "d.txt"}) makeFile(std::string("in/") + name);
  // Zipping from inside the directory stores bare names, so the names extracted later match
  // "a.txt" and not "in/a.txt".
  ASSERT_EQ(std::system(("cd " + path("in") + " && zip -q " + path("all.zip") + " *.txt").c_str()),
            0);

  state().ArchiveName = path("all.zip");
  term.then([&] { EXPECT_TRUE(screenShows(kPausePrompt)); });
  term.keys({kbEnter});
  run(kStartUnJevo);
  EXPECT_EQ(ListDir(path("out")), (Lines{"a.txt", "b.txt", "c.txt", "d.txt"}));

  // A fresh directory, so that the files of the first run cannot pass for results of the second.
  // The archive name is set again because that run emptied it, and no key is queued because named
  // files bring no pause.
  unzip.setTargetDir("-d " + path("some") + "/");
  state().ArchiveName = path("all.zip");
  state().ExtractNames = {"a.txt", "c.txt", "d.txt"};
  run(kStartUnJevo);
  EXPECT_EQ(ListDir(path("some")), (Lines{"a.txt", "c.txt", "d.txt"}));
}

TEST_F(RunTest, SelectFileNameChoosesAnArchiveInTheArchiversTargetDirectory) {
  tool(config::tkArchive).setTargetDir(path("arc") + "/");
  // The extension is compared without regard to case, so a.ZIP is listed along with b.zip, while
  // c.txt is left out and the third row stays blank.
  for (const char* name : {"arc/b.zip", "arc/a.ZIP", "arc/c.txt"}) makeFile(name);
  state().ArchiveName = "T";
  term.keys({kbEnter});  // the offered extension, "zip"
  term.then([&] {
    EXPECT_EQ(row(1), helpLine("Selecting File to DeCompress"));
    EXPECT_NE(row(4).find("Select Archived file"), std::string::npos);
    EXPECT_EQ(row(11, 18, 32), "a.ZIP          ");
    EXPECT_EQ(row(12, 18, 32), "b.zip          ");
    EXPECT_EQ(row(13, 18, 32), "               ");
  });
  term.keys({kbTab, kbEnter});
  run(kSelectFileName);
  // The choice is kept with its full path and replaces the earlier name "T".
  EXPECT_EQ(state().ArchiveName, path("arc/a.ZIP"));
  EXPECT_EQ(row(1), helpLine(""));
}

TEST_F(RunTest, SelectFileNameWithoutAChoiceLeavesNoArchive) {
  state().ArchiveName = "T";
  // Enter accepts the offered extension, then Esc leaves the file list. Giving up also drops the
  // name that was set before.
  term.keys({kbEnter, kbEsc});
  term.then([&] { EXPECT_TRUE(messageBox("NO FILE SELECTED..", "MESSAGE")); });
  term.keys({kbEnter});
  run(kSelectFileName);
  EXPECT_TRUE(state().ArchiveName.empty());
}

TEST_F(RunTest, FilesToDeArchiveTakesEachNameWholeAsTheArchiveHoldsIt) {
  const std::string longName = "folder-one/" + std::string(29, 'n') + ".txt";  // 44 characters
  state().ExtractNames = {"old"};
  term.then([&] {
    EXPECT_EQ(row(1), helpLine(" File Selection : Type in FileName with Extension"));
    EXPECT_EQ(screen().at(2, 1).attr, 0x30);
    EXPECT_EQ(row(25),
              helpLine(" Enter: Select Entered File Name    ^Y:Clear Field    Esc: Quit "));
    EXPECT_NE(row(5).find("Enter Files to UnJV"), std::string::npos);
    EXPECT_EQ(row(7, 22, 38), "Enter File Name: ");
  });
  for (const std::string& typed :
       {std::string("dir1/dir1-1/test1.txt"), std::string(), std::string("lorem-ipsum.txt"),
        longName, std::string("Two Word.TXT")}) {
    term.type(typed);
    term.keys({kbEnter});
  }
  // The field starts empty again after each name; it shows up to the box's edge.
  term.then([&] { EXPECT_EQ(row(7, 22, 60), "Enter File Name:                       "); });
  term.keys({kbEsc});
  run(kFilesToDeArchive);
  EXPECT_EQ(extractNames(),
            (Lines{"dir1/dir1-1/test1.txt", "lorem-ipsum.txt", longName, "Two Word.TXT"}));
  EXPECT_EQ(row(1), helpLine(""));
  EXPECT_EQ(row(25), helpLine(""));
}

TEST_F(RunTest, FilesToDeArchiveRefusesABlankNameWithAMessage) {
  term.type("   ");
  term.keys({kbEnter});
  term.then([&] {
    EXPECT_TRUE(messageBox("BLANK NAME: TYPE THE NAME AS THE LISTING SHOWS IT", " ERROR "));
  });
  term.keys({kbEnter});
  term.type("kept.txt");
  term.keys({kbEnter, kbEsc});
  run(kFilesToDeArchive);
  EXPECT_EQ(extractNames(), (Lines{"kept.txt"}));
}

TEST_F(RunTest, FilesToDeArchiveTakesAsManyNamesAsAreTyped) {
  constexpr int kMany = 1000;
  for (int i = 0; i < kMany; ++i) {
    term.type("f" + std::to_string(i));
    term.keys({kbEnter});
  }
  term.then([&] { EXPECT_FALSE(screenShows("LIST FULL")); });
  term.keys({kbEsc});
  run(kFilesToDeArchive);
  ASSERT_EQ(state().ExtractNames.size(), size_t(kMany));
  EXPECT_EQ(extractNames().back(), "f999");
}

}  // namespace
}  // namespace shell_test
