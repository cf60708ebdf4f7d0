// Copies and moves that fail: the source is kept and no part of a copy is
// left at the destination. (tests/dialogs has a copy stopped by a file size
// limit and copies onto read-only files, directories and the source itself.)

#include <sys/stat.h>

#include <string>

#include "dialogs/file_helpers.h"
#include "shell/directory_utilities.h"
#include "shell/shell_state.h"
#include "tests/hardening/hardening_fixture.h"

namespace hardening {
namespace {

using ::testing::ExitedWithCode;

const std::string kData(100000, 'd');

class FailedCopy : public HardeningTest {
 protected:
  void SetUp() override {
    HardeningTest::SetUp();
    Write("big", kData);
    ASSERT_TRUE(GiveAway(path("big")));
    std::filesystem::create_directory("dest");
    ASSERT_TRUE(GiveAway(path("dest")));
  }
};

TEST_F(FailedCopy, ThatCannotWriteOrReadShowsItsErrorAndLeavesNothing) {
  SKIP_UNLESS_PERMISSIONS_APPLY();
  struct Case {
    const char* what;
    mode_t destMode, sourceMode;  // of the directory "dest" and the file "big"
  };
  const Case cases[] = {
      {"into a directory without write permission", 0555, 0644},
      {"of a file without read permission", 0755, 0200},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_EQ(::chmod("dest", c.destMode), 0);
    ASSERT_EQ(::chmod("big", c.sourceMode), 0);
    EXPECT_EXIT(
        {
          DropPrivileges();
          ChildScreen screen;
          screen.expectMessage("ERROR COPYING FILE...", " FILE ERROR ");
          if (dialogs::CopyOneFile("big", "dest/big")) std::_Exit(2);
          screen.finish();
        },
        ExitedWithCode(0), "");
    EXPECT_EQ(Listing("dest"), Names{});
    ASSERT_EQ(::chmod("big", 0644), 0);
    EXPECT_EQ(Read("big"), kData);
  }
}

// Moves through the file utilities: every file marked (F3), moved (Alt-M)
// into "dest".
class FailedMove : public FailedCopy {
 protected:
  static void MoveAllInto(ChildScreen& screen, const std::string& destination) {
    screen.term.keys({toolkit::kbF3, toolkit::kbAltM});
    screen.term.type(destination);
    screen.term.keys({toolkit::kbEnter});
  }
  static void Leave(ChildScreen& screen) {
    screen.term.keys({toolkit::kbEsc});
    shell::ResetState();
    shell::DirectoryUtilities("*.*");
    screen.finish();
  }
};

TEST_F(FailedMove, StoppedPartWayKeepsTheSourceAndLeavesNoPartOfTheCopy) {
  EXPECT_EXIT(
      {
        LimitFileSize(30000);
        ChildScreen screen;
        MoveAllInto(screen, "dest");
        screen.expectMessage("ERROR COPYING FILE...", " FILE ERROR ");
        screen.expectMessage("COPY ERROR: FILE NOT DELETED", "File Error");
        Leave(screen);
      },
      ExitedWithCode(0), "");
  EXPECT_EQ(Listing("dest"), Names{});
  EXPECT_EQ(Read("big"), kData);
}

TEST_F(FailedMove, WithoutWritePermissionKeepsTheSource) {
  SKIP_UNLESS_PERMISSIONS_APPLY();
  ASSERT_EQ(::chmod("dest", 0555), 0);
  EXPECT_EXIT(
      {
        DropPrivileges();
        ChildScreen screen;
        MoveAllInto(screen, "dest");
        screen.expectMessage("ERROR COPYING FILE...", " FILE ERROR ");
        screen.expectMessage("COPY ERROR: FILE NOT DELETED", "File Error");
        Leave(screen);
      },
      ExitedWithCode(0), "");
  EXPECT_EQ(Listing("dest"), Names{});
  EXPECT_EQ(Read("big"), kData);
}

// The copy is in place, but the source cannot be deleted from a directory
// without write permission: both stay, and the delete is reported.
TEST_F(FailedMove, WhoseSourceCannotBeDeletedKeepsBoth) {
  SKIP_UNLESS_PERMISSIONS_APPLY();
  ASSERT_EQ(::chmod(dir().c_str(), 0555), 0);
  EXPECT_EXIT(
      {
        DropPrivileges();
        ChildScreen screen;
        MoveAllInto(screen, "dest");
        screen.expectMessage("ERROR CAN'T OPEN FILE...", " FILE ERROR ");
        Leave(screen);
      },
      ExitedWithCode(0), "");
  ASSERT_EQ(::chmod(dir().c_str(), 0755), 0);
  EXPECT_EQ(Listing("dest"), Names{"big"});
  EXPECT_EQ(Read("dest/big"), kData);
  EXPECT_EQ(Read("big"), kData);
}

}  // namespace
}  // namespace hardening
