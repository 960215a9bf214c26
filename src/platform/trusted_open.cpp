#include "platform/trusted_open.h"

#include <fcntl.h>
#include <linux/magic.h>
#include <sys/stat.h>
#include <sys/vfs.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <utility>

#include "platform/dos_file.h"
#include "platform/retry_interrupted.h"

namespace platform {

namespace {

// As many links in a row as Linux itself follows.
constexpr int MaxLinksFollowed = 40;

bool IsTrustedOwner(uid_t owner) { return owner == 0 || owner == ::geteuid(); }

// The destination of the link open as descriptor, as a path from where the
// link stands; empty (errno set) when it is no link or may not be followed.
std::string TrustedDestination(int descriptor, const std::string& linkPath) {
    struct stat status {};
    if (::fstat(descriptor, &status) != 0) return {};
    if (!S_ISLNK(status.st_mode)) {
        errno = ELOOP;  // a loop among the directories of the path
        return {};
    }
    if (!IsTrustedOwner(status.st_uid)) {
        errno = EACCES;
        return {};
    }
    std::array<char, 4096> buffer{};
    const ssize_t length = ::readlinkat(descriptor, "", buffer.data(), buffer.size());
    if (length <= 0 || static_cast<std::size_t>(length) >= buffer.size()) {
        if (length >= 0) errno = ENAMETOOLONG;
        return {};
    }
    const std::string destination(buffer.data(), static_cast<std::size_t>(length));
    return destination.front() == '/' ? destination : DirectoryOf(linkPath) + destination;
}

// A link of /proc (where /dev/fd/N leads) stands for a file a process has
// open, which may have no name (a pipe, as bash's <(...) gives) or no longer
// the one the link shows (a removed file): only the kernel can follow it, and
// it leads straight to that file, through no further link.
bool IsProcessLink(int descriptor) {
    struct statfs fileSystem {};
    return ::fstatfs(descriptor, &fileSystem) == 0 && fileSystem.f_type == PROC_SUPER_MAGIC;
}

}  // namespace

int OpenTrusted(const std::string& path, int flags, mode_t mode, std::string& target) {
    std::string current = path;
    for (int followed = 0; followed <= MaxLinksFollowed; ++followed) {
        const int opened =
            RetryInterrupted([&] { return ::open(current.c_str(), flags | O_NOFOLLOW | O_CLOEXEC, mode); });
        bool atLink = opened < 0 && errno == ELOOP;
        if (opened >= 0 && (flags & O_PATH) != 0) {
            struct stat status {};
            atLink = ::fstat(opened, &status) == 0 && S_ISLNK(status.st_mode);
        }
        if (!atLink) {
            target = current;
            return opened;
        }
        const int link = opened >= 0 ? opened : ::open(current.c_str(), O_PATH | O_NOFOLLOW | O_CLOEXEC);
        if (link < 0) return -1;
        std::string destination = TrustedDestination(link, current);
        const int error = errno;
        const bool processLink = IsProcessLink(link);
        ::close(link);
        if (destination.empty()) {
            errno = error;
            return -1;
        }
        if (processLink) {
            target = current;
            return RetryInterrupted([&] { return ::open(current.c_str(), flags | O_CLOEXEC, mode); });
        }
        current = std::move(destination);
    }
    errno = ELOOP;
    return -1;
}

}  // namespace platform
