// Opening a file by name in a directory that another user may write. SparkEd
// often runs as root beside the game's files, which the game's user owns: a
// link that user plants (say Question.Txt -> /etc/shadow) must not turn
// root's reads and writes to another file. A link is therefore followed only
// when it belongs to this process's user or to root, the rule the kernel's
// protected_symlinks applies in shared directories, here in every directory.
// The rule is decided on each link as it was opened, never on a look at the
// name before the open, so that swapping the name in between gets nothing past.
// A link of /proc that passes the rule (/dev/fd/N, /proc/self/fd/N) leads to
// the file a process has open, even one with no name, such as a pipe.
#pragma once

#include <sys/types.h>

#include <string>

namespace platform {

// open(2) of path with these flags (O_NOFOLLOW and O_CLOEXEC are added), the
// links at the end of the path followed by the rule above. On success the
// descriptor is returned and target names the file that was opened; on
// failure -1 with errno set (EACCES for a link of another user). With O_PATH
// a link is followed too, and a missing file fails with ENOENT and target
// naming where it would be.
int OpenTrusted(const std::string& path, int flags, mode_t mode, std::string& target);

inline int OpenTrusted(const std::string& path, int flags) {
    std::string target;
    return OpenTrusted(path, flags, 0, target);
}

}  // namespace platform
