// F3 after a run shows what the tool printed, as its terminal showed it, in
// the viewer.
#include <string>
#include <vector>

#include "run_fixture.h"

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

}  // namespace
}  // namespace shell_test
