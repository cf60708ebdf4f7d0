// What a tool printed, read after its run with F3 and in the archive
// listing, with the real tools on a real terminal: as a terminal shows it.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tests/e2e/sample_run.h"

namespace e2e {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// A screen tall and wide enough for the viewer to show all of a short text
// at once, every line whole.
constexpr int kRows = 60, kCols = 200;

using Lines = std::vector<std::string>;

// The lines of a text, without the blanks at their ends and without the
// blank lines after the last one.
Lines TrimmedLines(const std::string& text) {
  Lines lines;
  size_t start = 0;
  while (start <= text.size()) {
    const size_t end = std::min(text.find('\n', start), text.size());
    std::string line = text.substr(start, end - start);
    line.erase(line.find_last_not_of(' ') + 1);
    lines.push_back(line);
    start = end + 1;
  }
  while (!lines.empty() && lines.back().empty()) lines.pop_back();
  return lines;
}

class RunOutputTest : public SampleRun {
 protected:
  // The text the viewer shows: its rows, inside its frame.
  Lines viewerText() {
    std::string text;
    Terminal& t = term();
    for (int row = 3; row <= t.rows() - 2; ++row) text += t.textAt(row, 2, t.cols() - 2) + "\n";
    return TrimmedLines(text);
  }
  static bool Contains(const Lines& lines, const std::string& line) {
    return std::find(lines.begin(), lines.end(), line) != lines.end();
  }
};

// A command on the whole screen that prints more than the screen holds and
// fails: the stop hint went when it ended, F3 shows all of it, and Esc
// brings back the pause over the command's last lines.
TEST_F(RunOutputTest, F3AtThePauseOfAWholeScreenRunShowsAllItPrinted) {
  std::ofstream(work() + "many.sh") << "i=1; while [ $i -le 70 ]; do printf '%d%%\\r' $i; "
                                       "echo \"line $i\"; i=$((i+1)); done; exit 3\n";
  start(kRows, kCols);
  Terminal& t = term();
  choose('a', 'd');
  ASSERT_TRUE(t.waitForText("Dos Cmd:")) << t.dump();
  t.send("sh many.sh\r");
  ASSERT_TRUE(t.waitForText("COMMAND ENDED WITH STATUS 3")) << t.dump();
  ASSERT_TRUE(t.waitForText(" Press Any Key to Continue...  F3: Show Output")) << t.dump();
  EXPECT_EQ(t.rowText(1).find("Stop the Tool"), std::string::npos) << t.dump();
  t.sendKey(Key::F3);
  ASSERT_TRUE(t.waitForTextAt(1, 1, "Output of COMMAND")) << t.dump();
  ASSERT_TRUE(t.settle()) << t.dump();
  Lines expected;
  for (int i = 1; i <= 56; ++i) expected.push_back("line " + std::to_string(i));
  EXPECT_EQ(viewerText(), expected) << t.dump();
  t.sendKey(Key::CtrlPgDn);
  EXPECT_TRUE(t.waitForText("line 70")) << t.dump();
  t.sendKey(Key::Esc);
  ASSERT_TRUE(t.waitForTextGone("Output of COMMAND")) << t.dump();
  EXPECT_TRUE(t.waitForText("COMMAND ENDED WITH STATUS 3")) << t.dump();
  EXPECT_TRUE(t.waitForText("line 70")) << t.dump();
  t.sendKey(Key::Enter);
  ASSERT_TRUE(waitForMenu()) << t.dump();
  quit();
}

// A 7z whose every member is damaged: the run fails, and every "Data
// Error" line the tool printed, scrolled out of the run window long ago,
// is in what F3 shows.
TEST_F(RunOutputTest, EveryDataErrorOfACorrupt7zIsInTheOutputF3Shows) {
  const std::string src = work() + "src";
  fs::create_directories(src);
  const ShellResult made = RunShell(
      "for i in 1 2 3 4 5 6 7; do head -c 20000 /dev/urandom | base64 > f$i.txt; done && "
      "7z a -bd -ms=off ../archives/bad.7z f*.txt",
      src);
  ASSERT_EQ(made.exitCode, 0) << made.output;
  {
    std::fstream archive(work() + "archives/bad.7z",
                         std::ios::in | std::ios::out | std::ios::binary);
    archive.seekg(0, std::ios::end);
    const long size = long(archive.tellg());
    for (long at = 200; at < size - 400; at += 1500) {
      archive.seekp(at);
      archive << std::string(40, 'Z');
    }
  }
  setDefault(config::tkUnarchive, "UN7Z");
  setDefaultExt("7z");
  start(kRows, kCols);
  Terminal& t = term();
  chooseArchiveToExtract("bad.7z");
  choose('u', 'u');
  ASSERT_TRUE(t.waitForText("JV7ZX ENDED WITH STATUS 2", 30s)) << t.dump();
  ASSERT_TRUE(t.waitForText("F3: Show Output")) << t.dump();
  t.sendKey(Key::F3);
  ASSERT_TRUE(t.waitForTextAt(1, 1, "Output of JV7ZX")) << t.dump();
  ASSERT_TRUE(t.settle()) << t.dump();
  const Lines shown = viewerText();
  for (int i = 1; i <= 7; ++i)
    EXPECT_TRUE(Contains(shown, "ERROR: Data Error : f" + std::to_string(i) + ".txt")) << t.dump();
  EXPECT_TRUE(Contains(shown, "Sub items Errors: 7")) << t.dump();
  t.sendKey(Key::Esc);
  ASSERT_TRUE(t.waitForTextGone("Output of JV7ZX")) << t.dump();
  t.sendKey(Key::Enter);
  ASSERT_TRUE(waitForMenu()) << t.dump();
  quit();
}

// The listing in the viewer is what `7z l` shows in a terminal, line for
// line: no progress bytes, no control glyphs, every line.
TEST_F(RunOutputTest, The7zListingInTheViewerIsWhatATerminalShows) {
  const std::string src = work() + "src";
  fs::create_directories(src + "/docs");
  std::ofstream(src + "/a.txt") << "first\n";
  std::ofstream(src + "/docs/b.txt") << "second\n";
  const ShellResult made = RunShell("7z a -bd ../archives/T.7z a.txt docs", src);
  ASSERT_EQ(made.exitCode, 0) << made.output;
  const std::string archive = work() + "archives/T.7z";

  Terminal reference({"7z", "l", "-spd", archive}, Options{.cols = kCols, .rows = kRows});
  ASSERT_EQ(reference.waitForExit(30s), 0) << reference.dump();
  const Lines inATerminal = TrimmedLines(reference.screenText());
  ASSERT_TRUE(Contains(inATerminal, "Listing archive: " + archive)) << reference.dump();

  setDefault(config::tkViewer, "7ZLIST");
  setDefaultExt("7z");
  start(kRows, kCols);
  Terminal& t = term();
  chooseFileAfterExtension('u', 'v', "Select Archive File", "T.7z");
  ASSERT_TRUE(t.waitForText("Archive Listing of File:", 30s)) << t.dump();
  ASSERT_TRUE(t.settle()) << t.dump();
  EXPECT_EQ(viewerText(), inATerminal) << t.dump();
  t.sendKey(Key::Esc);
  ASSERT_TRUE(waitForMenu()) << t.dump();
  quit();
}

// File Utilities copying a file of 1.5 GiB: the notice and how far the
// copy is are on the screen while it goes on, and Esc stops it, leaving
// nothing in the target.
TEST_F(RunOutputTest, ALongCopyShowsHowFarItIsAndEscStopsIt) {
  fs::create_directory(work() + "dest");
  std::ofstream(work() + "big.bin").close();
  fs::resize_file(work() + "big.bin", uintmax_t(1536) << 20);
  start();
  Terminal& t = term();
  choose('a', 'u');  // File Utilities
  ASSERT_TRUE(t.waitForText("Directory Utilities")) << t.dump();
  ASSERT_TRUE(t.settle()) << t.dump();
  t.send("big.bin");  // type-ahead to it
  ASSERT_TRUE(t.settle()) << t.dump();
  t.send(" ");
  t.sendAlt('c');
  ASSERT_TRUE(t.waitForText("Copy to Dir:")) << t.dump();
  t.send("dest\r");
  ASSERT_TRUE(t.waitForText("COPYING: " + work() + "big.bin")) << t.dump();
  ASSERT_TRUE(t.waitForText(" of 1.5 GiB, ")) << t.dump();
  EXPECT_TRUE(t.waitForText("Esc: Stop")) << t.dump();
  t.sendKey(Key::Esc);
  ASSERT_TRUE(t.waitForText("COPYING STOPPED, NOT COPIED: ")) << t.dump();
  EXPECT_TRUE(fs::is_empty(work() + "dest"));
  EXPECT_EQ(fs::file_size(work() + "big.bin"), uintmax_t(1536) << 20);
  t.sendKey(Key::Enter);
  ASSERT_TRUE(t.waitForTextGone("COPYING STOPPED")) << t.dump();
  t.sendKey(Key::Esc);
  quit();
}

}  // namespace
}  // namespace e2e
