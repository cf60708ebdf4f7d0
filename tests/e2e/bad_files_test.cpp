// JEVO and JVCFG started on damaged or odd record files: each shows its
// message, its console line or its run-time error, and never crashes or
// waits on a file.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>
#include <string>

#include "tests/e2e/program_fixture.h"

namespace e2e {
namespace {

// Every length byte of the file says 255, far over each field's capacity.
void FillWithFF(const std::string& path, size_t size) {
  std::ofstream(path, std::ios::trunc) << std::string(size, '\xff');
}

class BadFiles : public ProgramTest {};

TEST_F(BadFiles, JevoEndsWithItsLineOnADefaultsFileOfNonsense) {
  FillWithFF(path("JVCFG.dta"), 1004);
  auto t = Start(kJevo);
  EXPECT_EQ(t->waitForExit(), 0) << t->dump();
  EXPECT_TRUE(t->waitForText("Archive Configuration Files not Found! Check Setup Config Defaults"))
      << t->dump();
}

TEST_F(BadFiles, JevoRunsOnToolConfigurationsOfNonsense) {
  FillWithFF(path("ZIP.ZFG"), 546);
  FillWithFF(path("UNZIP.UFG"), 600);
  auto t = Start(kJevo);
  ASSERT_TRUE(t->waitForText(kJevo.ready)) << t->dump();
  t->sendAlt('x');
  EXPECT_EQ(t->waitForExit(), 0) << t->dump();
}

// A FIFO in place of the defaults file is refused at once, never opened to
// wait for a writer.
TEST_F(BadFiles, JevoReportsAFifoInPlaceOfTheDefaultsFile) {
  fs::remove(path("JVCFG.dta"));
  ASSERT_EQ(::mkfifo(path("JVCFG.dta").c_str(), 0644), 0);
  auto t = Start(kJevo);
  ASSERT_TRUE(t->waitForText("ERROR OPENING CONFIG FILE...")) << t->dump();
  t->sendKey(Key::Enter);
  EXPECT_EQ(t->waitForExit(), 0) << t->dump();
  EXPECT_TRUE(t->waitForText("Archive Configuration not Found! Run JVCFG")) << t->dump();
}

// The texts that are no UTF-8 show as replacement characters on the program
// options screen, which checks them as it would typed ones.
TEST_F(BadFiles, JvcfgShowsADefaultsFileOfNonsense) {
  FillWithFF(path("JVCFG.dta"), 1004);
  auto t = Start(kJvcfg);
  ASSERT_TRUE(t->waitForText(kJvcfg.ready)) << t->dump();
  t->sendKey(Key::Up);  // the menu wraps: "Exit Config", then the settings
  t->sendKey(Key::Up);
  t->sendKey(Key::Enter);
  // FFh is the PC character of a blank that does not break.
  ASSERT_TRUE(t->waitForText("JEVO Program Path: \u00A0\u00A0\u00A0")) << t->dump();
  // Leaving the field checks the path, which has no room for its "/".
  t->sendKey(Key::Esc);
  ASSERT_TRUE(t->waitForText("PATH TOO LONG FOR ITS FIELD, NOT CHANGED...")) << t->dump();
  t->sendKey(Key::Enter);
  ASSERT_TRUE(t->waitForTextAt(25, 1, "Other Configurations")) << t->dump();
  t->sendKey(Key::Esc);
  EXPECT_EQ(t->waitForExit(), 0) << t->dump();
}

// No defaults file can be read, and none made in place of a directory of
// that name: JVCFG says so after its welcome and goes on to its menu.
TEST_F(BadFiles, JvcfgSaysWhenNoDefaultsFileCanBeMadeAndGoesOn) {
  fs::remove(path("JVCFG.dta"));
  fs::create_directory(path("JVCFG.dta"));
  auto t = Start(kJvcfg);
  ASSERT_TRUE(t->waitForText("NOT SAVED, IS A DIRECTORY: ")) << t->dump();
  t->sendKey(Key::Enter);
  ASSERT_TRUE(t->waitForText(kJvcfg.ready)) << t->dump();
  t->sendKey(Key::Esc);
  EXPECT_EQ(t->waitForExit(), 0) << t->dump();
  EXPECT_TRUE(fs::is_directory(path("JVCFG.dta")));
}

}  // namespace
}  // namespace e2e
