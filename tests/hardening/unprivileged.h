#pragma once

// Permissions only stop a process without the privilege to override them:
// as root, a directory without write permission is still writable and a
// file without read permission still readable. Tests of those cases run
// their code in a forked child (a death test) that first gives up root.

#include <grp.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <string>
#include <string_view>

namespace hardening {

inline constexpr uid_t kNobody = 65534;

// The user the unprivileged code runs as: nobody when this process is root,
// else this process's own user.
inline uid_t UnprivilegedUser() {
  return ::geteuid() == 0 ? kNobody : ::geteuid();
}
inline gid_t UnprivilegedGroup() {
  return ::geteuid() == 0 ? gid_t(kNobody) : ::getegid();
}

// In the child: becomes UnprivilegedUser(). Exits with 126 when it cannot,
// which CanDropPrivileges has ruled out before.
inline void DropPrivileges() {
  if (::geteuid() != 0) return;
  if (::setgroups(0, nullptr) != 0 || ::setgid(kNobody) != 0 || ::setuid(kNobody) != 0)
    std::_Exit(126);
}

// Whether DropPrivileges works here (a user namespace may have no such user).
inline bool CanDropPrivileges() {
  if (::geteuid() != 0) return true;
  const pid_t pid = ::fork();
  if (pid == 0) {
    DropPrivileges();
    std::_Exit(::geteuid() == kNobody ? 0 : 1);
  }
  int status = 0;
  return pid > 0 && ::waitpid(pid, &status, 0) == pid && WIFEXITED(status) &&
         WEXITSTATUS(status) == 0;
}

// A death test's expected output as a pattern that matches exactly the text.
inline std::string Literally(const std::string& text) {
  std::string pattern;
  for (char c : text) {
    if (std::string_view(".[]()*+?{}|^$\\").find(c) != std::string_view::npos) pattern += '\\';
    pattern += c;
  }
  return pattern;
}

// Gives a file or directory to the unprivileged user.
inline bool GiveAway(const std::string& path) {
  return ::chown(path.c_str(), UnprivilegedUser(), UnprivilegedGroup()) == 0;
}

}  // namespace hardening

// Skips the test, saying why, when permissions cannot be tested here.
#define SKIP_UNLESS_PERMISSIONS_APPLY()                                             \
  if (!::hardening::CanDropPrivileges())                                            \
  GTEST_SKIP() << "cannot run as an unprivileged user here (root could not become " \
                  "uid 65534), so permissions would not apply"
