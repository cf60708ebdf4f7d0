#include "os/drives.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <fstream>
#include <map>
#include <sstream>

#include "os/files.h"
#include "os/paths.h"

namespace os {
namespace {

// File systems that hold no files of the user's even when a device is named
// as their source; squashfs images are packaged software (snaps), not disks.
bool IsPseudoFileSystem(std::string_view type) {
  static constexpr std::string_view kPseudo[] = {
      "proc",   "sysfs",    "devtmpfs",   "devpts",     "tmpfs",     "ramfs",
      "cgroup", "cgroup2",  "mqueue",     "securityfs", "debugfs",   "tracefs",
      "pstore", "bpf",      "hugetlbfs",  "configfs",   "fusectl",   "binfmt_misc",
      "autofs", "efivarfs", "rpc_pipefs", "nsfs",       "selinuxfs", "squashfs"};
  return std::find(std::begin(kPseudo), std::end(kPseudo), type) != std::end(kPseudo);
}

bool IsNetworkFileSystem(std::string_view type) {
  static constexpr std::string_view kNetwork[] = {"nfs",   "nfs4",      "cifs",   "smb3",
                                                  "smbfs", "ncpfs",     "afs",    "ceph",
                                                  "9p",    "glusterfs", "lustre", "virtiofs"};
  return std::find(std::begin(kNetwork), std::end(kNetwork), type) != std::end(kNetwork);
}

bool IsFuse(std::string_view type) {
  return type == "fuse" || type == "fuseblk" || type.starts_with("fuse.");
}

bool IsDriveMount(const MountEntry& m) {
  // This test comes first because a squashfs image has a /dev/ source and would otherwise pass as
  // a disk.
  if (IsPseudoFileSystem(m.fsType)) return false;
  if (IsNetworkFileSystem(m.fsType) || IsFuse(m.fsType)) return true;
  // Major 0 means that no single block device backs the mount. File systems such as btrfs report
  // it too, so a source under /dev/ also counts.
  return m.major != 0 || m.source.starts_with("/dev/");
}

// mountinfo writes blanks, tabs, newlines and backslashes in paths as octal.
std::string DecodeOctalEscapes(std::string_view field) {
  std::string out;
  out.reserve(field.size());
  for (size_t i = 0; i < field.size(); ++i) {
    if (field[i] == '\\' && i + 3 < field.size()) {
      const std::string_view digits = field.substr(i + 1, 3);
      if (std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '7'; })) {
        // For \040 this gives 0*64 + 4*8 + 0 = 32, a blank. A backslash without three octal digits
        // after it is copied as it stands.
        out += char((digits[0] - '0') * 64 + (digits[1] - '0') * 8 + (digits[2] - '0'));
        i += 3;
        continue;
      }
    }
    out += field[i];
  }
  return out;
}

bool IsDirectoryPath(const std::string& path) {
  struct stat st {};
  return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// Whether path lies at or below the directory root (both absolute, clean).
bool LiesUnder(std::string_view path, std::string_view root) {
  if (root == "/") return true;
  // The character after the prefix must be a slash, so "/mnt/database" does not lie under
  // "/mnt/data".
  return path.starts_with(root) && (path.size() == root.size() || path[root.size()] == '/');
}

// The current directory each drive had when it was left, by mount point, so
// that a drive keeps its memory when letters move after a mount change.
std::map<std::string, std::string>& RememberedDirectories() {
  static std::map<std::string, std::string> remembered;
  return remembered;
}

std::string CleanCurrentDirectory() {
  const std::string cwd = CurrentDirectory();
  return cwd.empty() ? std::string("/") : cwd;
}

}  // namespace

std::vector<MountEntry> ParseMountInfo(std::string_view text) {
  std::vector<MountEntry> mounts;
  std::istringstream lines{std::string(text)};
  std::string line;
  while (std::getline(lines, line)) {
    // id parent major:minor root mountpoint options [optional...] - type source super
    std::istringstream fields(line);
    std::vector<std::string> f;
    for (std::string word; fields >> word;) f.push_back(word);
    const auto dash = std::find(f.begin(), f.end(), "-");
    // Six fixed fields come before the dash, then any number of optional ones, which is why type
    // and source are counted from the dash. Lines that are too short are skipped.
    if (f.size() < 5 || dash == f.end() || f.end() - dash < 3 || dash - f.begin() < 6) continue;
    MountEntry m;
    m.major = unsigned(std::strtoul(f[2].c_str(), nullptr, 10));
    // Decoding waits until the line is split, since a decoded blank would break the path into two
    // fields.
    m.mountPoint = DecodeOctalEscapes(f[4]);
    m.fsType = dash[1];
    m.source = DecodeOctalEscapes(dash[2]);
    mounts.push_back(std::move(m));
  }
  return mounts;
}

std::vector<Drive> DrivesFromMounts(const std::vector<MountEntry>& mounts,
                                    bool (*isDirectory)(const std::string&)) {
  // The first mount at a point fixes its place; the last one is what shows.
  std::vector<std::string> order;
  std::map<std::string, const MountEntry*> visible;
  for (const MountEntry& m : mounts) {
    if (!visible.contains(m.mountPoint)) order.push_back(m.mountPoint);
    visible[m.mountPoint] = &m;
  }
  // C is there even when the table has no "/" entry, so the list is never empty and callers may
  // use its first element.
  std::vector<Drive> drives{{'C', "/", visible.contains("/") ? visible["/"]->fsType : ""}};
  for (const std::string& point : order) {
    // Letters end at Z, which leaves room for 24 drives; further mount points get none.
    if (drives.back().letter == 'Z') break;
    const MountEntry& m = *visible[point];
    // The directory check comes last so that it runs only for mounts that otherwise qualify.
    if (point == "/" || !IsDriveMount(m) || !isDirectory(point)) continue;
    drives.push_back({char(drives.back().letter + 1), point, m.fsType});
  }
  return drives;
}

std::vector<Drive> Drives() {
  std::ifstream in("/proc/self/mountinfo");
  std::stringstream text;
  text << in.rdbuf();
  return DrivesFromMounts(ParseMountInfo(text.str()), IsDirectoryPath);
}

std::optional<Drive> FindDrive(char letter) {
  for (Drive& d : Drives())
    if (d.letter == letter) return d;
  return std::nullopt;
}

Drive DriveOfPath(const std::string& path) {
  const std::string absolute = AbsolutePath(path, CleanCurrentDirectory());
  std::vector<Drive> drives = Drives();
  const Drive* best = &drives.front();
  for (const Drive& d : drives)
    if (LiesUnder(absolute, d.mountPoint) && d.mountPoint.size() > best->mountPoint.size())
      best = &d;
  return *best;
}

char CurrentDriveLetter() {
  return DriveOfPath(CleanCurrentDirectory()).letter;
}

std::string DriveCurrentDirectory(char letter) {
  const std::optional<Drive> drive = FindDrive(letter);
  if (!drive) return "";
  if (CurrentDriveLetter() == letter) return CleanCurrentDirectory();
  const auto it = RememberedDirectories().find(drive->mountPoint);
  // One that has gone since it was left gives way to the drive's top.
  if (it == RememberedDirectories().end() || !IsDirectoryPath(it->second)) return drive->mountPoint;
  return it->second;
}

bool ChangeDirectory(const std::string& path) {
  // Must be read before chdir, after which the old directory can no longer be asked for. It is
  // stored only once the change has succeeded.
  const std::string left = CleanCurrentDirectory();
  if (path.empty() || ::chdir(path.c_str()) != 0) {
    if (path.empty()) errno = ENOENT;
    return false;
  }
  RememberedDirectories()[DriveOfPath(left).mountPoint] = left;
  return true;
}

}  // namespace os
