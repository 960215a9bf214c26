#include "platform/file_replacement.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <memory>
#include <utility>

#include "platform/dos_error.h"
#include "platform/dos_file.h"
#include "platform/durable_steps.h"
#include "platform/retry_interrupted.h"
#include "platform/trusted_open.h"

namespace platform {

namespace {

// The new bytes are gathered and written in blocks of about this size: an
// export of a full bank is some ten megabytes of short lines, and a full
// disk is still found within a few questions of the one that filled it.
constexpr std::size_t WriteBlock = 1024;

constexpr std::string_view TemporaryTag = ".sparked-";
constexpr std::size_t RandomPartLength = 6;  // the XXXXXX of mkostemp

struct DirectoryCloser {
    void operator()(DIR* directory) const { closedir(directory); }
};

std::string BaseName(const std::string& path) { return path.substr(DirectoryOf(path).size()); }

// Every temporary of this file starts so, whichever process made it.
std::string TemporaryPrefix(const std::string& target) {
    return DirectoryOf(target) + "." + BaseName(target) + std::string(TemporaryTag);
}

// The process that made a temporary of that name, or 0 when the name is
// not one of ours.
pid_t MakerOf(std::string_view rest) {
    const std::size_t dash = rest.find('-');
    if (dash == 0 || dash == std::string_view::npos || rest.size() != dash + 1 + RandomPartLength) return 0;
    pid_t pid = 0;
    for (const char c : rest.substr(0, dash)) {
        if (c < '0' || c > '9' || pid > 100'000'000) return 0;
        pid = pid * 10 + (c - '0');
    }
    return pid;
}

bool IsRunning(pid_t pid) { return pid != ::getpid() && (::kill(pid, 0) == 0 || errno != ESRCH); }

// A killed save leaves its temporary behind; the next save of the same file
// clears it away. Nothing else is touched: only names of that file's pattern
// whose maker no longer runs, and only files and links (a link as a link).
void RemoveStaleTemporaries(const std::string& target) {
    const std::string directory = DirectoryOf(target);
    const std::string prefix = BaseName(TemporaryPrefix(target));
    const std::unique_ptr<DIR, DirectoryCloser> listing(::opendir(directory.empty() ? "." : directory.c_str()));
    if (!listing) return;
    const int directoryDescriptor = ::dirfd(listing.get());
    while (const dirent* entry = ::readdir(listing.get())) {
        const std::string_view name = entry->d_name;
        if (!name.starts_with(prefix)) continue;
        const pid_t maker = MakerOf(name.substr(prefix.size()));
        if (maker == 0 || IsRunning(maker)) continue;
        struct stat status {};
        if (::fstatat(directoryDescriptor, entry->d_name, &status, AT_SYMLINK_NOFOLLOW) != 0) continue;
        if (S_ISREG(status.st_mode) || S_ISLNK(status.st_mode)) ::unlinkat(directoryDescriptor, entry->d_name, 0);
    }
}

int WriteAllAt(int descriptor, std::int64_t offset, std::string_view bytes) {
    NoteFileStep(FileStep::Write, descriptor);
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t moved = RetryInterrupted([&] {
            return ::pwrite(descriptor, bytes.data() + done, bytes.size() - done,
                            static_cast<off_t>(offset + static_cast<std::int64_t>(done)));
        });
        if (moved < 0) return DosErrorFromErrno(errno);
        if (moved == 0) return DosShortWrite;
        done += static_cast<std::size_t>(moved);
    }
    return DosOk;
}

int WriteAll(int descriptor, std::string_view bytes) {
    if (!bytes.empty()) NoteFileStep(FileStep::Write, descriptor);
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t moved =
            RetryInterrupted([&] { return ::write(descriptor, bytes.data() + done, bytes.size() - done); });
        if (moved < 0) return DosErrorFromErrno(errno);
        if (moved == 0) return DosShortWrite;
        done += static_cast<std::size_t>(moved);
    }
    return DosOk;
}

int ReadWholeFile(int descriptor, std::string& content) {
    struct stat status {};
    if (::fstat(descriptor, &status) != 0) return DosErrorFromErrno(errno);
    content.assign(static_cast<std::size_t>(status.st_size), '\0');
    std::size_t done = 0;
    while (done < content.size()) {
        const ssize_t moved = RetryInterrupted([&] {
            return ::pread(descriptor, content.data() + done, content.size() - done, static_cast<off_t>(done));
        });
        if (moved < 0) return DosErrorFromErrno(errno);
        if (moved == 0) return DosShortRead;
        done += static_cast<std::size_t>(moved);
    }
    return DosOk;
}

int Cut(int descriptor, std::size_t length) {
    NoteFileStep(FileStep::Cut, descriptor);
    const int result = RetryInterrupted([&] { return ::ftruncate(descriptor, static_cast<off_t>(length)); });
    return result == 0 ? DosOk : DosErrorFromErrno(errno);
}

mode_t ModeForNewFile() {
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return 0666 & ~mask;
}

}  // namespace

// The game, running as its own user, must still read a file that root saved
// for it. Where the owner cannot be kept (an ordinary user), the group is
// kept if it can be; the mode is set last, as a change of owner clears the
// set-id bits. A file system without owners (FAT) refuses all this, and the
// file is still good.
void TakeOverOwnership(int descriptor, const struct stat& old) {
    if (::fchown(descriptor, old.st_uid, old.st_gid) != 0 &&
        ::fchown(descriptor, static_cast<uid_t>(-1), old.st_gid) != 0) {
        // Neither owner nor group kept: the file is still good.
    }
    ::fchmod(descriptor, old.st_mode & 07777);
}

int PutTemporaryInPlace(const std::string& temporary, const std::string& target) {
    if (const int fault = InjectedFault()) return fault;
    if (::rename(temporary.c_str(), target.c_str()) != 0) return DosErrorFromErrno(errno);
    NoteFileStep(FileStep::Rename, target);
    return DosOk;
}

int CreateTemporaryBeside(const std::string& target, std::string& temporary) {
    RemoveStaleTemporaries(target);
    temporary = TemporaryPrefix(target) + std::to_string(::getpid()) + "-XXXXXX";
    return RetryInterrupted([&] { return ::mkostemp(temporary.data(), O_CLOEXEC); });
}

FileReplacement::~FileReplacement() { Abandon(); }

int FileReplacement::Begin(const std::string& name) {
    if (const int fault = InjectedFault()) return fault;
    Abandon();
    const std::string resolved = ResolveDosName(name);
    if (resolved.empty()) return DosFileNotFound;

    // Looked at through a descriptor that cannot do anything to a device or
    // a FIFO (O_PATH), and then opened for writing only if it is a file.
    std::string target;
    const int looked = OpenTrusted(resolved, O_PATH, 0, target);
    if (looked < 0 && errno != ENOENT) return DosOpenError(target, errno);
    oldExists_ = looked >= 0;
    if (oldExists_) {
        struct stat seen {};
        const bool regular = ::fstat(looked, &seen) == 0 && S_ISREG(seen.st_mode);
        ::close(looked);
        if (!regular) return DosAccessDenied;
        // Only a file that could have been written is replaced, as DOS would
        // refuse a read-only one; the same file must be there still.
        const int opened = RetryInterrupted(
            [&] { return ::open(target.c_str(), O_RDWR | O_NOFOLLOW | O_NOCTTY | O_NONBLOCK | O_CLOEXEC); });
        if (opened < 0) return DosOpenError(target, errno);
        if (::fstat(opened, &old_) != 0 || old_.st_dev != seen.st_dev || old_.st_ino != seen.st_ino) {
            ::close(opened);
            return DosAccessDenied;
        }
        oldDescriptor_ = opened;
    }

    std::string temporary;
    const int descriptor = CreateTemporaryBeside(target, temporary);
    target_ = target;
    if (descriptor >= 0) {
        temporary_ = temporary;
        descriptor_ = descriptor;
        return DosOk;
    }
    const int error = errno;
    // DOS had no directory that refuses new files, so where one does, a
    // file in it that may be written is saved by rewriting it in place.
    if ((error == EACCES || error == EPERM) && oldExists_) {
        inPlace_ = true;
        return DosOk;
    }
    Abandon();
    return DosOpenError(target, error);
}

int FileReplacement::Append(std::string_view bytes) {
    std::size_t taken = bytes.size();
    if (const int fault = InjectedFault(taken)) {
        // What the failed write would have lost must not be put in place.
        if (failure_ == DosOk) failure_ = fault;
        return fault;
    }
    if (target_.empty()) return DosErrorFromErrno(EBADF);
    if (failure_ != DosOk) return failure_;
    pending_ += bytes;
    // In place, nothing may touch the old file before Commit.
    if (inPlace_ || pending_.size() < WriteBlock) return DosOk;
    failure_ = WriteAll(descriptor_, pending_);
    pending_.clear();
    return failure_;
}

int FileReplacement::Complete() {
    if (target_.empty()) return DosErrorFromErrno(EBADF);
    if (failure_ != DosOk || inPlace_) return failure_;
    failure_ = WriteAll(descriptor_, pending_);
    pending_.clear();
    if (failure_ == DosOk) failure_ = SyncDescriptor(descriptor_);
    return failure_;
}

int FileReplacement::Commit() {
    std::size_t taken = pending_.size();
    const int fault = InjectedFault(taken);
    int error = DosOk;
    if (target_.empty()) {
        error = fault != DosOk ? fault : DosErrorFromErrno(EBADF);
    } else if (failure_ != DosOk) {
        error = failure_;
    } else if (inPlace_ && fault != DosOk && taken > 0) {
        // A short fault writes part of the new bytes over the old ones for
        // real, so that putting them back is what gets tried.
        error = CommitInPlace(std::string_view(pending_).substr(0, taken), fault);
    } else if (fault != DosOk) {
        error = fault;
    } else if (inPlace_) {
        error = CommitInPlace(pending_, DosOk);
    } else {
        error = CommitThroughTemporary();
    }
    const bool damaged = damaged_;
    Abandon();
    damaged_ = damaged;
    return error;
}

int FileReplacement::CommitThroughTemporary() {
    int error = WriteAll(descriptor_, pending_);
    if (error == DosOk) {
        if (oldExists_) {
            TakeOverOwnership(descriptor_, old_);
        } else {
            ::fchmod(descriptor_, ModeForNewFile());
        }
        error = SyncDescriptor(descriptor_);
    }
    if (error == DosOk && ::close(std::exchange(descriptor_, -1)) != 0 && errno != EINTR) {
        error = DosErrorFromErrno(errno);
    }
    if (error == DosOk) error = PutTemporaryInPlace(temporary_, target_);
    if (error != DosOk) return error;
    temporary_.clear();  // it is the file now
    // Makes the rename itself durable. The new file is in place already and
    // what the old one held is gone from the name, so a failure here is not
    // one the caller could act on.
    SyncDirectoryOf(target_);
    return DosOk;
}

// The new bytes go over the old ones, and the file is cut to their length
// only then; on a failure the old bytes, read first, are written back. A
// kill in the middle still leaves the file torn, which no temporary can
// spare the user where the directory takes none.
int FileReplacement::CommitInPlace(std::string_view bytes, int failAfterWrite) {
    std::string old;
    if (const int error = ReadWholeFile(oldDescriptor_, old)) return error;
    int error = WriteAllAt(oldDescriptor_, 0, bytes);
    if (error == DosOk) error = failAfterWrite;
    if (error == DosOk) error = Cut(oldDescriptor_, bytes.size());
    if (error == DosOk) error = SyncDescriptor(oldDescriptor_);
    if (error == DosOk) return DosOk;

    damaged_ = WriteAllAt(oldDescriptor_, 0, old) != DosOk || Cut(oldDescriptor_, old.size()) != DosOk ||
               SyncDescriptor(oldDescriptor_) != DosOk;
    return error;
}

void FileReplacement::Abandon() {
    if (descriptor_ >= 0) ::close(std::exchange(descriptor_, -1));
    if (oldDescriptor_ >= 0) ::close(std::exchange(oldDescriptor_, -1));
    if (!temporary_.empty()) ::unlink(temporary_.c_str());
    target_.clear();
    temporary_.clear();
    pending_.clear();
    inPlace_ = false;
    oldExists_ = false;
    failure_ = DosOk;
    damaged_ = false;
}

void RemoveStaleTemporariesOf(const std::string& name) {
    std::string target;
    const int looked = OpenTrusted(ResolveDosName(name), O_PATH, 0, target);
    if (looked >= 0) ::close(looked);
    if (looked >= 0 || errno == ENOENT) RemoveStaleTemporaries(target);
}

int ReplaceWholeFile(const std::string& name, std::string_view content) {
    FileReplacement replacement;
    if (const int error = replacement.Begin(name)) return error;
    if (const int error = replacement.Append(content)) return error;
    return replacement.Commit();
}

}  // namespace platform
