// JEVO and JVCFG started under a file size limit (`prlimit --fsize`), with
// the signal dispositions a shell gives them: a write past the limit fails
// as on a full disk and takes its own failure path (a message, or a
// run-time error with the terminal put back), and the file it was writing
// is left as it was, with nothing else beside it.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>

#include "tests/e2e/program_fixture.h"

namespace e2e {
namespace {

std::string Read(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// Every name in a directory, hidden ones too: a temporary file left
// behind shows here.
std::set<std::string> Listing(const std::string& dir) {
  std::set<std::string> names;
  for (const auto& entry : fs::directory_iterator(dir)) names.insert(entry.path().filename());
  return names;
}

class UnderAFileSizeLimit : public ProgramTest {
 protected:
  // The program under the limit, in `sh -c`, which tells how it ended.
  std::unique_ptr<Terminal> StartLimited(const Program& program, size_t bytes) {
    return StartInShell(program, "prlimit --fsize=" + std::to_string(bytes));
  }
  // The shell's report after the program, and the terminal as it was.
  static void ExpectEnded(Terminal& t, int code) {
    ASSERT_TRUE(t.waitForText("ended " + std::to_string(code))) << t.dump();
    EXPECT_TRUE(t.waitForText("onlcr")) << t.dump();  // the end of `stty -a`
    EXPECT_FALSE(t.altScreen());
    EXPECT_TRUE(t.cursorVisible());
    EXPECT_EQ(t.waitForExit(), 0) << t.dump();
  }
};

// The file utilities move every file of the program directory into dest/:
// the small ones go, the big one's copy stops at the limit.
TEST_F(UnderAFileSizeLimit, AMoveThatCannotCopyKeepsTheSourceAndLeavesNoCopy) {
  const std::string big(100000, 'b');
  std::ofstream(path("big")) << big;
  fs::create_directory(path("dest"));
  auto t = StartLimited(kJevo, 30000);
  ASSERT_TRUE(t->waitForText(kJevo.ready)) << t->dump();
  t->send("au");  // Accesories, File Utilities
  ASSERT_TRUE(t->waitForText("Directory Utilities")) << t->dump();
  t->sendKey(Key::F3);
  t->sendAlt('m');
  ASSERT_TRUE(t->waitForText("Move to Dir:")) << t->dump();
  t->send("dest\r");
  ASSERT_TRUE(t->waitForText("ERROR COPYING FILE...")) << t->dump();
  t->sendKey(Key::Enter);
  ASSERT_TRUE(t->waitForText("COPY ERROR: FILE NOT DELETED")) << t->dump();
  t->sendKey(Key::Enter);
  ASSERT_TRUE(t->waitForTextGone("COPY ERROR")) << t->dump();
  t->sendKey(Key::Esc);
  t->sendAlt('x');
  ExpectEnded(*t, 0);

  EXPECT_EQ(Read(path("big")), big);
  EXPECT_EQ(Listing(path("dest")), (std::set<std::string>{"JVCFG.dta", "UNZIP.UFG", "ZIP.ZFG"}));
}

// An archive run with the log kept: the entry does not fit under the limit.
TEST_F(UnderAFileSizeLimit, ALogEntryThatCannotBeWrittenEndsJevoAndLeavesTheLog) {
  Script("done", "exit 0");
  config::Defaults().setKeepLog(true);
  UseArchiver("done");
  const std::string old = "Process Date: SUN DEC 20 2026\r\nold entry\r\n";
  std::ofstream(path("JEVO.LOG"), std::ios::binary) << old;
  auto t = StartLimited(kJevo, old.size() + 20);
  StartArchiveRun(*t, path("JEVO.LOG"));
  ExpectEnded(*t, 101);
  EXPECT_TRUE(t->waitForText("Runtime error 101")) << t->dump();

  EXPECT_EQ(Read(path("JEVO.LOG")), old);
  EXPECT_EQ(Listing(dir()),
            (std::set<std::string>{"JEVO.LOG", "JVCFG.dta", "UNZIP.UFG", "ZIP.ZFG", "bin"}));
}

// F2 on the program options screen saves the 1004-byte defaults file: it
// does not fit, which is said, and JVCFG goes on.
TEST_F(UnderAFileSizeLimit, ASaveThatCannotBeWrittenIsReportedAndLeavesTheFile) {
  const std::string before = Read(path("JVCFG.dta"));
  auto t = StartLimited(kJvcfg, 300);
  ASSERT_TRUE(t->waitForText(kJvcfg.ready)) << t->dump();
  t->sendKey(Key::Up);  // the menu wraps: "Exit Config", then the settings
  t->sendKey(Key::Up);
  t->sendKey(Key::Enter);
  ASSERT_TRUE(t->waitForText("JEVO Program Path:")) << t->dump();
  t->sendKey(Key::F2);
  ASSERT_TRUE(t->waitForText("NOT SAVED, FILE TOO LARGE: ")) << t->dump();
  t->sendKey(Key::Enter);
  ASSERT_TRUE(t->waitForTextGone("NOT SAVED")) << t->dump();
  EXPECT_TRUE(t->waitForText("JEVO Program Path:")) << t->dump();
  t->sendKey(Key::Esc);
  ASSERT_TRUE(t->waitForText("JEVO Configuration Menu")) << t->dump();
  t->sendKey(Key::Esc);
  ExpectEnded(*t, 0);

  EXPECT_EQ(Read(path("JVCFG.dta")), before);
  EXPECT_EQ(Listing(dir()), (std::set<std::string>{"JVCFG.dta", "UNZIP.UFG", "ZIP.ZFG", "bin"}));
}

}  // namespace
}  // namespace e2e
