#include "os/drives.h"

#include <gtest/gtest.h>
#include <sys/mount.h>

#include <string>
#include <vector>

#include "os/files.h"
#include "tests/os/scratch_tree.h"

namespace {

using os::MountEntry;

bool AnyIsDirectory(const std::string&) {
  return true;
}
// Makes every mount point but the root look like a file, so a table can hold a file bind mount
// without one existing on disk.
bool NoneIsDirectory(const std::string& path) {
  return path == "/";
}

// Each drive is followed by a blank, the last one too, so expected strings end in a blank: "C=/
// D=/a ".
std::string Letters(const std::vector<os::Drive>& drives) {
  std::string text;
  for (const os::Drive& d : drives) text += std::string(1, d.letter) + "=" + d.mountPoint + " ";
  return text;
}

TEST(MountInfo, ParsesFieldsAroundOptionalOnesAndDecodesEscapes) {
  // The lines carry one, two and no optional fields before the lone dash, so type and source can
  // only be found by counting from the dash. The doubled backslashes leave \040 and \134 in the
  // text, octal for a blank and a backslash. The line without fields is dropped, which makes three
  // entries out of four lines.
  const auto mounts = os::ParseMountInfo(
      "28 1 254:0 / / rw,relatime shared:1 - ext4 /dev/vda rw\n"
      "29 28 0:26 / /media/my\\040disk rw master:2 unbindable - fuse.sshfs host:/x rw\n"
      "broken line\n"
      "30 28 8:17 / /mnt/back\\134slash rw - vfat /dev/sdb1 rw\n");
  ASSERT_EQ(mounts.size(), 3u);
  EXPECT_EQ(mounts[0].mountPoint, "/");
  EXPECT_EQ(mounts[0].fsType, "ext4");
  EXPECT_EQ(mounts[0].source, "/dev/vda");
  EXPECT_EQ(mounts[0].major, 254u);
  EXPECT_EQ(mounts[1].mountPoint, "/media/my disk");
  EXPECT_EQ(mounts[1].fsType, "fuse.sshfs");
  EXPECT_EQ(mounts[1].major, 0u);
  EXPECT_EQ(mounts[2].mountPoint, "/mnt/back\\slash");
}

TEST(DrivesFromMounts, TakesRealFileSystemsInMountOrder) {
  const std::vector<MountEntry> mounts = {
      {"/proc", "proc", "proc", 0},
      {"/", "ext4", "/dev/vda", 254},
      {"/dev", "devtmpfs", "devtmpfs", 0},
      {"/sys/fs/cgroup", "cgroup2", "cgroup2", 0},
      {"/tmp", "tmpfs", "tmpfs", 0},
      {"/home", "btrfs", "/dev/sda2", 0},  // btrfs reports no device number
      {"/net", "nfs4", "server:/export", 0},
      {"/media/phone", "fuse.jmtpfs", "jmtpfs", 0},
      {"/snap/core/1", "squashfs", "/dev/loop3", 7},
      {"/boot/efi", "vfat", "/dev/sda1", 8},
      {"/run/user/0/doc", "fusectl", "fusectl", 0},
  };
  // Skipped entries use up no letter: /home follows the root as D although three mounts lie
  // between them. A /dev source alone is not enough, as the squashfs image is left out.
  EXPECT_EQ(Letters(os::DrivesFromMounts(mounts, AnyIsDirectory)),
            "C=/ D=/home E=/net F=/media/phone G=/boot/efi ");
}

TEST(DrivesFromMounts, AMountPointMountedOverKeepsItsPlaceWithTheTopFileSystem) {
  const std::vector<MountEntry> mounts = {
      {"/", "ext4", "/dev/vda", 254},
      {"/a", "ext4", "/dev/sdb1", 8},
      {"/b", "ext4", "/dev/sdc1", 8},
      {"/a", "xfs", "/dev/sdd1", 8},  // over /a: /a stays D, now xfs
      {"/b", "tmpfs", "tmpfs", 0},    // over /b: no longer a drive
  };
  const auto drives = os::DrivesFromMounts(mounts, AnyIsDirectory);
  ASSERT_EQ(Letters(drives), "C=/ D=/a ");
  EXPECT_EQ(drives[1].fsType, "xfs");
}

TEST(DrivesFromMounts, FileBindMountsAreNoDrivesAndLettersEndAtZ) {
  std::vector<MountEntry> mounts = {{"/", "overlay", "overlay", 0},
                                    {"/etc/hosts", "ext4", "/dev/vda", 254}};
  EXPECT_EQ(Letters(os::DrivesFromMounts(mounts, NoneIsDirectory)), "C=/ ");
  // Drops the file mount and keeps the root, so 41 mounts compete for the 24 letters C to Z. The
  // root takes C and /m0 takes D, which puts /m22 at Z; the rest get none.
  mounts.pop_back();
  for (int i = 0; i < 40; ++i) mounts.push_back({"/m" + std::to_string(i), "ext4", "/dev/x", 8});
  const auto drives = os::DrivesFromMounts(mounts, AnyIsDirectory);
  EXPECT_EQ(drives.size(), 24u);
  EXPECT_EQ(drives.back().letter, 'Z');
  EXPECT_EQ(drives.back().mountPoint, "/m22");
}

// Enters a drive as its entry in a directory list does: its current
// directory is made current.
bool EnterDrive(char letter) {
  return os::ChangeDirectory(os::DriveCurrentDirectory(letter));
}

TEST(Drives, TheRunningSystemHasCAtTheRoot) {
  const auto drives = os::Drives();
  ASSERT_FALSE(drives.empty());
  EXPECT_EQ(drives[0].letter, 'C');
  EXPECT_EQ(drives[0].mountPoint, "/");
  EXPECT_EQ(os::DriveOfPath("/").letter, 'C');
  EXPECT_FALSE(os::FindDrive('A'));
  EXPECT_FALSE(EnterDrive('A'));
}

// A second drive: a directory of the root file system bound elsewhere is a
// device-backed mount of its own.
class SecondDrive : public os_test::ScratchTree {
 protected:
  void SetUp() override {
    ScratchTree::SetUp();
    if (!PrivateMounts()) GTEST_SKIP() << "needs root to mount a second drive";
    MakeDir("disk");
    MakeDir("disk/sub");
    MakeDir("point");
    MakeDir("home");
    // After this, point/sub and disk/sub are the same directory reached by two paths.
    ASSERT_EQ(::mount(at("disk").c_str(), at("point").c_str(), nullptr, MS_BIND, nullptr), 0);
    // The letter depends on what else the system has mounted, so it is looked up rather than
    // assumed.
    const auto drive = FindByMountPoint(at("point"));
    if (!drive) GTEST_SKIP() << "the scratch directory is on no drive: " << Letters(os::Drives());
    letter_ = drive->letter;
  }
  // Runs after a skipped SetUp too, when there may be nothing to unmount, so the result is
  // ignored. The mount goes first because a mount point can't be removed as a directory, and it is
  // detached lazily because a test may end with its current directory inside.
  void TearDown() override {
    ::umount2(at("point").c_str(), MNT_DETACH);
    ScratchTree::TearDown();
  }

  static std::optional<os::Drive> FindByMountPoint(const std::string& point) {
    for (const os::Drive& d : os::Drives())
      if (d.mountPoint == point) return d;
    return std::nullopt;
  }

  char letter_ = 0;
};

TEST_F(SecondDrive, APathBelongsToTheMountItLiesOn) {
  EXPECT_EQ(os::DriveOfPath(at("point/sub")).letter, letter_);
  EXPECT_EQ(os::DriveOfPath(at("point")).letter, letter_);
  // The path decides, not the directory behind it: this is the one point/sub shows under the other
  // letter.
  EXPECT_EQ(os::DriveOfPath(at("disk/sub")).letter, 'C');
  // Shares its leading characters with the mount point but is not below it, so matching must stop
  // at whole path components.
  EXPECT_EQ(os::DriveOfPath(at("pointless")).letter, 'C');
}

TEST_F(SecondDrive, EachDriveKeepsItsCurrentDirectory) {
  ASSERT_TRUE(os::ChangeDirectory(at("home")));
  EXPECT_EQ(os::DriveCurrentDirectory(letter_), at("point"));  // never current yet
  ASSERT_TRUE(EnterDrive(letter_));
  EXPECT_EQ(os::CurrentDirectory(), at("point"));
  ASSERT_TRUE(os::ChangeDirectory(at("point/sub")));
  EXPECT_EQ(os::CurrentDriveLetter(), letter_);
  // Moving about on the second drive leaves the directory remembered for C untouched.
  EXPECT_EQ(os::DriveCurrentDirectory('C'), at("home"));

  ASSERT_TRUE(EnterDrive('C'));
  EXPECT_EQ(os::CurrentDirectory(), at("home"));
  EXPECT_EQ(os::DriveCurrentDirectory(letter_), at("point/sub"));
  ASSERT_TRUE(EnterDrive(letter_));
  EXPECT_EQ(os::CurrentDirectory(), at("point/sub"));
}

TEST_F(SecondDrive, AVanishedCurrentDirectoryFallsBackToTheDriveTop) {
  ASSERT_TRUE(os::ChangeDirectory(at("point/sub")));
  // Leaving for another drive makes point/sub the remembered directory, not the current one,
  // before it is removed.
  ASSERT_TRUE(os::ChangeDirectory(at("home")));
  // Removed through its other path, which makes it vanish from the mount as well.
  ASSERT_EQ(::rmdir(at("disk/sub").c_str()), 0);
  ASSERT_TRUE(EnterDrive(letter_));
  EXPECT_EQ(os::CurrentDirectory(), at("point"));
}

TEST_F(SecondDrive, AFailedChangeKeepsTheCurrentDirectory) {
  ASSERT_TRUE(os::ChangeDirectory(at("home")));
  EXPECT_FALSE(os::ChangeDirectory(at("missing")));
  EXPECT_FALSE(os::ChangeDirectory(""));
  EXPECT_EQ(os::CurrentDirectory(), at("home"));
}

}  // namespace
