// Running as the user "nobody" in a child process, for the tests of files a
// user may not write (the suite runs as root, which bypasses permission
// bits). POSIX only.
#pragma once

#include <grp.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

namespace nobody_support {

/// The user and group "nobody" of Debian.
inline constexpr uid_t kNobody = 65534;
inline constexpr gid_t kNogroup = 65534;

/// Drops this process's privileges to "nobody"; false when it may not.
inline bool BecomeNobody() {
  return ::setgroups(0, nullptr) == 0 && ::setgid(kNogroup) == 0 &&
         ::setuid(kNobody) == 0;
}

/// Whether a child can become "nobody" (root with the right to change user).
inline bool CanBecomeNobody() {
  const pid_t pid = ::fork();
  if (pid == 0) ::_exit(BecomeNobody() ? 0 : 1);
  int status = 0;
  ::waitpid(pid, &status, 0);
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

}  // namespace nobody_support
