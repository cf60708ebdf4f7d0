// Copies and moves that fail or are killed: the source is kept and no part
// of a copy is left at the destination. (tests/dialogs has a copy stopped by a file size
// limit and copies onto read-only files, directories and the source itself.)

#include <fcntl.h>
#include <sched.h>
#include <signal.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>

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
    screen.term.keys({terminal::kbF3, terminal::kbAltM});
    screen.term.type(destination);
    screen.term.keys({terminal::kbEnter});
  }
  static void Leave(ChildScreen& screen) {
    screen.term.keys({terminal::kbEsc});
    shell::ResetState();
    shell::DirectoryUtilities("*.*");
    screen.finish();
  }
};

TEST_F(FailedMove, StoppedPartWayKeepsTheSourceAndLeavesNoPartOfTheCopy) {
  EXPECT_EXIT(
      {
        os::IgnoreWriteFailureSignals();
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

// A copy stopped part-way, in a child of the test: its first write past a
// file size limit raises SIGXFSZ, whose handler stops the child with the
// new file half written. The test looks at the destination and then ends
// the child with a signal.
class KilledCopy : public FailedCopy {
 protected:
  static constexpr int kCannotHideProc = 77;

  static void StopHere(int) { ::raise(SIGSTOP); }

  // Without /proc a nameless file cannot be given a name, so the copy is
  // written under a temporary one, as on a file system without nameless
  // files. Needs the privilege to make a mount namespace of its own.
  static bool HideProc() {
    return ::unshare(CLONE_NEWNS) == 0 &&
           ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0 &&
           ::mount("none", "/proc", "tmpfs", 0, nullptr) == 0;
  }

  static pid_t StartCopyThatStops(bool hideProc) {
    const pid_t pid = ::fork();
    if (pid != 0) return pid;
    if (hideProc && !HideProc()) std::_Exit(kCannotHideProc);
    struct sigaction stop {};
    stop.sa_handler = StopHere;
    ::sigaction(SIGXFSZ, &stop, nullptr);
    terminal::HeadlessBackend term{80, 25};
    terminal::ConsoleScope scope{term};
    LimitFileSize(30000);
    dialogs::CopyOneFile("big", "dest/big");
    std::_Exit(0);
  }

  static bool NamelessFilesHere() {
    const int fd = ::open("dest", O_TMPFILE | O_WRONLY | O_CLOEXEC, 0600);
    if (fd < 0) return false;
    ::close(fd);
    return true;
  }
};

TEST_F(KilledCopy, LeavesNothingAtTheDestination) {
  struct Case {
    const char* what;
    bool nameless;  // else under a temporary name
    int signal;
  };
  const Case cases[] = {
      {"nameless, SIGTERM", true, SIGTERM}, {"nameless, SIGHUP", true, SIGHUP},
      {"nameless, SIGKILL", true, SIGKILL}, {"named, SIGTERM", false, SIGTERM},
      {"named, SIGHUP", false, SIGHUP},     {"named, SIGINT", false, SIGINT},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    if (c.nameless && !NamelessFilesHere()) continue;
    const pid_t pid = StartCopyThatStops(!c.nameless);
    ASSERT_GT(pid, 0);
    int status = 0;
    ASSERT_EQ(::waitpid(pid, &status, WUNTRACED), pid);
    if (WIFEXITED(status) && WEXITSTATUS(status) == kCannotHideProc) {
      std::printf("no mount namespace of its own: %s not tried\n", c.what);
      continue;
    }
    ASSERT_TRUE(WIFSTOPPED(status)) << status;

    const Names whileCopying = Listing("dest");
    ::kill(pid, c.signal);
    ::kill(pid, SIGCONT);
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);

    if (c.nameless) {
      EXPECT_EQ(whileCopying, Names{});
    } else {
      ASSERT_EQ(whileCopying.size(), 1u);
      EXPECT_EQ(whileCopying[0][0], '.') << whileCopying[0];
    }
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == c.signal) << status;
    EXPECT_EQ(Listing("dest"), Names{});
    EXPECT_EQ(Read("big"), kData);
  }
}

}  // namespace
}  // namespace hardening
