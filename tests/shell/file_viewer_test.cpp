// Program tests of "View Text File" and "View/Edit Archive List" on the
// headless terminal.
#include "shell/file_viewer.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "config/config_files.h"
#include "shell/archive_listing.h"
#include "shell/shell_state.h"
#include "terminal/console.h"
#include "terminal/headless_backend.h"
#include "tests/dialogs/scratch_dir.h"

namespace shell {
namespace {

using terminal::Ctrl;
using terminal::kbEnter;
using terminal::kbEsc;
using terminal::TheConsole;

constexpr const char* kHelpLine =
    "F3:New  F6:Srch  ^F6:Rept  F7:BlkB  F8:BlkE  AltW:WrtBlk  AltP:PrtBlk  Esc:Quit";

std::string ReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// "View Text File" in a program directory of its own holding a few text
// files, on an 80 x 25 headless screen.
class ViewTextFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    config::Defaults().clear();
    config::Defaults().setProgramDir(dir / "");
    std::ofstream(dir / "three.txt") << "first line\nsecond line\nthird line\n";
    std::ofstream(dir / "other.txt") << "another file\n";
  }
  void TearDown() override { EXPECT_TRUE(term.scriptDone()) << "keys left over"; }

  // Picks a file in the file dialog by typing its name.
  void choose(const std::string& name) {
    term.type(name);
    term.keys({kbEnter});
  }

  // Answers the next prompt of the viewer.
  void answer(const std::string& text) {
    term.type(text);
    term.keys({kbEnter});
  }

  static const screen::Screen& screen() { return TheConsole().screen(); }
  static std::string row(int y, int x1 = 1, int x2 = 80) { return screen().rowText(y, x1, x2); }
  static uint8_t attr(int x, int y) { return screen().at(x, y).attr; }
  // Whether a text stands anywhere on the screen.
  static bool shows(const std::string& text) {
    for (int y = 1; y <= 25; ++y)
      if (row(y).find(text) != std::string::npos) return true;
    return false;
  }

  test_support::ScratchDir dir;
  terminal::HeadlessBackend term{80, 25};
  terminal::ConsoleScope scope{term};
};

TEST_F(ViewTextFileTest, ShowsTheFileInItsFrameWithStatusAndHelpLines) {
  choose("three.txt");
  term.then([&] {
    EXPECT_EQ(row(3, 2, 12), "first line ");
    EXPECT_EQ(row(5, 2, 11), "third line");
    EXPECT_EQ(attr(2, 3), 0x1E);
    EXPECT_EQ(attr(40, 10), 0x1E);
    EXPECT_EQ(screen().at(1, 2).ch, U'╒');
    EXPECT_EQ(screen().at(80, 24).ch, U'╛');
    EXPECT_EQ(screen().at(1, 12).ch, U'│');
    EXPECT_EQ(attr(1, 2), 0x13);
    // The status line: name, "Line" and its number, "Col" and its number.
    EXPECT_EQ(row(1), "  three.txt" + std::string(47, ' ') + "Line 1" + std::string(7, ' ') +
                          "Col 1" + std::string(4, ' '));
    EXPECT_EQ(attr(1, 1), 0x70);
    EXPECT_EQ(attr(80, 1), 0x70);
    EXPECT_EQ(row(25, 1, 79), kHelpLine);
  });
  term.keys({terminal::kbDown, terminal::kbEnd});
  term.then([&] { EXPECT_EQ(row(1, 59, 80), "Line 2       Col 12   "); });
  term.keys({kbEsc});
  ViewTextFile();
  EXPECT_EQ(row(1), std::string(80, ' '));
  EXPECT_EQ(attr(1, 1), 0x30);
  EXPECT_EQ(row(25), std::string(80, ' '));
  EXPECT_NE(screen().at(1, 2).ch, U'╒');  // the viewer is closed
}

// Resized, the viewer fills the new screen: its frame from row 2 to the row
// above the help line, which stays the last; the cursor keeps its line.
TEST_F(ViewTextFileTest, FillsTheScreenAtEverySizeItIsResizedTo) {
  choose("three.txt");
  term.keys({terminal::kbDown});
  const struct { int width, height; } sizes[] = {{100, 30}, {80, 24}, {80, 25}};
  for (const auto& size : sizes) {
    term.then([&] { term.resize(size.width, size.height); });
    term.then([&] {
      SCOPED_TRACE(testing::Message() << size.width << " x " << size.height);
      ASSERT_EQ(screen().width(), size.width);
      EXPECT_EQ(screen().at(1, 2).ch, U'╒');
      EXPECT_EQ(screen().at(size.width, size.height - 1).ch, U'╛');
      EXPECT_EQ(screen().at(size.width, 12).ch, U'│');
      EXPECT_EQ(screen().rowText(size.height, 1, 79), kHelpLine);
      EXPECT_EQ(screen().rowText(4, 2, 12), "second line");
      EXPECT_EQ(screen().cursor().y, 4);
    });
  }
  term.keys({kbEsc});
  ViewTextFile();
}

// "Line" stands at 59 with its number from 64, "Col" at 72 with its number
// from 76 while they fit; longer numbers push the fields apart, and left
// so that they end by column 80, a blank always between.
TEST_F(ViewTextFileTest, TheStatusLineMakesRoomForLongNumbers) {
  const std::string longName = std::string(60, 'n') + ".txt";
  const struct {
    std::string name, text;
    std::string status;  // row 1 from column 50
  } cases[] = {
      {"lines.txt", std::string(10000000, '\n') + "x",
       std::string(9, ' ') + "Line 10000001 Col 2   "},
      {"wide.txt", std::string(123456, 'y'), std::string(8, ' ') + "Line 1       Col 123457"},
      {longName, std::string(10000000, '\n') + std::string(123456, 'y'),
       std::string(6, 'n') + " Line 10000001 Col 123457"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::ofstream(dir / c.name) << c.text;
    // Going to a line waits for the count, which Ctrl-PgDn alone does not.
    term.keys({terminal::Ctrl('J'), terminal::Ctrl('L')});
    term.type("99999999");
    term.keys({terminal::kbEnter, terminal::kbCtrlPgDn});
    term.then([&] { EXPECT_EQ(row(1, 50, 80), c.status); });
    term.keys({kbEsc});
    ViewFile(dir / c.name);
  }
}

TEST_F(ViewTextFileTest, F1ShowsTheViewersHelpScreen) {
  choose("three.txt");
  term.keys({terminal::kbF1});
  term.then([&] { EXPECT_TRUE(shows("VIEW TEXT FILE")); });
  term.keys({kbEnter});
  term.then([&] { EXPECT_EQ(row(3, 2, 11), "first line"); });
  term.keys({kbEsc});
  ViewTextFile();
}

TEST(ViewTextFileOnMonochrome, TheStatusLineAndTextTakeTheMonochromeValues) {
  test_support::ScratchDir dir;
  config::Defaults().clear();
  config::Defaults().setProgramDir(dir / "");
  std::ofstream(dir / "a.txt") << "text\n";
  terminal::HeadlessBackend term(80, 25, true);
  terminal::ConsoleScope scope(term);
  term.type("a.txt");
  term.keys({kbEnter});
  term.then([&] {
    EXPECT_EQ(TheConsole().screen().at(3, 1).attr, 0x0F);
    EXPECT_EQ(TheConsole().screen().at(2, 3).attr, 0x0F);
  });
  term.keys({kbEsc});
  ViewTextFile();
}

TEST_F(ViewTextFileTest, EscInTheFileDialogOpensNoViewerAndShowsNoMessage) {
  const auto before = screen().cells();
  term.keys({kbEsc});
  ViewTextFile();  // a message would wait for a key the script does not give
  EXPECT_EQ(row(25, 1, 79), kHelpLine);
  const auto after = screen().cells();
  EXPECT_TRUE(std::equal(before.begin(), before.begin() + 24 * 80, after.begin()));
}

TEST_F(ViewTextFileTest, SearchShowsTheFoundTextAndRepeatsFromThere) {
  std::ofstream(dir / "words.txt") << "one x\ntwo x\nthree x\n";
  choose("words.txt");
  term.keys({terminal::kbF6});
  term.then([&] {
    EXPECT_EQ(row(11, 18, 29), "Search for: ");
    EXPECT_EQ(screen().at(16, 9).ch, U'╒');
  });
  answer("x");
  term.then([&] {
    // "Options: " with its letters, and their legend on the bottom line.
    EXPECT_EQ(row(11, 28, 45), "Options: <B/U/G>: ");
    EXPECT_EQ(row(25, 1, 39), " B: BackWards  U:Ignore Case  G:Global ");
  });
  answer("g");
  term.then([&] {
    EXPECT_EQ(attr(6, 3), 0x70);  // the x of "one x"
    EXPECT_EQ(attr(5, 3), 0x1E);
    EXPECT_EQ(row(1, 59, 66), "Line 1  ");
    EXPECT_EQ(row(25, 1, 79), kHelpLine);
  });
  term.keys({terminal::kbCtrlF6});
  term.then([&] {
    EXPECT_EQ(row(1, 59, 66), "Line 2  ");
    EXPECT_EQ(attr(6, 4), 0x70);
  });
  term.keys({terminal::kbF6});
  answer("x");
  answer("gb");  // from the end, backwards
  term.then([&] { EXPECT_EQ(row(1, 59, 66), "Line 3  "); });
  term.keys({kbEsc});
  ViewTextFile();
}

TEST_F(ViewTextFileTest, AnEmptySearchTextOrEmptyOptionsSearchNothing) {
  choose("three.txt");
  term.keys({terminal::kbF6, kbEnter});
  term.then([&] {
    EXPECT_EQ(row(25, 1, 79), kHelpLine);
    EXPECT_FALSE(shows("Options:"));
  });
  term.keys({terminal::kbF6});
  answer("third");
  term.keys({kbEnter});  // no options
  term.then([&] {
    EXPECT_EQ(row(1, 59, 66), "Line 1  ");
    EXPECT_EQ(attr(2, 5), 0x1E);
  });
  term.keys({kbEsc});
  ViewTextFile();
}

TEST_F(ViewTextFileTest, GoToLineRefusesZeroAndLettersAndAsksAgain) {
  choose("three.txt");
  term.keys({Ctrl('J'), Ctrl('L')});
  term.then([&] { EXPECT_EQ(row(11, 30, 42), "Line number: "); });
  answer("0");
  term.then([&] {
    EXPECT_TRUE(shows("INVALID NUMBER"));
    EXPECT_TRUE(shows(" ERROR "));
  });
  term.keys({kbEnter});
  term.then([&] { EXPECT_EQ(row(11, 30, 42), "Line number: "); });
  answer("abc");
  term.then([&] { EXPECT_TRUE(shows("INVALID NUMBER")); });
  term.keys({kbEnter});
  answer("3");
  term.then([&] { EXPECT_EQ(row(1, 59, 66), "Line 3  "); });
  term.keys({kbEsc});
  ViewTextFile();
}

// The prompt takes as many digits as the last line number has, and shows
// them all with the cursor after the last.
TEST_F(ViewTextFileTest, TheLineNumberPromptShowsEveryDigitOfTheLastLine) {
  std::ofstream(dir / "lines.txt") << std::string(1000000, '\n') + "x";  // 1,000,001 lines
  term.keys({Ctrl('J'), Ctrl('L')});
  term.type("1000001");
  term.then([&] { EXPECT_TRUE(shows("Line number: 1000001")); });
  term.keys({kbEnter});
  term.then([&] { EXPECT_EQ(row(1, 59, 72), "Line 1000001 C"); });
  term.keys({kbEsc});
  ViewFile(dir / "lines.txt");
}

// "Working..." (column 36) stands only while the viewer reads: not while
// its message waits for a key, nor at the prompt asked again after it.
TEST_F(ViewTextFileTest, NothingSaysWorkingWhileAMessageOrAPromptWaits) {
  const auto notWorking = [&] { EXPECT_EQ(row(1, 36, 45), std::string(10, ' ')); };
  choose("three.txt");
  term.keys({Ctrl('J'), Ctrl('L')});
  answer("0");
  term.then([&] {
    EXPECT_TRUE(shows("INVALID NUMBER"));
    notWorking();
  });
  term.keys({kbEnter});
  term.then([&] {
    EXPECT_EQ(row(11, 30, 42), "Line number: ");
    notWorking();
  });
  term.keys({kbEsc, terminal::kbF6});
  answer("missing");
  answer("g");
  term.then([&] {
    EXPECT_TRUE(shows("SEARCH STRING NOT FOUND"));
    notWorking();
  });
  term.keys({kbEnter});
  term.then(notWorking);
  term.keys({kbEsc});
  ViewTextFile();
}

TEST_F(ViewTextFileTest, AltWWritesExactlyTheMarkedBlockAndNothingWithoutAName) {
  choose("three.txt");
  term.keys({terminal::kbDown, terminal::kbF7, terminal::kbDown, terminal::kbF8, terminal::kbAltW});
  term.then([&] {
    EXPECT_EQ(row(25, 1, 35), " Type in Filename to write to disk ");
    EXPECT_EQ(attr(2, 4), 0x3E);  // "second line" is the block
  });
  term.keys({kbEnter});  // no name: nothing is written, no list is shown
  term.then([&] {
    EXPECT_FALSE(shows("╔"));
    EXPECT_EQ(row(25, 1, 79), kHelpLine);
  });
  term.keys({terminal::kbAltW});
  answer(dir / "block.txt");
  term.keys({kbEsc});
  ViewTextFile();
  EXPECT_EQ(ReadAll(dir / "block.txt"), "second line\n");
}

TEST_F(ViewTextFileTest, F3OpensATypedNameOrPicksFromTheFileList) {
  choose("three.txt");
  term.keys({terminal::kbF3});
  term.then([&] {
    EXPECT_EQ(row(25, 1, 50), " Type in Filename.  Enter : File Directory listing");
    EXPECT_EQ(row(11, 14, 23), "Filename: ");
  });
  term.keys({kbEnter});  // nothing typed: the list of the current directory
  term.then([&] {
    EXPECT_EQ(screen().at(19, 4).ch, U'╔');
    EXPECT_EQ(screen().at(61, 16).ch, U'╝');
    EXPECT_TRUE(shows("other.txt"));
  });
  term.keys({kbEsc});  // keeps the current file
  term.then([&] {
    EXPECT_EQ(row(3, 2, 11), "first line");
    EXPECT_EQ(row(25, 1, 79), kHelpLine);
  });
  term.keys({terminal::kbF3});
  answer(dir / "other.txt");
  term.then([&] {
    EXPECT_EQ(row(3, 2, 13), "another file");
    EXPECT_EQ(row(1, 1, 12), "  other.txt ");
  });
  term.keys({kbEsc});
  ViewTextFile();
}

TEST_F(ViewTextFileTest, AltPPipesTheBlockToThePrintSpooler) {
  dir.dir("bin");
  std::ofstream(dir / "bin/lpr") << "#!/bin/sh\ncat > \"$0.out\"\n";
  ::chmod((dir / "bin/lpr").c_str(), 0755);
  const std::string oldPath = std::getenv("PATH");
  ::setenv("PATH", (dir / "bin:" + oldPath).c_str(), 1);
  choose("three.txt");
  term.keys({terminal::kbF7, terminal::kbDown, terminal::kbF8, terminal::kbAltP, kbEsc});
  ViewTextFile();
  ::setenv("PATH", oldPath.c_str(), 1);
  EXPECT_EQ(ReadAll(dir / "bin/lpr.out"), "first line\n");
}

// The status line says a file deleted while shown is gone, where
// "Working..." stands while the viewer reads; a file of the kernel's that
// reports size 0 shows what reading it gives.
TEST_F(ViewTextFileTest, TheStatusLineSaysAFileIsGoneAndSizeZeroFilesShowTheirText) {
  choose("three.txt");
  term.then([&] { std::filesystem::remove(dir / "three.txt"); });
  term.keys({terminal::kbDown});
  term.then([&] {
    EXPECT_EQ(row(1, 36, 48), "File is gone ");
    EXPECT_EQ(row(3, 2, 11), "first line");
  });
  term.keys({kbEsc});
  ViewTextFile();
  term.then([&] { EXPECT_EQ(row(3, 2, 6), "Name:"); });
  term.keys({kbEsc});
  ViewFile("/proc/self/status");
}

// The message gives the error number, says why in words and names the file.
TEST_F(ViewTextFileTest, AFileThatCannotBeOpenedIsReportedWithItsErrorNumberAndWhy) {
  ASSERT_EQ(::mkfifo((dir / "fifo").c_str(), 0600), 0);
  const struct {
    std::string name;
    const char* why;
    const char* end;  // of the name, which a long one is shortened to
  } cases[] = {
      {dir / "missing.txt", "FAILED TO OPEN FILE. ERROR: 2, NO SUCH FILE: /", "missing.txt"},
      {dir / "fifo", "FAILED TO OPEN FILE. ERROR: 13, NOT A REGULAR FILE: /", "fifo"},
      {"/dev/null", "FAILED TO OPEN FILE. ERROR: 13, NOT A REGULAR FILE: /", "/dev/null"},
  };
  for (const auto& c : cases) {
    term.then([&] {
      EXPECT_TRUE(shows(c.why)) << c.name;
      EXPECT_TRUE(shows(std::string(c.end) + "    ")) << c.name;
      EXPECT_TRUE(shows(" ERROR "));
    });
    term.keys({kbEnter});
    ViewFile(c.name);
    EXPECT_NE(screen().at(1, 2).ch, U'╒');  // the viewer is closed
  }
}

// "View/Edit Archive List" with the real unzip as the viewer tool.
class ArchiveListTest : public ViewTextFileTest {
 protected:
  void SetUp() override {
    ViewTextFileTest::SetUp();
    config::Defaults().setDefaultExt("ZIP");
    config::ToolConfig& tool = config::LoadedConfigs()[config::tkViewer];
    tool.clear();
    tool.setProgramName("unzip");
    tool.setOptions("-l");
    tool.setTargetDir(dir / "");
    ASSERT_EQ(std::system(("cd '" + dir.path() + "' && zip -q 'my files.zip' three.txt").c_str()),
              0);
  }
  void TearDown() override {
    ViewTextFileTest::TearDown();
    EXPECT_TRUE(State().ArchiveName.empty());
  }

  // Takes the offered extension and picks the archive. Keys that follow
  // before a check would go to the tool while it runs.
  void chooseArchive() {
    term.keys({kbEnter});
    choose("my files.zip");
  }
};

constexpr const char* kListingHelpLine =
    " ESC: Quit    F7:Begin Blk     F8:End Blk    ALTW:Write Blk    ALTP:Print Blk ";

TEST_F(ArchiveListTest, ShowsTheToolsListingAndLeavesNoScratchFile) {
  chooseArchive();
  term.then([&] {
    const std::string archive = dir / "my files.zip";
    EXPECT_EQ(row(1, 1, 25 + int(archive.size())), "Archive Listing of File: " + archive);
    EXPECT_EQ(row(3, 2, 11 + int(archive.size())), "Archive:  " + archive);
    EXPECT_TRUE(shows("three.txt"));
    EXPECT_EQ(attr(2, 3), 0x1E);
    EXPECT_EQ(row(25, 1, 78), kListingHelpLine);
    EXPECT_TRUE(std::ifstream(dir / "List.JV$").good());
  });
  term.keys({terminal::kbF3});  // switched off here
  term.then([&] { EXPECT_FALSE(shows("Filename:")); });
  term.keys({kbEsc});
  ViewArchiveList();
  EXPECT_FALSE(std::ifstream(dir / "List.JV$").good());
  EXPECT_EQ(row(1), std::string(80, ' '));
  EXPECT_EQ(row(25), std::string(80, ' '));
}

TEST_F(ArchiveListTest, ThePrintAndWriteKeysWorkOnTheListing) {
  chooseArchive();
  // Keys before this check would go to the tool while it runs.
  term.then([&] { EXPECT_TRUE(shows("three.txt")); });
  term.keys({terminal::kbF7, terminal::kbDown, terminal::kbF8, terminal::kbAltW});
  answer(dir / "first.txt");
  // The prompt puts back this viewer's own help line.
  term.then([&] { EXPECT_EQ(row(25, 1, 78), kListingHelpLine); });
  term.keys({kbEsc});
  ViewArchiveList();
  EXPECT_EQ(ReadAll(dir / "first.txt"), "Archive:  " + (dir / "my files.zip") + "\n");
}

TEST_F(ArchiveListTest, TheArchiveReachesTheToolAsOneArgument) {
  // A stub tool that lists its arguments, one per line in brackets.
  dir.dir("bin");
  std::ofstream(dir / "bin/args") << "#!/bin/sh\nfor a in \"$@\"; do echo \"[$a]\"; done\n";
  ::chmod((dir / "bin/args").c_str(), 0755);
  config::ToolConfig& tool = config::LoadedConfigs()[config::tkViewer];
  tool.setProgramPath(dir / "bin/");
  tool.setProgramName("args");
  tool.setOptions("-v  -t");
  std::ofstream(dir / "x;touch PWNED.zip") << "";
  term.keys({kbEnter});
  choose("x;touch PWNED.zip");
  term.then([&] {
    EXPECT_EQ(row(3, 2, 5), "[-v]");
    EXPECT_EQ(row(4, 2, 5), "[-t]");
    EXPECT_EQ(row(5, 2, 3 + int((dir / "x;touch PWNED.zip").size())),
              "[" + (dir / "x;touch PWNED.zip") + "]");
    EXPECT_EQ(row(6, 2, 10), "         ");
  });
  term.keys({kbEsc});
  ViewArchiveList();
  EXPECT_FALSE(std::ifstream(dir / "PWNED.zip").good());
  EXPECT_FALSE(std::ifstream(dir / "List.JV$").good());
}

TEST_F(ArchiveListTest, NoArchiveChosenShowsAMessageAndRunsNothing) {
  term.keys({kbEnter, kbEsc});
  term.then([&] {
    EXPECT_TRUE(shows("NO FILE WAS SELECTED.."));
    EXPECT_TRUE(shows("MESSAGE"));
  });
  term.keys({kbEnter});
  ViewArchiveList();
  EXPECT_FALSE(std::ifstream(dir / "List.JV$").good());
}

// A link or a FIFO in the scratch file's place is removed before the
// listing is written: nothing is written through the link, nothing waits.
TEST_F(ArchiveListTest, TheListingNeverGoesThroughALinkOrIntoAFifo) {
  std::ofstream(dir / "victim") << "keep me\n";
  for (const char* kind : {"link", "fifo"}) {
    if (std::string(kind) == "link") {
      ASSERT_EQ(::symlink((dir / "victim").c_str(), (dir / "List.JV$").c_str()), 0);
    } else {
      ASSERT_EQ(::mkfifo((dir / "List.JV$").c_str(), 0644), 0);
    }
    chooseArchive();
    term.then([&] { EXPECT_TRUE(shows("three.txt")) << kind; });
    term.keys({kbEsc});
    ViewArchiveList();
    EXPECT_EQ(ReadAll(dir / "victim"), "keep me\n") << kind;
    EXPECT_FALSE(std::filesystem::exists(std::filesystem::symlink_status(dir / "List.JV$")))
        << kind;
  }
}

// The tool runs in a window on a terminal of its own: it can ask, gets the
// keys typed, and all it prints (its errors too) is listed afterwards.
TEST_F(ArchiveListTest, AToolThatAsksGetsTheKeysTypedAndAllItPrintsIsListed) {
  dir.dir("bin");
  std::ofstream(dir / "bin/asks") << "#!/bin/sh\nprintf 'Enter password:'\nread pw\n"
                                     "echo \"listed with $pw\"\necho warned >&2\n";
  ::chmod((dir / "bin/asks").c_str(), 0755);
  config::ToolConfig& tool = config::LoadedConfigs()[config::tkViewer];
  tool.setProgramPath(dir / "bin/");
  tool.setProgramName("asks");
  tool.setOptions("");
  chooseArchive();
  term.type("secret");
  term.keys({kbEnter});
  // (The keys reach the tool as it starts: the terminal echoes them first.)
  term.then([&] {
    EXPECT_TRUE(shows("Enter password:"));
    EXPECT_TRUE(shows("listed with secret"));
    EXPECT_TRUE(shows("warned"));
  });
  term.keys({kbEsc});
  ViewArchiveList();
  EXPECT_FALSE(std::ifstream(dir / "List.JV$").good());
}

TEST_F(ArchiveListTest, AListingFileThatCannotBeOpenedIsReportedAndItsDeletionTried) {
  // A directory that holds something: the listing cannot be written there,
  // the viewer cannot open it.
  dir.dir("List.JV$");
  std::ofstream(dir / "List.JV$/kept") << "";
  chooseArchive();
  term.then([&] { EXPECT_TRUE(shows("FAILED TO OPEN LISTING FILE. ERROR: 21, A DIRECTORY: /")); });
  term.keys({kbEnter});
  term.then([&] { EXPECT_TRUE(shows("ERROR CAN'T OPEN FILE...")); });
  term.keys({kbEnter});
  ViewArchiveList();
}

}  // namespace
}  // namespace shell
