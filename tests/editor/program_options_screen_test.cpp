/*
 * Plays keys on the "JEVO Program Settings" screen and compares what it shows, what it keeps in
 * memory and what it writes to JVCFG.dta. The tests queue keys and check steps first and run()
 * plays them in order, so a step between two keys can look at the file or change its permissions
 * while the program is running. Strings in the file are a length byte followed by the characters:
 * the program path at offset 22, the log file name at 987 and the default extension at 1000, with
 * the log flag alone at 986.
 */
#include <sys/stat.h>

#include <string>

#include "tests/editor/jvcfg_fixture.h"

namespace editor_test {
namespace {

using terminal::kbCtrlY;
using terminal::kbDown;
using terminal::kbEnter;
using terminal::kbEsc;
using terminal::kbF2;
using terminal::kbF9;

class ProgramOptionsScreenTest : public JvcfgTest {};

TEST_F(ProgramOptionsScreenTest, ShowsItsLabelsFieldsAndTopLine) {
  key(kSettings);
  then([&] {
    EXPECT_EQ(
        row(1),
        Padded("Other JEVO program options F2: Save New options  ESC: Exit JEVO options", 80));
    EXPECT_EQ(row(6, 20, 20), "┌");
    EXPECT_EQ(row(6, 40, 57), "Other JEVO Options");
    EXPECT_EQ(row(18, 77, 77), "┘");
    EXPECT_EQ(row(8, 24, 41), "JEVO Program Path:");
    EXPECT_EQ(row(11, 24, 49), "Default Archive Extension:");
    EXPECT_EQ(row(14, 24, 41), "Save log of Files:");
    EXPECT_EQ(row(14, 46, 59), "Log File Name:");
    EXPECT_EQ(row(14, 43, 43), "F");
    // The field shows 30 columns, so a longer path is cut to its first 30 characters and a shorter
    // one is followed by blanks.
    EXPECT_EQ(row(8, 43, 72), Padded(programDir().substr(0, 30), 30));
    EXPECT_EQ(row(25, 1, 27), "Enter the JEVO program path");
  });
  // Two steps down from the path: past the extension to the log flag. The help line proves the
  // field, as the path field begins at column 43 too.
  keys({kbDown, kbDown});
  then([&] {
    EXPECT_EQ(row(25, 1, 55), "Enter T if you want to keep a log file of Archives Made");
    EXPECT_EQ(screen().cursor().x, 43);
  });
  keys({kbEsc});
  then([&] {
    EXPECT_EQ(row(1), Padded("JEVO Configuration Menu", 80));
    EXPECT_EQ(row(25, 1, 20), "Other Configurations");
  });
  quit();
  EXPECT_EQ(run(), 0);
}

// Typing into the filled path field replaces its text, and the path is stored with a final slash:
// the 9 characters of "/opt/jevo" become 10. The small "t" is stored as 1.
TEST_F(ProgramOptionsScreenTest, F2SavesTheOptionsAtTheirOffsetsAndTwiceTheSameBytes) {
  key(kSettings);
  type("/opt/jevo");
  keys({kbDown});
  type("ZIP");
  keys({kbDown});
  type("t");
  keys({kbDown});
  type("ARCHIVES.LOG");
  keys({kbF2});
  // Filled by the first check step and compared in the second, so it has to outlive run().
  Bytes first;
  then([&] {
    first = ReadFile("JVCFG.dta");
    ASSERT_EQ(first.size(), 1004u);
    EXPECT_EQ(first[22], 10);
    EXPECT_EQ(std::string(first.begin() + 23, first.begin() + 33), "/opt/jevo/");
    EXPECT_EQ(first[986], 1);
    EXPECT_EQ(first[987], 12);
    EXPECT_EQ(std::string(first.begin() + 988, first.begin() + 1000), "ARCHIVES.LOG");
    EXPECT_EQ(first[1000], 3);
    // The extension's three characters at 1001 to 1003 are the last of the file's 1004 bytes.
    EXPECT_EQ(std::string(first.begin() + 1001, first.end()), "ZIP");
  });
  // The screen stays open after a save, so F2 can be pressed again without any edit between.
  keys({kbF2});
  then([&] { EXPECT_EQ(ReadFile("JVCFG.dta"), first); });
  keys({kbEsc});
  quit();
  EXPECT_EQ(run(), 0);
}

TEST_F(ProgramOptionsScreenTest, EscKeepsChangesInMemoryForTheNextSave) {
  key(kSettings);
  keys({kbDown});
  type("ARJ");
  keys({kbEsc});
  then([&] {
    EXPECT_EQ(config::Defaults().defaultExt(), "ARJ");
    // A length byte of 3 here would mean that Esc had already written "ARJ".
    EXPECT_NE(ReadFile("JVCFG.dta")[1000], 3);
  });
  // F9 on a tool screen writes them too.
  key(kNewJv);
  toConfigNameField();
  type("ZIP");
  keys({kbF9, kbEsc});
  quit();
  EXPECT_EQ(run(), 0);
  const Bytes bytes = ReadFile("JVCFG.dta");
  EXPECT_EQ(std::string(bytes.begin() + 1001, bytes.end()), "ARJ");
}

// A defaults file made read-only while JVCFG runs: F2 says that it was not
// saved, naming it, the screen stays with the edits, and F2 saves them once
// the file may be written again.
TEST_F(ProgramOptionsScreenTest, ASaveThatCannotWriteSaysWhereAndKeepsTheEdits) {
  key(kSettings);
  keys({kbDown});
  type("ARJ");
  // Done inside the script because the program creates the file only when it starts; before run()
  // there is nothing to change.
  then([&] { ASSERT_EQ(::chmod("JVCFG.dta", 0444), 0); });
  keys({kbF2});
  then([&] { EXPECT_TRUE(messageBox("ERROR OPENING FILE...", " FILE ERROR ")); });
  keys({kbEnter});
  then([&] {
    EXPECT_TRUE(
        messageBox("NOT SAVED, READ-ONLY FILE: " + programDir() + "JVCFG.dta", " FILE ERROR "));
  });
  // Closes the second message; the first one was closed by the Enter before it.
  keys({kbEnter});
  then([&] {
    // The edit is still in its field, while the file's length byte shows that nothing of it was
    // written.
    EXPECT_EQ(row(11, 51, 53), "ARJ");
    EXPECT_NE(ReadFile("JVCFG.dta")[1000], 3);
    ASSERT_EQ(::chmod("JVCFG.dta", 0644), 0);
  });
  keys({kbF2, kbEsc});
  quit();
  EXPECT_EQ(run(), 0);
  const Bytes bytes = ReadFile("JVCFG.dta");
  EXPECT_EQ(std::string(bytes.begin() + 1001, bytes.end()), "ARJ");
}

TEST_F(ProgramOptionsScreenTest, EmptiedProgramPathStaysEmpty) {
  key(kSettings);
  // Ctrl-Y empties the path field before the save. A slash added to the empty path would make the
  // length byte 1 instead of 0.
  keys({kbCtrlY, kbDown, kbF2, kbEsc});
  quit();
  EXPECT_EQ(run(), 0);
  EXPECT_EQ(ReadFile("JVCFG.dta")[22], 0);
}

}  // namespace
}  // namespace editor_test
