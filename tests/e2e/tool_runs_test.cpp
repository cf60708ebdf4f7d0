// Tool runs in a window on a real terminal: a failure is reported with the
// tool's own last lines in sight and kept out of the log, a tool that will
// not stop gives way to the stop key, a tool that leaves a process holding
// its terminal does not hold up the run, and a tool that asks shows the
// cursor where the answer goes.

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tests/e2e/program_fixture.h"

namespace e2e {
namespace {

// The user as whom permissions apply also to a test run by root.
constexpr uid_t kNobody = 65534;

std::string ReadText(const std::string& file) {
  std::ifstream in(file);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

pid_t ReadPid(const std::string& file) {
  pid_t pid = 0;
  std::ifstream(file) >> pid;
  return pid;
}

class ToolRunTest : public ProgramTest {
 protected:
  // The working directory holds demo/letter.txt; the archiver is `program`
  // with the target `target`, and the log is kept.
  void Prepare(const std::string& programPath, const std::string& program,
               const std::string& options, const std::string& target) {
    fs::create_directory(path("demo"));
    std::ofstream(path("demo/letter.txt")) << "dear reader\n";
    const fs::path old = fs::current_path();
    fs::current_path(dir());
    config::ToolConfig tool;
    tool.setConfigFileName("ZIP");
    tool.setProgramPath(programPath);
    tool.setProgramName(program);
    tool.setOptions(options);
    tool.setTargetDir(target);
    config::SaveToolConfig(path("ZIP.ZFG"), tool);
    config::Defaults().setKeepLog(true);
    config::SaveDefaults();
    fs::current_path(old);
  }

  // From the menu: the demo file (or every file of demo/, with `all`)
  // selected with F2 in demo/, then F9 names the archive "arc" and starts
  // the run.
  void StartRun(Terminal& t, bool all = false) {
    ASSERT_TRUE(t.waitForText(kJevo.ready)) << t.dump();
    t.sendKey(Key::Enter);
    ASSERT_TRUE(t.waitForText("Select Files")) << t.dump();
    t.sendKey(Key::Enter);
    ASSERT_TRUE(t.waitForText("Select Files to Archive")) << t.dump();
    // ../, bin/, demo/: the folders come first.
    t.sendKey(Key::Down);
    t.sendKey(Key::Down);
    t.sendKey(Key::Enter);
    ASSERT_TRUE(t.waitForText("letter.txt")) << t.dump();
    if (all) {
      t.sendKey(Key::F3);
    } else {
      t.sendKey(Key::Down);  // past ../
      t.send(" ");
    }
    t.sendKey(Key::F2);
    ASSERT_TRUE(t.waitForText("/demo/letter.txt")) << t.dump();  // among the selections
    t.sendKey(Key::F9);
    ASSERT_TRUE(t.waitForText("Filename to Create:")) << t.dump();
    t.send("arc\r");
  }

  // Back on the selection screen, the run box gone, JEVO waiting for a key.
  testing::AssertionResult BackFromTheRun(Terminal& t, const std::string& title) {
    const bool back = t.waitUntil([&] {
      return t.screenText().find(title) == std::string::npos &&
             t.rowText(25).find("F2:SELECT Marked Files") != std::string::npos && t.idle();
    });
    if (!back) return testing::AssertionFailure() << t.dump();
    return testing::AssertionSuccess();
  }
};

// Permissions stop the archiver only for a user without root's powers: the
// program runs as nobody when the test runs as root.
TEST_F(ToolRunTest, ARealZipIntoAReadOnlyDirectoryIsReportedAndNotLogged) {
  if (!fs::exists("/usr/bin/zip") || !fs::exists("/usr/bin/setpriv"))
    GTEST_SKIP() << "zip or setpriv is not installed";
  Prepare("/usr/bin/", "zip", "-j", path("ro") + "/");
  fs::create_directory(path("ro"));
  std::vector<std::string> argv = {kJevo.path};
  if (::geteuid() == 0) {
    for (const auto& entry : fs::recursive_directory_iterator(dir()))
      ASSERT_EQ(::chown(entry.path().c_str(), kNobody, kNobody), 0);
    ASSERT_EQ(::chown(dir().c_str(), kNobody, kNobody), 0);
    ::chmod(dir().c_str(), 0755);
    argv = {"/usr/bin/setpriv", "--reuid=65534", "--regid=65534", "--clear-groups", kJevo.path};
  }
  ::chmod(path("ro").c_str(), 0555);
  Terminal t(argv, Options{.cwd = dir().string()});
  StartRun(t);

  // zip's own words stay in the run window above the report.
  ASSERT_TRUE(t.waitForText("ZIP ENDED WITH STATUS 15: " + path("demo/letter.txt"))) << t.dump();
  ASSERT_TRUE(t.settle()) << t.dump();  // the report is whole
  EXPECT_NE(t.screenText().find("zip error"), std::string::npos) << t.dump();
  EXPECT_NE(t.rowText(12).find("ERROR"), std::string::npos) << t.dump();
  t.sendKey(Key::Enter);
  ASSERT_TRUE(BackFromTheRun(t, "═ZIP═"));
  EXPECT_FALSE(fs::exists(path("JEVO.LOG")));
  EXPECT_TRUE(fs::is_empty(path("ro")));
  t.sendKey(Key::Esc);
  t.sendAlt('x');
  EXPECT_EQ(t.waitForExit(), 0) << t.dump();
}

TEST_F(ToolRunTest, TheStopKeyEndsAToolThatIgnoresTheInterrupt) {
  Script("stubborn", "trap '' INT TERM; echo $$ > '" + path("stubborn.pid") +
                         "'; echo started; exec sleep 100000");
  Prepare(path("bin/"), "stubborn", "", path(""));
  auto t = Start(kJevo);
  StartRun(*t);
  ASSERT_TRUE(t->waitForText("started")) << t->dump();
  // The run box says how to stop it.
  EXPECT_TRUE(t->waitUntil([&] {
    return t->rowText(23).find("═ Ctrl-\\: Stop the Tool ═") != std::string::npos;
  })) << t->dump();
  const pid_t tool = ReadPid(path("stubborn.pid"));
  ASSERT_GT(tool, 0);

  t->sendCtrl('c');
  ASSERT_TRUE(t->waitForText("^C")) << t->dump();
  EXPECT_TRUE(Alive(tool));
  t->send("\x1c");  // Ctrl-\: SIGTERM, which it ignores too, then SIGKILL
  // The report keeps the end of a path too long for it.
  ASSERT_TRUE(t->waitForText("STUBBORN WAS STOPPED BY THE USER: ")) << t->dump();
  ASSERT_TRUE(t->settle()) << t->dump();
  EXPECT_NE(t->rowText(14).find("/demo/letter.txt"), std::string::npos) << t->dump();
  EXPECT_FALSE(Alive(tool));
  t->sendKey(Key::Enter);
  ASSERT_TRUE(BackFromTheRun(*t, "═STUBBORN═"));
  EXPECT_FALSE(fs::exists(path("JEVO.LOG")));
}

TEST_F(ToolRunTest, AProcessLeftHoldingTheTerminalDoesNotHoldUpTheRun) {
  Script("leaver", "echo start; setsid sh -c 'echo $$ > \"" + path("left.pid") +
                       "\"; exec sleep 100000' & exit 0");
  Prepare(path("bin/"), "leaver", "", path(""));
  auto t = Start(kJevo);
  StartRun(*t);
  // The run ends and succeeds: it is logged, and nothing was reported. (The
  // screen after the run is the one before it, so the log tells it is over.)
  EXPECT_TRUE(t->waitUntil([&] {
    return ReadText(path("JEVO.LOG")).find(path("demo/letter.txt")) != std::string::npos;
  })) << t->dump();
  ASSERT_TRUE(BackFromTheRun(*t, "═LEAVER═"));
  const pid_t left = ReadPid(path("left.pid"));
  if (left > 0) ::kill(left, SIGKILL);
  t->sendKey(Key::Esc);
  t->sendAlt('x');
  EXPECT_EQ(t->waitForExit(), 0) << t->dump();
}

// Clicks and the wheel over the run window are the program's own: the tool
// reads only what was typed.
TEST_F(ToolRunTest, MouseReportsDuringARunDoNotReachTheTool) {
  Script("reader", "echo ready; read line; printf '%s' \"$line\" > '" + path("got") + "'");
  Prepare(path("bin/"), "reader", "", path(""));
  auto t = Start(kJevo);
  StartRun(*t);
  ASSERT_TRUE(t->waitForText("ready")) << t->dump();
  ASSERT_TRUE(t->mouseReporting());
  t->click(6, 10);
  t->click(6, 10, MouseButton::Right);
  t->wheel(6, 10, 3);
  t->send("x\r");
  ASSERT_TRUE(BackFromTheRun(*t, "═READER═"));
  EXPECT_EQ(ReadText(path("got")), "x");
}

TEST_F(ToolRunTest, ThePromptOfAToolThatAsksHasTheCursor) {
  Script("asking", "printf 'replace letter.txt? [y]es, [n]o: '; read answer; echo \"got $answer\"");
  Prepare(path("bin/"), "asking", "", path(""));
  auto t = Start(kJevo);
  StartRun(*t);
  const std::string prompt = "replace letter.txt? [y]es, [n]o: ";
  ASSERT_TRUE(t->waitForTextAt(6, 3, prompt)) << t->dump();
  EXPECT_TRUE(t->waitUntil([&] {
    return t->cursorVisible() && t->cursorRow() == 6 && t->cursorCol() == 3 + int(prompt.size());
  })) << t->dump();
  t->send("y\r");
  ASSERT_TRUE(BackFromTheRun(*t, "═ASKING═"));
  EXPECT_FALSE(t->cursorVisible()) << t->dump();
}

// While a batch runs, the run box's frame says which of its runs is at
// work; each run here waits for a key, so the count is seen as it is.
TEST_F(ToolRunTest, TheFrameCountsTheRunsOfABatchWhileTheyWork) {
  Script("slow", "echo \"working on ${2##*/}\"; read answer");
  Prepare(path("bin/"), "slow", "", path(""));
  for (const char* name : {"memo.txt", "notes.txt"})
    std::ofstream(path("demo/") + name) << "more\n";
  auto t = Start(kJevo);
  StartRun(*t, true);
  for (const char* count : {"═ 1 of 3 ═", "═ 2 of 3 ═", "═ 3 of 3 ═"}) {
    EXPECT_TRUE(t->waitUntil([&] {
      return t->rowText(3).find(count) != std::string::npos &&
             t->screenText().find("Stop the Tool") != std::string::npos;
    })) << count
        << "\n"
        << t->dump();
    t->send("\r");
  }
  ASSERT_TRUE(BackFromTheRun(*t, "═SLOW═"));
  // All three were archived, so no box summed them up.
  const std::string log = ReadText(path("JEVO.LOG"));
  EXPECT_EQ(std::count(log.begin(), log.end(), '\n'), 5) << log;
}

// Wide characters take two columns of the run window, combining marks join
// the character before them, as the terminal itself would show them.
TEST_F(ToolRunTest, WideCharactersAndCombiningMarksShowAsTheToolWroteThem) {
  Script("wide", "printf '漢字 e\\314\\201t\\303\\251 😀 end\\n'; read answer");
  Prepare(path("bin/"), "wide", "", path(""));
  auto t = Start(kJevo);
  StartRun(*t);
  ASSERT_TRUE(t->waitForText("end")) << t->dump();
  ASSERT_TRUE(t->settle()) << t->dump();  // the tool waits for its answer
  EXPECT_EQ(t->cell(6, 3).text, "漢");
  EXPECT_EQ(t->cell(6, 3).width, 2);
  EXPECT_EQ(t->cell(6, 5).text, "字");
  EXPECT_EQ(t->cell(6, 8).text, "e\u0301");
  EXPECT_EQ(t->cell(6, 10).text, "é");
  EXPECT_EQ(t->cell(6, 12).text, "😀");
  EXPECT_EQ(t->textAt(6, 15, 3), "end") << t->dump();
  t->send("\r");
  ASSERT_TRUE(BackFromTheRun(*t, "═WIDE═"));
}

}  // namespace
}  // namespace e2e
