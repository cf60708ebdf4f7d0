// What the terminal shows after JEVO or JVCFG ended, started from a shell
// that wrote a line first: a start-up failure's console line follows that
// line, also when a message box was drawn and closed before it; a normal
// end gives back the shell's text where the terminal has an alternate
// screen, and leaves an empty screen where it has none.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <string>

#include "tests/e2e/program_fixture.h"

namespace e2e {
namespace {

constexpr const char* kShellLine = "written by the shell before";

class ScreenLeft : public ProgramTest {
 protected:
  // The program as a command of a shell that writes kShellLine before it
  // and its exit status after it.
  std::unique_ptr<Terminal> StartAfterShellLine(const Program& program,
                                                std::string term = "xterm-256color") {
    return std::make_unique<Terminal>(
        std::vector<std::string>{"/bin/sh", "-c",
                                 std::string("echo '") + kShellLine + R"('; "$0"; echo "ended $?")",
                                 program.path},
        Options{.cwd = dir().string(), .term = std::move(term)});
  }

  // The row that holds text, or 0.
  static int RowOf(const Terminal& t, std::string_view text) {
    for (int row = 1; row <= t.rows(); ++row)
      if (t.rowText(row).find(text) != std::string::npos) return row;
    return 0;
  }
};

struct FailureCase {
  const char* name;
  const char* fifo;     // the file made a FIFO, which is refused with a box; "" for none
  const char* removed;  // the file removed; "" for none
  const char* line;
  // What the next row starts with: the shell's line after the program, or
  // the program's own second line, on standard error.
  const char* next = "ended 0";
};

std::ostream& operator<<(std::ostream& out, const FailureCase& c) {
  return out << c.name;
}

class StartUpFailure : public ScreenLeft, public testing::WithParamInterface<FailureCase> {};

TEST_P(StartUpFailure, PutsItsLineUnderTheShellsOwnOutput) {
  const FailureCase& c = GetParam();
  if (*c.fifo) {
    fs::remove(path(c.fifo));
    ASSERT_EQ(::mkfifo(path(c.fifo).c_str(), 0644), 0);
  }
  if (*c.removed) fs::remove(path(c.removed));
  auto t = StartAfterShellLine(kJevo);
  if (*c.fifo) {
    ASSERT_TRUE(t->waitForText("ERROR OPENING CONFIG FILE...")) << t->dump();
    t->sendKey(Key::Enter);
  }
  ASSERT_TRUE(t->waitForText("ended 0")) << t->dump();
  EXPECT_FALSE(t->altScreen());
  const int shellRow = RowOf(*t, kShellLine), lineRow = RowOf(*t, c.line);
  EXPECT_EQ(shellRow, 1) << t->dump();
  EXPECT_EQ(lineRow, 2) << t->dump();
  EXPECT_TRUE(t->rowText(3).starts_with(c.next)) << t->dump();
  EXPECT_GE(RowOf(*t, "ended 0"), 3) << t->dump();
}

INSTANTIATE_TEST_SUITE_P(
    Jevo, StartUpFailure,
    testing::Values(FailureCase{"NoDefaultsFile", "", "JVCFG.dta",
                                "Archive Configuration not Found! Run JVCFG ...",
                                "jevo: no JVCFG.dta in "},
                    FailureCase{"DefaultsFileRefused", "JVCFG.dta", "",
                                "Archive Configuration not Found! Run JVCFG ..."},
                    FailureCase{"ArchiveConfigurationRefused", "ZIP.ZFG", "",
                                "Archive Configuration Files not Found! Check Setup Config "
                                "Defaults..."},
                    FailureCase{"UnarchiveConfigurationMissing", "", "UNZIP.UFG",
                                "Archive Configuration Files not Found! Check Setup Config "
                                "Defaults..."}),
    [](const testing::TestParamInfo<FailureCase>& info) { return info.param.name; });

class NormalEnd : public ScreenLeft, public testing::WithParamInterface<Program> {};

TEST_P(NormalEnd, KeepsTheShellsTextOrLeavesAnEmptyScreen) {
  const Program& program = GetParam();
  const struct {
    const char* term;
    bool alternateScreen;
  } terms[] = {{"xterm-256color", true}, {"linux", false}};
  for (const auto& term : terms) {
    SCOPED_TRACE(term.term);
    auto t = StartAfterShellLine(program, term.term);
    ASSERT_TRUE(t->waitForText(program.ready)) << t->dump();
    if (std::string_view(program.name) == kJevo.name) {
      t->sendAlt('x');
    } else {
      t->sendKey(Key::Esc);
    }
    ASSERT_TRUE(t->waitForText("ended 0")) << t->dump();
    EXPECT_EQ(RowOf(*t, kShellLine), term.alternateScreen ? 1 : 0) << t->dump();
    EXPECT_EQ(RowOf(*t, "ended 0"), term.alternateScreen ? 2 : 1) << t->dump();
    EXPECT_EQ(t->screenText().find("▒"), std::string::npos) << t->dump();
  }
}

INSTANTIATE_TEST_SUITE_P(Programs, NormalEnd, testing::ValuesIn(kPrograms),
                         [](const testing::TestParamInfo<Program>& info) {
                           return std::string(info.param.name);
                         });

}  // namespace
}  // namespace e2e
