#include "platform/trusted_open.h"

#include <fcntl.h>
#include <linux/magic.h>
#include <sys/stat.h>
#include <sys/vfs.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <deque>
#include <string_view>
#include <utility>

#include "platform/retry_interrupted.h"

namespace platform {

namespace {

// As many links in a row as Linux itself follows.
constexpr int MaxLinksFollowed = 40;

bool IsTrustedOwner(uid_t owner) { return owner == 0 || owner == ::geteuid(); }

// The parts of path put before those still to walk; empty parts and "."
// name no step.
void PutBefore(std::deque<std::string>& parts, std::string_view path) {
    std::deque<std::string> added;
    std::size_t start = 0;
    while (start <= path.size()) {
        const std::size_t slash = std::min(path.find('/', start), path.size());
        const std::string_view part = path.substr(start, slash - start);
        if (!part.empty() && part != ".") added.emplace_back(part);
        start = slash + 1;
    }
    parts.insert(parts.begin(), added.begin(), added.end());
}

std::string Joined(const std::deque<std::string>& parts) {
    std::string path;
    for (const std::string& part : parts) {
        if (!path.empty()) path += '/';
        path += part;
    }
    return path;
}

bool lastOpenRefusedALink = false;

Descriptor OpenWalkStart(bool fromRoot) {
    return Descriptor(::open(fromRoot ? "/" : ".", O_PATH | O_DIRECTORY | O_CLOEXEC));
}

// Where the link open as descriptor leads, when the rule lets it be
// followed; empty (errno set) when not.
std::string TrustedDestination(int descriptor) {
    struct stat status {};
    if (::fstat(descriptor, &status) != 0) return {};
    if (!IsTrustedOwner(status.st_uid) || status.st_nlink != 1) {
        lastOpenRefusedALink = true;
        errno = EACCES;
        return {};
    }
    std::array<char, 4096> buffer{};
    const ssize_t length = ::readlinkat(descriptor, "", buffer.data(), buffer.size());
    if (length <= 0 || static_cast<std::size_t>(length) >= buffer.size()) {
        if (length >= 0) errno = ENAMETOOLONG;
        return {};
    }
    return std::string(buffer.data(), static_cast<std::size_t>(length));
}

// A link of /proc (where /dev/fd/N leads) stands for a file a process has
// open, which may have no name (a pipe, as bash's <(...) gives) or no longer
// the one the link shows (a removed file): only the kernel can follow it, and
// it leads straight to that file, through no further link.
bool IsProcessLink(int descriptor) {
    struct statfs fileSystem {};
    return ::fstatfs(descriptor, &fileSystem) == 0 && fileSystem.f_type == PROC_SUPER_MAGIC;
}

// The walk of one path, a part at a time.
class Walk {
public:
    Walk(const std::string& path, TrustedPlace& place) : place_(place), fromRoot_(path.starts_with('/')) {
        PutBefore(parts_, path);
        if (parts_.empty()) parts_.emplace_back(".");
        directory_ = OpenWalkStart(fromRoot_);
        shown_.assign(fromRoot_ ? 1 : 0, '/');
    }

    int Open(int flags, mode_t mode) {
        if (!directory_.IsOpen()) return Stop("");
        int followed = 0;
        while (!parts_.empty()) {
            std::string part = std::move(parts_.front());
            parts_.pop_front();
            const bool last = parts_.empty();
            const int opened = RetryInterrupted([&] {
                return ::openat(directory_.Get(), part.c_str(),
                                (last ? flags : O_PATH) | O_NOFOLLOW | O_CLOEXEC, mode);
            });
            if (opened < 0 && errno != ELOOP) return last ? Reached(part, -1) : Stop(part);
            Descriptor step(opened);
            struct stat status {};
            if (step.IsOpen() && ::fstat(step.Get(), &status) != 0) return Stop(part);
            const bool atLink = !step.IsOpen() || S_ISLNK(status.st_mode);
            if (!atLink && last) return Reached(part, step.Release());
            if (!atLink) {
                if (!S_ISDIR(status.st_mode)) {
                    errno = ENOTDIR;
                    return Stop(part);
                }
                directory_ = std::move(step);
                shown_ += part + "/";
                continue;
            }
            if (++followed > MaxLinksFollowed) {
                errno = ELOOP;
                return Stop(part);
            }
            if (const int error = FollowLink(part, last, flags, mode)) return error;
        }
        errno = ENOENT;
        return Stop("");
    }

private:
    // Follows the link at part: its destination's parts go first, or, for a
    // link of /proc, the kernel follows it. 0 to go on; otherwise what Open
    // returns.
    int FollowLink(const std::string& part, bool last, int flags, mode_t mode) {
        const Descriptor link(::openat(directory_.Get(), part.c_str(), O_PATH | O_NOFOLLOW | O_CLOEXEC));
        if (!link.IsOpen()) return Stop(part);
        const std::string destination = TrustedDestination(link.Get());
        if (destination.empty()) return Stop(part);
        if (IsProcessLink(link.Get())) {
            const int through = RetryInterrupted([&] {
                return ::openat(directory_.Get(), part.c_str(), (last ? flags : O_PATH) | O_CLOEXEC, mode);
            });
            if (through < 0) return Stop(part);
            if (last) return Reached(part, through, false);
            directory_ = Descriptor(through);
            shown_ += part + "/";
            return 0;
        }
        if (destination.starts_with('/')) {
            directory_ = OpenWalkStart(true);
            shown_.assign(1, '/');
            if (!directory_.IsOpen()) return Stop(part);
        }
        PutBefore(parts_, destination);
        if (parts_.empty()) parts_.emplace_back(".");
        return 0;
    }

    // The walk ends at the last part, opened as descriptor or (-1) not.
    int Reached(const std::string& part, int descriptor, bool checkNames = true) {
        const int error = errno;
        place_.name = part;
        place_.path = shown_ + part;
        // Readable where it may be, so that it can be synced and listed.
        Descriptor readable(::openat(directory_.Get(), ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC));
        if (readable.IsOpen()) directory_ = std::move(readable);
        if (descriptor >= 0 && checkNames && !IsTrustedHardLink(descriptor, directory_.Get())) {
            ::close(descriptor);
            lastOpenRefusedALink = true;
            errno = EACCES;
            return -1;
        }
        place_.directory = std::move(directory_);
        errno = error;
        return descriptor;
    }

    int Stop(const std::string& part) {
        const int error = errno;
        std::deque<std::string> rest = parts_;
        if (!part.empty()) rest.push_front(part);
        place_.path = shown_ + Joined(rest);
        errno = error;
        return -1;
    }

    TrustedPlace& place_;
    bool fromRoot_;
    std::deque<std::string> parts_;  // still to walk
    Descriptor directory_;           // where the next part is looked up
    std::string shown_;              // the path of directory_, as walked
};

}  // namespace

bool IsTrustedHardLink(int descriptor, int directory) {
    struct stat file {};
    struct stat folder {};
    if (::fstat(descriptor, &file) != 0) return false;
    if (S_ISDIR(file.st_mode) || file.st_nlink <= 1) return true;
    return ::fstat(directory, &folder) == 0 && file.st_uid == folder.st_uid;
}

int OpenTrustedIn(const std::string& path, int flags, mode_t mode, TrustedPlace& place) {
    place = TrustedPlace{};
    lastOpenRefusedALink = false;
    if (path.empty()) {
        errno = ENOENT;
        return -1;
    }
    return Walk(path, place).Open(flags, mode);
}

bool LastOpenRefusedALink() { return lastOpenRefusedALink; }

int ChangeDirectoryTrusted(const std::string& path) {
    TrustedPlace place;
    const Descriptor directory(OpenTrustedIn(path, O_PATH, 0, place));
    struct stat status {};
    if (!directory.IsOpen() || ::fstat(directory.Get(), &status) != 0) return -1;
    if (!S_ISDIR(status.st_mode)) {
        errno = ENOTDIR;
        return -1;
    }
    return ::fchdir(directory.Get());
}

int OpenTrusted(const std::string& path, int flags, mode_t mode, std::string& target) {
    TrustedPlace place;
    const int opened = OpenTrustedIn(path, flags, mode, place);
    const int error = errno;
    target = place.path;
    errno = error;
    return opened;
}

}  // namespace platform
