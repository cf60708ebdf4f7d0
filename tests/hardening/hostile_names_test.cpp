// Names that the command interpreter, the terminal or a careless program
// would misread go through the shell's screens and runs unchanged: the
// directory lists, the tree, the selection, copy, move and delete, the
// archive runs and the viewer. No name on disk changes and nothing a name
// spells is run. (tests/shell has quotes, ";", "$(...)" and back quotes
// reaching the archiver; tests/os and tests/toolkit list blanks, quotes
// and non-UTF-8 bytes.)

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "os/files.h"
#include "screen/text_columns.h"
#include "shell/change_directory.h"
#include "shell/directory_utilities.h"
#include "shell/file_viewer.h"
#include "shell/run_tool.h"
#include "shell/select_files.h"
#include "tests/shell/run_fixture.h"

namespace hardening {
namespace {

namespace fs = std::filesystem;
using shell_test::ReadText;
using shell_test::WriteText;
using terminal::kbEnter;
using terminal::kbEsc;

using Names = std::set<std::string>;

// Each also names what a command would do with it, were it run: make a file
// called PWNED.
const std::vector<std::string> kHostileNames = {
    "two  blanks ",
    "$(touch PWNED)",
    "`touch PWNED`",
    "a;touch PWNED",
    "a|touch PWNED",
    "$HOME",
    "-rf",
    "--help",
    "new\nline",
    "tab\there",
    "esc\x1b[2Jcleared",
    "c1\xc2\x9b"
    "2Jcsi",
    "bad\xff\xfe bytes",
    "中文名字.txt",
    "*?[a]",
    "back\\slash",
    std::string(200, 'L'),
    // The longest names a file system takes, where a temporary name made
    // by adding to them would not fit.
    std::string(242, 'M'),
    std::string(255, 'N'),
};

Names SetOf(const std::vector<std::string>& names) {
  return Names(names.begin(), names.end());
}

Names NamesIn(const std::string& dir) {
  Names names;
  for (const auto& entry : fs::directory_iterator(dir)) names.insert(entry.path().filename());
  return names;
}

// The shell's tool runs in the fixture of the run tests, with every
// hostile name as a file in the directory "h", made current. The tool of
// every kind records its arguments NUL-separated, so that a newline in one
// shows as itself.
class HostileNames : public shell_test::RunTest {
 protected:
  void SetUp() override {
    RunTest::SetUp();
    WriteText(path("bin/record"),
              "#!/bin/sh\nprintf '%s\\0' \"$#\" \"$@\" >> '" + path("args") + "'\n", 0755);
    for (config::ToolKind kind : config::kAllToolKinds) tool(kind).setProgramName("record");
    tool(config::tkArchive).setTargetDir(dir() + "/");
    fs::create_directory(path("h"));
    for (const std::string& name : kHostileNames) WriteText(h(name), "text of " + name + "\n");
    ASSERT_EQ(::chdir(path("h").c_str()), 0);
  }
  void TearDown() override {
    EXPECT_TRUE(NothingRan());
    RunTest::TearDown();
  }

  std::string h(const std::string& name) const { return path("h") + "/" + name; }

  // Keys typed while a tool runs go to the tool: Esc waits for the screen
  // to take keys again.
  void LeaveAfterTheRuns() {
    term.then([] {});
    term.keys({kbEsc});
  }

  // The arguments of each run of the recording tool.
  std::vector<std::vector<std::string>> runs() const {
    const std::string text = ReadText(path("args"));
    std::vector<std::string> words;
    for (size_t at = 0; at < text.size();) {
      const size_t end = text.find('\0', at);
      words.push_back(text.substr(at, end - at));
      at = end + 1;
    }
    std::vector<std::vector<std::string>> result;
    for (size_t i = 0; i < words.size();) {
      const size_t count = std::stoul(words[i]);
      result.emplace_back(words.begin() + ptrdiff_t(i + 1),
                          words.begin() + ptrdiff_t(i + 1 + count));
      i += 1 + count;
    }
    return result;
  }

  // No PWNED anywhere below the test's directory.
  testing::AssertionResult NothingRan() const {
    for (const auto& entry : fs::recursive_directory_iterator(dir()))
      if (entry.path().filename() == "PWNED")
        return testing::AssertionFailure() << "a name was run: " << entry.path();
    return testing::AssertionSuccess();
  }
};

// F3 marks every file, F2 adds them, F9 archives them under a name typed
// with the interpreter's characters too.
TEST_F(HostileNames, SelectedAndArchivedEachReachesTheToolAsOneArgument) {
  term.keys({terminal::kbF3, terminal::kbF2, terminal::kbF9});
  term.type("a;`x`$y");
  term.keys({kbEnter});
  LeaveAfterTheRuns();
  shell::SelectFiles("*.*");

  Names files;
  for (const auto& run : runs()) {
    ASSERT_EQ(run.size(), 2u);
    EXPECT_EQ(run[0], dir() + "/a;`x`$y");
    files.insert(fs::path(run[1]).filename());
    EXPECT_EQ(fs::path(run[1]).parent_path(), path("h"));
  }
  EXPECT_EQ(files, SetOf(kHostileNames));
  EXPECT_EQ(NamesIn(path("h")), SetOf(kHostileNames));
}

TEST_F(HostileNames, DeArchivedByNamesEachNameStaysOneArgument) {
  const std::vector<std::string> extract = {"a;touch PWNED", "`touch PWNED`", "new\nline", "-rf"};
  state().ArchiveName = h("$(touch PWNED)");
  state().ExtractNames.assign(extract.begin(), extract.end());
  shell::RunTool(shell::RunKind::Unarchive);

  std::vector<std::string> names;
  for (const auto& run : runs()) {
    ASSERT_EQ(run.size(), 2u);  // the target is empty: the archive, the name
    EXPECT_EQ(run[0], h("$(touch PWNED)"));
    names.push_back(run[1]);
  }
  EXPECT_EQ(names, extract);
}

// Copied, then moved, then deleted with the file utilities: every name
// arrives as spelt with its contents, into directories with odd names too.
TEST_F(HostileNames, CopiedMovedAndDeletedByTheFileUtilities) {
  const std::string copies = path("copies $(x) `y`"), moved = path("moved;z");
  fs::create_directory(copies);
  fs::create_directory(moved);

  term.keys({terminal::kbF3, terminal::kbAltC});
  term.type(copies);
  term.keys({kbEnter, terminal::kbF3, terminal::kbAltM});
  term.type(moved);
  term.keys({kbEnter, kbEsc});
  shell::DirectoryUtilities("*.*");

  EXPECT_EQ(NamesIn(copies), SetOf(kHostileNames));
  EXPECT_EQ(NamesIn(moved), SetOf(kHostileNames));
  EXPECT_EQ(NamesIn(path("h")), Names{});
  for (const std::string& name : kHostileNames) {
    EXPECT_EQ(ReadText(copies + "/" + name), "text of " + name + "\n") << name;
    EXPECT_EQ(ReadText(moved + "/" + name), "text of " + name + "\n") << name;
  }

  ASSERT_EQ(::chdir(moved.c_str()), 0);
  term.keys({terminal::kbF3, terminal::kbAltD});
  term.type("Y");
  term.keys({kbEnter, kbEsc});
  shell::DirectoryUtilities("*.*");
  EXPECT_EQ(NamesIn(moved), Names{});
}

// Every row of a list stays one row of the screen: no control in a name
// reaches a cell, where the terminal would act on it, and a long name is
// cut at the frame.
TEST_F(HostileNames, ListedEachNameKeepsToItsRow) {
  term.then([&] {
    for (int y = 1; y <= 25; ++y)
      for (int x = 1; x <= 80; ++x)
        if (const char32_t ch = screen().at(x, y).ch; ch != screen::kWideTail) {
          EXPECT_FALSE(os::IsControl(ch)) << "row " << y << ": " << row(y);
        }
    for (int y = 4; y <= 22; ++y) {
      EXPECT_EQ(screen().at(1, y).ch, U'│') << "row " << y << ": " << row(y);
      EXPECT_EQ(screen().at(39, y).ch, U'│') << "row " << y << ": " << row(y);
    }
  });
  term.keys({terminal::kbF3, terminal::kbF2, kbEsc});
  shell::SelectFiles("*.*");
}

TEST_F(HostileNames, ViewedTheFileShowsWhateverItsName) {
  for (const std::string& name : {kHostileNames[1], kHostileNames[8], kHostileNames[15]}) {
    SCOPED_TRACE(name);
    term.then([&] {
      bool shown = false;
      for (int y = 1; y <= 25; ++y) shown |= row(y).find("text of ") != std::string::npos;
      EXPECT_TRUE(shown) << row(1) << "\n" << row(2) << "\n" << row(3);
    });
    term.keys({kbEsc});
    shell::ViewFile(h(name));
  }
  EXPECT_EQ(NamesIn(path("h")), SetOf(kHostileNames));
}

// The tree finds the current directory by its name, whatever it is, and
// choosing it keeps it current.
TEST_F(HostileNames, ChosenInTheTreeEachDirectoryIsEnteredAsSpelt) {
  for (const std::string name : {"$(touch PWNED)", "new\nline", "bad\xff\xfe bytes", "中文名字.txt",
                                 "c1\xc2\x9b"
                                 "2Jcsi"}) {
    SCOPED_TRACE(name);
    const std::string directory = h(name + ".d");
    ASSERT_TRUE(fs::create_directory(directory));
    ASSERT_EQ(::chdir(directory.c_str()), 0);
    term.keys({kbEnter});
    shell::ChangeDirectory();
    EXPECT_EQ(os::CurrentDirectory(), directory);
  }
}

// A path of some thousands of characters: listed, selected and archived,
// copied out, viewed and chosen in the tree, whole.
TEST_F(HostileNames, AVeryLongPathIsKeptWhole) {
  std::string deep = path("h");
  for (int level = 0; level < 16; ++level) {
    deep += "/" + std::string(200, char('a' + level));
    ASSERT_TRUE(fs::create_directory(deep));
  }
  ASSERT_GT(deep.size(), 3000u);
  WriteText(deep + "/file", "deep\n");
  ASSERT_EQ(::chdir(deep.c_str()), 0);

  term.keys({terminal::kbF3, terminal::kbF2, terminal::kbF9});
  term.type("arc");
  term.keys({kbEnter});
  LeaveAfterTheRuns();
  shell::SelectFiles("*.*");
  const auto recorded = runs();
  ASSERT_EQ(recorded.size(), 1u);
  EXPECT_EQ(recorded[0].back(), deep + "/file");

  const std::string out = path("out");
  fs::create_directory(out);
  term.keys({terminal::kbF3, terminal::kbAltC});
  term.type(out);
  term.keys({kbEnter, kbEsc});
  shell::DirectoryUtilities("*.*");
  EXPECT_EQ(ReadText(out + "/file"), "deep\n");

  term.then([&] { EXPECT_TRUE(screenShows("deep")) << row(2); });
  term.keys({kbEsc});
  shell::ViewFile(deep + "/file");

  term.keys({kbEnter});
  shell::ChangeDirectory();
  EXPECT_EQ(os::CurrentDirectory(), deep);
}

}  // namespace
}  // namespace hardening
