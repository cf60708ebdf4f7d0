// The list of an archive's members in "Files to DeArchive" (F3), on a zip
// the real zip made.

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "run_fixture.h"
#include "shell/commands.h"

namespace shell_test {
namespace {

using terminal::kbDown;
using terminal::kbEnter;
using terminal::kbEsc;
using terminal::kbF2;
using terminal::kbF3;
using terminal::kbF5;
using terminal::kbIns;
using terminal::kbSpace;
using terminal::kbTab;
using terminal::kbUp;

constexpr const char* kCp437Name = "\xE6o\xE5.txt";  // µoσ.txt as DOS spelt it

// src/ holds a folder, a name "-", a text, a file that is no text and a
// name in the PC character set; arc.zip holds them all, made by zip.
class MemberListTest : public RunTest {
 protected:
  void SetUp() override {
    RunTest::SetUp();
    if (!HasProgram("/usr/bin/zip")) GTEST_SKIP() << "zip is not installed";
    makeFile("src/docs/read me.txt", "read me\n");
    makeFile("src/-", "dash\n");
    makeFile("src/plain.txt", "the plain text\nof two lines\n");
    makeFile("src/data.bin", std::string("\x7F"
                                         "ELF\0\0\0binary",
                                         13));
    makeFile(std::string("src/") + kCp437Name, "cp437\n");
    // zip reads a bare "-" as its standard input.
    ASSERT_EQ(std::system(("cd '" + path("src") + "' && zip -q -r ../arc.zip ./*").c_str()), 0);
    // The private file of a member shown goes to a folder of this test.
    std::filesystem::create_directory(path("tmp"));
    if (const char* tmp = std::getenv("TMPDIR")) oldTmp_ = tmp;
    ::setenv("TMPDIR", path("tmp").c_str(), 1);
    state().ArchiveName = path("arc.zip");
  }
  void TearDown() override {
    if (oldTmp_) {
      ::setenv("TMPDIR", oldTmp_->c_str(), 1);
    } else {
      ::unsetenv("TMPDIR");
    }
    RunTest::TearDown();
  }

  // The list's rows: the interior from column 2 on, rows 4 to 22.
  static std::string listRow(int y) { return row(y, 2, 79); }
  static void run() { RunTest::run(shell::cmFilesToDeArchive); }

 private:
  std::optional<std::string> oldTmp_;
};

TEST_F(MemberListTest, F3ListsTheFoldersAndFilesOfTheArchiveWithTheirSizes) {
  term.then(
      [&] { EXPECT_NE(row(9).find(" F3: Pick from the List of Members "), std::string::npos); });
  term.keys({kbF3});
  term.then([&] {
    EXPECT_NE(row(3).find(path("arc.zip") + "/*"), std::string::npos) << row(3);
    // Folders first, then files by name; sizes and dates beside them.
    EXPECT_EQ(listRow(4).substr(0, 8), " docs/  ");
    EXPECT_NE(listRow(4).find("<DIR>"), std::string::npos);
    EXPECT_EQ(listRow(5).substr(0, 3), " - ");
    EXPECT_NE(listRow(5).find("      5 2"), std::string::npos) << listRow(5);
    EXPECT_EQ(listRow(6).substr(0, 10), " data.bin ");
    EXPECT_EQ(listRow(7).substr(0, 11), " plain.txt ");
    EXPECT_EQ(listRow(8).substr(0, 11), " µoσ.txt ");  // its bytes as DOS shows them
    EXPECT_EQ(row(25).substr(0, 24), " F2:SELECT Marked Files ");
  });
  term.keys({kbEnter});  // into docs/
  term.then([&] {
    EXPECT_NE(row(3).find(path("arc.zip") + "/docs/*"), std::string::npos) << row(3);
    EXPECT_EQ(listRow(4).substr(0, 4), " ../");
    EXPECT_EQ(listRow(5).substr(0, 13), " read me.txt ");
  });
  term.keys({kbEsc, kbEsc});
  run();
  EXPECT_TRUE(state().ExtractNames.empty());
}

TEST_F(MemberListTest, MarkedMembersBecomeTheNamesToDeArchiveAsTheArchiveStoresThem) {
  term.keys({kbF3});
  // Space on "-", Ins on the PC name, Space on read me.txt in its folder.
  term.keys({kbDown, kbSpace, kbDown, kbDown, kbDown, kbIns});
  term.then([&] {
    EXPECT_EQ(listRow(5).substr(0, 3), "<->");
    EXPECT_EQ(listRow(8).substr(0, 12), "<µoσ.txt> ");
  });
  term.keys({kbF2});
  term.then([&] {
    EXPECT_NE(row(1).find("Names to DeArchive: 2"), std::string::npos) << row(1);
    EXPECT_EQ(listRow(5).substr(0, 3), " - ");  // the marks went with F2
  });
  term.keys({kbUp, kbUp, kbUp, kbUp, kbEnter, kbDown, kbSpace, kbF2});
  // The same member again adds nothing.
  term.keys({kbSpace, kbF2});
  term.then([&] { EXPECT_NE(row(1).find("Names to DeArchive: 3"), std::string::npos); });
  term.keys({kbEsc});
  term.type("typed.txt");
  term.keys({kbEnter, kbEsc});
  run();
  const std::vector<shell::ExtractName> expected = {
      {"-", true}, {kCp437Name, true}, {"docs/read me.txt", true}, {"typed.txt", false}};
  EXPECT_EQ(state().ExtractNames, expected);
}

TEST_F(MemberListTest, F5EmptiesTheNamesAndEscInTheListKeepsThem) {
  term.keys({kbF3, kbDown, kbSpace, kbF2, kbF5});
  term.then([&] { EXPECT_NE(row(1).find("Names to DeArchive: 0"), std::string::npos); });
  term.keys({kbSpace, kbF2, kbEsc, kbEsc});
  run();
  EXPECT_EQ(extractNames(), (Lines{"-"}));
}

TEST_F(MemberListTest, EnterShowsATextMemberFromAPrivateFileThatGoesWithIt) {
  term.keys({kbF3, kbDown, kbDown, kbDown, kbEnter});  // plain.txt
  term.then([&] {
    EXPECT_EQ(row(1, 1, 32), "Member of the Archive: plain.txt");
    EXPECT_EQ(row(3, 2, 15), "the plain text");
    EXPECT_EQ(row(4, 2, 13), "of two lines");
    EXPECT_EQ(row(25).substr(0, 20), " ESC: Quit  F6:Srch ");
    EXPECT_TRUE(ListDir(path("tmp")).empty());  // the file has no name
  });
  term.keys({kbEsc});
  term.then([&] {
    EXPECT_NE(row(1).find("Names to DeArchive: 0"), std::string::npos);
    EXPECT_EQ(listRow(7).substr(0, 11), " plain.txt ");
  });
  // A member that is no text is not shown.
  term.keys({kbUp, kbEnter});
  term.then([&] { EXPECT_TRUE(messageBox("NOT A TEXT FILE: data.bin", " Notice ")); });
  term.keys({kbEnter, kbEsc, kbEsc});
  run();
  EXPECT_TRUE(ListDir(path("tmp")).empty());
  EXPECT_TRUE(state().ExtractNames.empty());
}

// A member whose bytes no longer match its CRC is not shown as if it were
// whole.
TEST_F(MemberListTest, AMemberThatFailsItsCheckIsNotShown) {
  ASSERT_EQ(std::system(("cd '" + path("src") + "' && zip -q -0 ../stored.zip plain.txt").c_str()),
            0);
  std::fstream zip(path("stored.zip"), std::ios::in | std::ios::out | std::ios::binary);
  const std::string bytes((std::istreambuf_iterator<char>(zip)), {});
  const size_t at = bytes.find("the plain text");
  ASSERT_NE(at, std::string::npos);
  zip.seekp(std::streamoff(at));
  zip.put('T');
  zip.close();
  state().ArchiveName = path("stored.zip");
  term.keys({kbF3, kbEnter});
  term.then([&] { EXPECT_TRUE(messageBox("CANNOT READ THE MEMBER", " ERROR ")); });
  term.keys({kbEnter, kbEsc, kbEsc});
  run();
  EXPECT_TRUE(ListDir(path("tmp")).empty());
}

TEST_F(MemberListTest, WithoutAnArchiveF3AsksForOneAsSelectFileNameDoes) {
  tool(config::tkArchive).setTargetDir(dir() + "/");
  state().ArchiveName.clear();
  term.keys({kbF3});
  term.then([&] { EXPECT_EQ(row(1), helpLine("Selecting File to DeCompress")); });
  term.keys({kbEnter});  // the offered extension, "zip"
  term.keys({kbTab, kbEnter});
  term.then([&] { EXPECT_EQ(listRow(4).substr(0, 8), " docs/  "); });
  term.keys({kbEsc, kbEsc});
  run();
  EXPECT_EQ(state().ArchiveName, path("arc.zip"));
}

TEST_F(MemberListTest, AnArchiveTheListCannotReadIsSaidToBeSo) {
  using namespace std::string_view_literals;
  state().ArchiveName = makeFile("a.arj", std::string("\x60\xEA the rest"sv));
  term.keys({kbF3});
  term.then([&] {
    EXPECT_TRUE(messageBox("ARJ ARCHIVES ARE NOT LISTED HERE: TYPE THE NAMES", " Notice "));
  });
  term.keys({kbEnter});
  term.then([&] { state().ArchiveName = makeFile("notes.zip", "no archive at all"); });
  term.keys({kbF3});
  term.then([&] { EXPECT_TRUE(messageBox("CANNOT LIST THE MEMBERS: ", " ERROR ")); });
  term.keys({kbEnter, kbEsc});
  run();
}

}  // namespace
}  // namespace shell_test
