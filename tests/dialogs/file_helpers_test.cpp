/*
 * Runs CopyOneFile and DeleteOneFile on real files in a scratch directory, with a headless
 * terminal in place of the user. A test first queues its script, the checks and keys in the order
 * the prompts will come, and then makes the call, which uses the script up as it waits for input.
 * Afterwards the test looks at the return value, the contents, times and modes of the files, and
 * the directory listing. The copy that fails half-way runs in a forked child, which reports
 * through its exit code.
 */
#include "dialogs/file_helpers.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "os/fatal_signals.h"
#include "scratch_dir.h"
#include "terminal/console.h"
#include "terminal/headless_backend.h"

namespace dialogs {
namespace {

using terminal::kbEnter;
using terminal::TheConsole;
using terminal::Typed;

std::string Contents(const std::string& name) {
  std::ifstream in(name, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// The temporary stream is closed at the end of the statement, so a caller can set the modification
// time next without a late write moving it again.
void Write(const std::string& name, const std::string& text) {
  std::ofstream(name, std::ios::binary | std::ios::trunc) << text;
}

struct stat Info(const std::string& name) {
  struct stat st {};
  EXPECT_EQ(::stat(name.c_str(), &st), 0) << name;
  return st;
}

// A failed ASSERT_EQ leaves just this helper; the test that called it goes on.
void SetModificationTime(const std::string& name, time_t seconds) {
  const timespec times[2] = {{seconds, 0}, {seconds, 0}};
  ASSERT_EQ(::utimensat(AT_FDCWD, name.c_str(), times, 0), 0);
}

// Sorted because a directory is walked in no fixed order. Tests compare the whole list, so a
// leftover temporary file would show up.
std::vector<std::string> Listing() {
  std::vector<std::string> names;
  for (const auto& e : std::filesystem::directory_iterator("."))
    names.push_back(e.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

// Whether any row of the screen holds the text.
bool Shows(std::string_view text) {
  const screen::Screen& screen = TheConsole().screen();
  for (int y = 1; y <= screen.height(); ++y)
    if (screen.rowText(y).find(text) != std::string::npos) return true;
  return false;
}

class FileHelpersTest : public ::testing::Test {
 protected:
  FileHelpersTest() {
    Write("source", "the source's bytes\n");
    // A time long past, so a copy stamped with the present moment can be told from one that
    // carries the source's time.
    SetModificationTime("source", 1'000'000'000);
  }

  // The next wait must be a message box with this text; Enter closes it.
  void expectMessage(const std::string& text) {
    // The text is captured by value: the check runs later, inside the call under test, when a
    // string made from the caller's literal is already gone.
    term.then([this, text] {
      ++messages;
      EXPECT_TRUE(Shows(text)) << text;
      EXPECT_TRUE(Shows(" FILE ERROR "));
    });
    term.keys({kbEnter});
  }
  void answer(char yesOrNo) {
    term.then([] { EXPECT_TRUE(Shows("File Exists, Overwrite? <Y/N>:")); });
    term.keys({Typed(char32_t(yesOrNo)), kbEnter});
  }

  // The order matters: dir makes the scratch directory current before the constructor body writes
  // "source" there, and term must be built before scope and outlive it.
  test_support::ScratchDir dir;
  terminal::HeadlessBackend term{80, 25};
  terminal::ConsoleScope scope{term};
  int messages = 0;
};

TEST_F(FileHelpersTest, ACopyToANewNameAsksNothingAndCarriesTheSourcesTime) {
  ::chmod("source", 0750);
  EXPECT_TRUE(CopyOneFile("source", "copy"));
  EXPECT_EQ(Contents("copy"), "the source's bytes\n");
  EXPECT_EQ(Info("copy").st_mtim.tv_sec, 1'000'000'000);
  EXPECT_EQ(Info("copy").st_mode & 0777, 0750u);
  EXPECT_EQ(Listing(), (std::vector<std::string>{"copy", "source"}));
  EXPECT_TRUE(term.scriptDone());
}

TEST_F(FileHelpersTest, AnExistingFileAnsweredNoStaysAsItWas) {
  Write("copy", "older");
  SetModificationTime("copy", 2'000'000'000);
  answer('n');
  EXPECT_FALSE(CopyOneFile("source", "copy"));
  EXPECT_TRUE(term.scriptDone());  // and no message: it would wait for a key
  EXPECT_EQ(Contents("copy"), "older");
  EXPECT_EQ(Info("copy").st_mtim.tv_sec, 2'000'000'000);
}

TEST_F(FileHelpersTest, AnExistingFileAnsweredYesIsReplacedAndKeepsItsMode) {
  // 32 characters against the source's 19, so a copy that wrote over the start without cutting the
  // file would leave a tail.
  Write("copy", "older and longer than the source");
  ::chmod("copy", 0600);
  answer('y');
  EXPECT_TRUE(CopyOneFile("source", "copy"));
  EXPECT_TRUE(term.scriptDone());
  EXPECT_EQ(Contents("copy"), "the source's bytes\n");
  EXPECT_EQ(Info("copy").st_mtim.tv_sec, 1'000'000'000);
  EXPECT_EQ(Info("copy").st_mode & 0777, 0600u);
  EXPECT_EQ(Listing(), (std::vector<std::string>{"copy", "source"}));
}

TEST_F(FileHelpersTest, ACopyOntoASymbolicLinkReplacesTheFileItNames) {
  Write("target", "older");
  std::filesystem::create_symlink("target", "link");
  answer('y');
  EXPECT_TRUE(CopyOneFile("source", "link"));
  // is_symlink looks at the link itself. A copy that put a new file in the link's place would fail
  // here and leave "target" old.
  EXPECT_TRUE(std::filesystem::is_symlink("link"));
  EXPECT_EQ(Contents("target"), "the source's bytes\n");
}

TEST_F(FileHelpersTest, CopyingAFileOntoItselfKeepsIt) {
  ASSERT_EQ(::link("source", "hard"), 0);
  std::filesystem::create_symlink("source", "soft");
  // Four names for one file: its own, another spelling, a hard link and a symbolic link. Comparing
  // the names as text would catch just the first.
  for (const char* dest : {"source", "./source", "hard", "soft"}) {
    answer('y');
    expectMessage("ERROR COPYING FILE...");
    EXPECT_FALSE(CopyOneFile("source", dest)) << dest;
    EXPECT_EQ(Contents("source"), "the source's bytes\n") << dest;
  }
  EXPECT_EQ(messages, 4);
}

TEST_F(FileHelpersTest, FailuresShowTheCopyErrorAndChangeNothing) {
  Write("readonly", "kept");
  ::chmod("readonly", 0444);
  std::filesystem::create_directory("dir");

  expectMessage("ERROR COPYING FILE...");
  EXPECT_FALSE(CopyOneFile("missing", "copy"));
  EXPECT_FALSE(std::filesystem::exists("copy"));

  // The destination is an existing file, so the question comes first and the error follows the
  // yes.
  answer('y');
  expectMessage("ERROR COPYING FILE...");
  EXPECT_FALSE(CopyOneFile("source", "readonly"));
  EXPECT_EQ(Contents("readonly"), "kept");

  expectMessage("ERROR COPYING FILE...");
  EXPECT_FALSE(CopyOneFile("source", "dir"));  // not a file: nothing is asked

  expectMessage("ERROR COPYING FILE...");
  EXPECT_FALSE(CopyOneFile("dir", "copy"));
  EXPECT_FALSE(std::filesystem::exists("copy"));

  EXPECT_EQ(messages, 4);
  EXPECT_EQ(Listing(), (std::vector<std::string>{"dir", "readonly", "source"}));
}

// A copy that fails half-way: under a file-size limit, with the
// dispositions both programs start with, so the write fails with EFBIG, in
// a copy of this program. Its exit code says
// whether CopyOneFile returned false (1) and showed the message (2).
int CopyUnderFileSizeLimit(bool destinationExists) {
  // The limit is set in a child because an ordinary process cannot raise a hard limit again once
  // it is lowered. The child inherits the current directory, so "big" and "copy" are the test's
  // own files.
  const pid_t pid = fork();
  if (pid != 0) {
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }
  const rlimit limit{30000, 30000};
  setrlimit(RLIMIT_FSIZE, &limit);
  // Writing past the limit raises SIGXFSZ, whose default action kills the process. The parent
  // would then return -1 instead of an exit code.
  os::IgnoreWriteFailureSignals();
  terminal::HeadlessBackend term{80, 25};
  terminal::ConsoleScope scope{term};
  bool shown = false;
  if (destinationExists) term.keys({Typed('y'), kbEnter});
  term.then([&] { shown = Shows("ERROR COPYING FILE...") && Shows(" FILE ERROR "); });
  term.keys({kbEnter});
  const bool copied = CopyOneFile("big", "copy");
  // _exit runs no destructors, so the child's copy of the fixture cannot remove the scratch
  // directory the parent still reads. A false return with the message shown gives 1 | 2 = 3.
  _exit((copied ? 0 : 1) | (shown ? 2 : 0));
}

TEST_F(FileHelpersTest, ACopyFailingHalfWayLeavesNoPartialFile) {
  // 100000 bytes against a limit of 30000: the copy can begin but not finish.
  Write("big", std::string(100000, 'b'));
  EXPECT_EQ(CopyUnderFileSizeLimit(false), 3);
  EXPECT_FALSE(std::filesystem::exists("copy"));
  EXPECT_EQ(Listing(), (std::vector<std::string>{"big", "source"}));

  // Now with a destination in place: its old contents must outlive the failure, which they would
  // not if "copy" were truncated before writing.
  Write("copy", "the older copy");
  EXPECT_EQ(CopyUnderFileSizeLimit(true), 3);
  EXPECT_EQ(Contents("copy"), "the older copy");
  EXPECT_EQ(Listing(), (std::vector<std::string>{"big", "copy", "source"}));
}

TEST_F(FileHelpersTest, DeleteOneFile) {
  DeleteOneFile("source");
  EXPECT_FALSE(std::filesystem::exists("source"));
  EXPECT_TRUE(term.scriptDone());

  // The first call removed the file, so the second has nothing to delete and must say so.
  expectMessage("ERROR CAN'T OPEN FILE...");
  DeleteOneFile("source");
  EXPECT_EQ(messages, 1);
}

}  // namespace
}  // namespace dialogs
