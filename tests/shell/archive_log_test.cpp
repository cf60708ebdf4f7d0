#include "shell/archive_log.h"

#include <sys/stat.h>

#include <filesystem>
#include <string>

#include "run_fixture.h"

namespace shell_test {
namespace {

TEST(LogDateTest, WeekdayMonthTwoDigitDayAndYearInEnglishCapitals) {
  struct Case {
    int year, month, day;  // month 1..12
    const char* text;
  };
  const Case cases[] = {
      {2026, 12, 20, "SUN DEC 20 2026"}, {2026, 12, 19, "SAT DEC 19 2026"},
      {2027, 1, 4, "MON JAN 04 2027"},   {2024, 2, 29, "THU FEB 29 2024"},
      {1999, 6, 1, "TUE JUN 01 1999"},   {2030, 5, 8, "WED MAY 08 2030"},
  };
  for (const Case& c : cases) {
    std::tm date{};
    date.tm_year = c.year - 1900;
    date.tm_mon = c.month - 1;
    date.tm_mday = c.day;
    date.tm_hour = 12;
    std::mktime(&date);  // works out the weekday
    EXPECT_EQ(shell::LogDate(date), c.text) << c.year << "-" << c.month << "-" << c.day;
  }
}

TEST(ArchiveLogEntryTest, DateArchiveAndFilesAsSpelledEachLineEndedByCrLf) {
  EXPECT_EQ(shell::ArchiveLogEntry("SUN DEC 20 2026", "/home/me/arc/Backup",
                                   {"/home/me/Letter.txt", "/tmp/x y"}),
            "Process Date: SUN DEC 20 2026\r\n"
            "File: /home/me/arc/Backup Contains the following files:\r\n"
            "/home/me/Letter.txt\r\n"
            "/tmp/x y\r\n");
}

// No name can forge a line of the log or send a terminal an escape.
TEST(ArchiveLogEntryTest, ControlCharactersInNamesAreWrittenOut) {
  EXPECT_EQ(shell::ArchiveLogEntry("SUN DEC 20 2026", "/arc/two\r\nlines",
                                   {"/d/a\nFile: forged", "/d/\x1b[2Jclear", "/d/back\\slash",
                                    "/d/c1\xc2\x9b", "/d/stray\xff", "/d/Ünïcode"}),
            "Process Date: SUN DEC 20 2026\r\n"
            "File: /arc/two\\x0D\\x0Alines Contains the following files:\r\n"
            "/d/a\\x0AFile: forged\r\n"
            "/d/\\x1B[2Jclear\r\n"
            "/d/back\\\\slash\r\n"
            "/d/c1\\xC2\\x9B\r\n"
            "/d/stray\\xFF\r\n"
            "/d/Ünïcode\r\n");
}

// The log is JEVO.LOG in the program directory; the entries are of the
// archive "arc" and the selected files A and B.
class ArchiveLogTest : public RunTest {
 protected:
  const Lines files_ = {"/data/A", "/data/b c"};
  std::string log() const { return ReadText(path("JEVO.LOG")); }
  std::string entry() const { return entryOf(date_); }
  std::string entryOf(const std::string& date) const {
    return shell::ArchiveLogEntry(date, archive(), files_);
  }
  std::string archive() const { return dir() + "/arc"; }
  // The log as expected after the old text, whichever day the entry got.
  void expectLog(const std::string& old) {
    const std::string text = log();
    if (text != old + entry()) date_ = TodaysLogDate();
    EXPECT_EQ(text, old + entry());
  }
  std::string date_ = TodaysLogDate();
};

TEST_F(ArchiveLogTest, AppendingToAMissingLogWritesNothing) {
  EXPECT_FALSE(shell::AppendArchiveLog(archive(), files_));
  EXPECT_FALSE(std::filesystem::exists(path("JEVO.LOG")));
}

TEST_F(ArchiveLogTest, CreatingMakesTheLogHoldJustTheEntry) {
  makeFile("JEVO.LOG", "old text\r\n");
  shell::CreateArchiveLog(archive(), files_);
  expectLog("");
}

TEST_F(ArchiveLogTest, AnEntryIsAppendedAtTheEnd) {
  makeFile("JEVO.LOG", "old text\r\n");
  EXPECT_TRUE(shell::AppendArchiveLog(archive(), files_));
  expectLog("old text\r\n");
}

// An end-of-file mark among the last 128 bytes ends the old text; the first
// such mark counts. A mark further from the end is only text.
TEST_F(ArchiveLogTest, AnEndOfFileMarkNearTheEndIsWhereTheEntryGoes) {
  struct Case {
    std::string old, kept;
  };
  const std::string filler(200, 'f');
  const Case cases[] = {
      {"old\r\n\x1A", "old\r\n"},
      {"old\r\n\x1A\x1A\x1A", "old\r\n"},
      {"old\x1A tail\x1A", "old"},
      {filler + "\x1A" + std::string(127, 't'), filler},
      {"\x1A" + std::string(128, 't'), "\x1A" + std::string(128, 't')},
      {"\x1A" + filler + "\x1A", "\x1A" + filler},
  };
  for (const Case& c : cases) {
    makeFile("JEVO.LOG", c.old);
    EXPECT_TRUE(shell::AppendArchiveLog(archive(), files_));
    const std::string text = log();
    if (text != c.kept + entry()) date_ = TodaysLogDate();
    EXPECT_EQ(text, c.kept + entry()) << "old log of " << c.old.size() << " bytes";
  }
}

TEST_F(ArchiveLogTest, ALogThatCannotBeOpenedIsReportedAndLeftAsItWas) {
  makeFile("JEVO.LOG", "old\r\n", 0444);
  term.then([&] { EXPECT_TRUE(messageBox("ERROR OPENING LOG FILE...", " FILE ERROR ")); });
  term.keys({terminal::kbEnter});
  // True all the same: no new log is made in its place.
  EXPECT_TRUE(shell::AppendArchiveLog(archive(), files_));
  EXPECT_EQ(log(), "old\r\n");
}

TEST_F(ArchiveLogTest, ALogThatCannotBeMadeIsReported) {
  defaults().setProgramDir(dir() + "/missing/");
  term.then([&] { EXPECT_TRUE(messageBox("ERROR OPENING LOG FILE...", " FILE ERROR ")); });
  term.keys({terminal::kbEnter});
  shell::CreateArchiveLog(archive(), files_);
  EXPECT_FALSE(std::filesystem::exists(path("missing")));
}

}  // namespace
}  // namespace shell_test
