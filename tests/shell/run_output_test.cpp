// F3 after a run shows what the tool printed, as its terminal showed it, in
// the viewer.
#include <string>
#include <vector>

#include "dialogs/colours.h"
#include "dialogs/screen_lines.h"
#include "run_fixture.h"
#include "screen/text_columns.h"
#include "shell/done_line.h"

namespace shell_test {
namespace {

using terminal::kbEnter;
using terminal::kbEsc;

class RunOutputTest : public RunTest {
 protected:
  void SetUp() override {
    RunTest::SetUp();
    tool(config::tkArchive).setTargetDir(path("arc") + "/");
    std::filesystem::create_directory(path("arc"));
  }
  void archive(const Lines& files) {
    state().SelectedFiles = files;
    state().ArchiveName = "T";
    run(shell::cmStartJv);
  }
  // The viewer's text rows, from its first.
  static std::string textRow(int n) { return row(2 + n, 2, 79); }
  static std::string padded(std::string text) {
    text.resize(78, ' ');
    return text;
  }
  // The PC glyphs the control codes written would show as, were they drawn.
  static bool showsAControlGlyph() {
    for (const char* glyph : {"◘", "♪", "○", "←", "▲"})
      if (screenShows(glyph)) return true;
    return false;
  }
};

// 500 lines, each after a progress count that a carriage return and
// backspaces write over, then a failure.
TEST_F(RunOutputTest, F3InTheReportOfAFailedRunShowsEveryLineWithoutControlGlyphs) {
  makeFile("bin/noisy",
           "#!/bin/sh\n"
           "i=1; while [ $i -le 500 ]; do\n"
           "  printf ' %d%%\\b\\b\\b\\b\\b     \\r' $i; echo \"line $i\"; i=$((i+1))\n"
           "done\n"
           "exit 1\n",
           0755);
  tool(config::tkArchive).setProgramName("noisy");
  const std::string file = makeFile("A");
  term.then([&] {
    EXPECT_NE(row(14).find("NOISY ENDED WITH STATUS 1: " + file), std::string::npos);
    EXPECT_NE(row(16).find("Press Enter.    F3: Show Output"), std::string::npos);
  });
  term.keys({dialogs::kShowOutputKey});
  term.then([&] {
    EXPECT_EQ(row(1), helpLine("Output of NOISY: " + file));
    for (int n = 1; n <= 21; ++n) EXPECT_EQ(textRow(n), padded("line " + std::to_string(n)));
    EXPECT_FALSE(showsAControlGlyph());
  });
  term.keys({terminal::kbCtrlPgDn});
  term.then([&] {
    EXPECT_TRUE(screenShows("line 500"));
    EXPECT_FALSE(screenShows("line 479 "));
  });
  term.keys({kbEsc});
  // Back in the report, with the run's top line as it was.
  term.then([&] {
    EXPECT_EQ(row(1), helpLine(" Archive Program Running Please Wait..."));
    EXPECT_NE(row(14).find("NOISY ENDED WITH STATUS 1"), std::string::npos);
  });
  term.keys({kbEnter});
  archive({file});
}

// A batch of 20 in which 3 fail: F3 in the box at its end shows the output
// of each of the three, under its file's name.
TEST_F(RunOutputTest, F3AfterABatchShowsTheOutputOfEachFailedRunUnderItsName) {
  makeFile("bin/picky",
           "#!/bin/sh\ncase \"$2\" in *bad*) echo \"cannot take ${2##*/}\"; exit 3;; esac\n"
           "echo \"added $2\"\n",
           0755);
  tool(config::tkArchive).setProgramName("picky");
  Lines files;
  for (int i = 0; i < 20; ++i)
    files.push_back(makeFile((i == 2 || i == 9 || i == 15 ? "bad" : "good") + std::to_string(i)));
  for (int i = 0; i < 3; ++i) {
    term.then([] { EXPECT_TRUE(screenShows("F3: Show Output")); });
    term.keys({kbEnter});
  }
  term.then([&] {
    EXPECT_NE(row(14).find("3 OF 20 FILES WERE NOT ARCHIVED"), std::string::npos);
    EXPECT_NE(row(16).find("Press Enter.    F3: Show Output"), std::string::npos);
  });
  term.keys({dialogs::kShowOutputKey});
  term.then([&] {
    EXPECT_EQ(row(1), helpLine("Output of the Failed Runs"));
    const Lines expected = {"==> " + files[2] + " <==",
                            "cannot take bad2",
                            "PICKY ENDED WITH STATUS 3: " + files[2],
                            "",
                            "==> " + files[9] + " <==",
                            "cannot take bad9",
                            "PICKY ENDED WITH STATUS 3: " + files[9],
                            "",
                            "==> " + files[15] + " <==",
                            "cannot take bad15",
                            "PICKY ENDED WITH STATUS 3: " + files[15]};
    for (size_t n = 0; n < expected.size(); ++n)
      EXPECT_EQ(textRow(int(n) + 1), padded(expected[n])) << n;
  });
  term.keys({kbEsc, kbEnter});
  archive(files);
}

// A run that did all it was to do says so in one line; the archive is
// named as the archiver keeps it, with the extension it added.
TEST_F(RunOutputTest, ARunThatDidAllItWasToDoLeavesALineThatSaysWhat) {
  makeFile("bin/maker", "#!/bin/sh\necho made >> \"$1.zip\"\n", 0755);
  tool(config::tkArchive).setProgramName("maker");
  archive({makeFile("A"), makeFile("B"), makeFile("C")});
  EXPECT_EQ(state().DoneLine, "3 files archived into " + path("arc/T.zip"));

  // A batch in which a run failed leaves none: its box said how it went.
  state().DoneLine.clear();
  makeFile("bin/fails", "#!/bin/sh\nexit 1\n", 0755);
  tool(config::tkArchive).setProgramName("fails");
  for (const char* box : {"FAILS ENDED WITH STATUS 1", "FAILS ENDED WITH STATUS 1",
                          "2 OF 2 FILES WERE NOT ARCHIVED"}) {
    term.then([box] { EXPECT_TRUE(screenShows(box)); });
    term.keys({kbEnter});
  }
  archive({makeFile("A"), makeFile("B")});
  EXPECT_EQ(state().DoneLine, "");

  tool(config::tkUnarchive).setTargetDir(path("out") + "/");
  const std::string archived = path("arc/T.zip");
  state().ArchiveName = archived;
  term.then([] { EXPECT_TRUE(screenShows(" Press Any Key to Continue... ")); });
  term.keys({kbEnter});
  run(shell::cmStartUnJevo);
  // Long scratch paths give way to fit the line (see below).
  EXPECT_NE(state().DoneLine.find("/arc/T.zip de-archived into /"), std::string::npos)
      << state().DoneLine;
  EXPECT_TRUE(state().DoneLine.ends_with("/out/")) << state().DoneLine;

  state().ArchiveName = archived;
  state().ExtractNames = {"a.txt", "b.txt"};
  run(shell::cmStartUnJevo);
  EXPECT_TRUE(state().DoneLine.starts_with("2 files de-archived from /")) << state().DoneLine;
  EXPECT_NE(state().DoneLine.find("/arc/T.zip into /"), std::string::npos) << state().DoneLine;
}

TEST_F(RunOutputTest, TheLineOfARunStaysOnTheTopLineUntilTheNextKey) {
  dialogs::WriteTopLine(" JEvo  UnJEvo");
  state().DoneLine = shell::ArchivedLine(1, "/srv/archives/DEMO.zip");
  term.then([&] {
    EXPECT_EQ(row(1), helpLine("1 file archived into /srv/archives/DEMO.zip"));
    EXPECT_EQ(screen().at(1, 1).attr, dialogs::kHelpLineText);
  });
  term.keys({terminal::kbDown});
  shell::ShowDoneLine();
  EXPECT_EQ(row(1), helpLine(" JEvo  UnJEvo"));
  // The key is the next one read.
  EXPECT_EQ(terminal::TheConsole().readKey(), terminal::kbDown);
  EXPECT_TRUE(state().DoneLine.empty());
}

// A long path gives way: the line fits the top line and ends with the name.
TEST_F(RunOutputTest, TheLineOfARunFitsTheTopLine) {
  const std::string deep = "/srv/" + std::string(120, 'd') + "/archives/DEMO.zip";
  for (const std::string& line :
       {shell::ArchivedLine(3, deep), shell::NamesDearchivedLine(2, deep, deep + "/out/")}) {
    EXPECT_LE(screen::TextColumns(line), 79) << line;
    EXPECT_TRUE(line.ends_with(line.starts_with("3") ? "DEMO.zip" : "/out/")) << line;
  }
}

}  // namespace
}  // namespace shell_test
