#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace os {

// Drives are the mounted real file systems: C is "/", and the letters after it
// go to the other mount points of device-backed, network or FUSE file systems
// in the order of the mount table. Pseudo file systems (proc, sysfs, devices,
// cgroups, tmpfs and the like) are no drives.
struct Drive {
  char letter = 'C';
  std::string mountPoint;  // as the system spells it, "/" for C
  std::string fsType;
};

// One line of /proc/self/mountinfo, as much of it as choosing drives needs.
struct MountEntry {
  std::string mountPoint;
  std::string fsType;
  std::string source;
  unsigned major = 0;
};

// The fields of a mountinfo text, one entry per well-formed line; octal
// escapes in paths (\040 for a blank) are decoded.
std::vector<MountEntry> ParseMountInfo(std::string_view text);
// The drives a mount table gives. A mount point mounted over keeps its place
// and takes the file system on top; `isDirectory` tells which mount points
// are directories (file bind mounts are no drives).
std::vector<Drive> DrivesFromMounts(const std::vector<MountEntry>& mounts,
                                    bool (*isDirectory)(const std::string&));

// The drives of the running system, read anew from the mount table.
std::vector<Drive> Drives();
std::optional<Drive> FindDrive(char letter);

// The drive a path lies on: the drive with the longest mount point that
// contains it (C when none else does). Relative paths count from the
// current directory.
Drive DriveOfPath(const std::string& path);
char CurrentDriveLetter();

// The current directory of a drive. The current drive's is the process's;
// another drive's is the one it had when it was last left, as DOS kept one
// per drive, or its mount point when it never was current or that one is
// gone. Empty for a letter that is no drive.
std::string DriveCurrentDirectory(char letter);

// Changes the current directory and remembers the directory left behind as
// its drive's current one. False (errno set) when the system refuses.
bool ChangeDirectory(const std::string& path);

}  // namespace os
