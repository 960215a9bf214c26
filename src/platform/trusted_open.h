// Opening a file by name in a directory that another user may write. SparkEd
// often runs as root beside the game's files, which the game's user owns: a
// link that user plants (say Question.Txt -> /etc/shadow, or texts -> /root)
// must not turn root's reads and writes to another file. A link, wherever it
// stands in the path, is therefore followed only when it belongs to this
// process's user or to root and has one name (a second name of root's link,
// made by another user, is that user's link): the rule the kernel's
// protected_symlinks applies in shared directories, here in every directory.
// A file with more than one name is a link too, one that may have been made
// by whoever may write the directory: it is opened only when it belongs to
// the owner of the directory it was found in (the rule protected_hardlinks
// would have kept, where the kernel does not keep it).
// The path is walked a part at a time from an open directory, and the rule is
// decided on each link as it was opened, never on a look at the name before
// the open, so that swapping a name in between gets nothing past.
// A link of /proc that passes the rule (/dev/fd/N, /proc/self/fd/N) leads to
// the file a process has open, even one with no name, such as a pipe.
#pragma once

#include <sys/types.h>

#include <string>

#include "platform/descriptor.h"

namespace platform {

// Where a name led: the directory it was found in, open, and the last part
// of the name in it, so that what follows (a temporary file beside it, a
// rename over it, a backup) is done in that very directory, never by the
// path again, which a link planted meanwhile could turn elsewhere.
struct TrustedPlace {
    Descriptor directory;  // readable where this user may read it
    std::string name;      // the last part, in directory
    std::string path;      // the path as it was followed, for messages
};

// openat(2) of path with these flags (O_NOFOLLOW and O_CLOEXEC are added),
// links followed by the rule above. On success the descriptor is returned
// and place says where the file is; on failure -1 with errno set (EACCES for
// a link or a second name of another user), and place.path names where the
// walk stopped. With O_PATH a link is followed too, and a missing file fails
// with ENOENT while place still holds the directory it would be in.
int OpenTrustedIn(const std::string& path, int flags, mode_t mode, TrustedPlace& place);

// The last OpenTrustedIn failed because the rule above refused a link or a
// second name on the way, not because of the file itself: a message can say
// so rather than send the user looking at permissions.
bool LastOpenRefusedALink();

// The same, where only the path that was followed is wanted.
int OpenTrusted(const std::string& path, int flags, mode_t mode, std::string& target);

inline int OpenTrusted(const std::string& path, int flags) {
    std::string target;
    return OpenTrusted(path, flags, 0, target);
}

// chdir(2) to path, links followed by the rule above: 0, or -1 with errno set.
int ChangeDirectoryTrusted(const std::string& path);

// The file open as descriptor has one name, or belongs to the owner of the
// directory open as directory.
bool IsTrustedHardLink(int descriptor, int directory);

}  // namespace platform
