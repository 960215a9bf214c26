#include "platform/file_replacement.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <memory>
#include <random>
#include <utility>

#include "platform/backup_file.h"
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
constexpr std::size_t RandomPartLength = 6;

struct DirectoryCloser {
    void operator()(DIR* directory) const { closedir(directory); }
};

// Every temporary of this file starts so, whichever process made it.
std::string TemporaryPrefix(const std::string& name) { return "." + name + std::string(TemporaryTag); }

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
void RemoveStaleTemporaries(int directory, const std::string& name) {
    const std::string prefix = TemporaryPrefix(name);
    const int listed = ::openat(directory, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (listed < 0) return;
    const std::unique_ptr<DIR, DirectoryCloser> listing(::fdopendir(listed));
    if (!listing) {
        ::close(listed);
        return;
    }
    while (const dirent* entry = ::readdir(listing.get())) {
        const std::string_view entryName = entry->d_name;
        if (!entryName.starts_with(prefix)) continue;
        const pid_t maker = MakerOf(entryName.substr(prefix.size()));
        if (maker == 0 || IsRunning(maker)) continue;
        struct stat status {};
        if (::fstatat(directory, entry->d_name, &status, AT_SYMLINK_NOFOLLOW) != 0) continue;
        if (S_ISREG(status.st_mode) || S_ISLNK(status.st_mode)) ::unlinkat(directory, entry->d_name, 0);
    }
}

// Six characters no other temporary of the file is likely to have.
std::string RandomPart() {
    static constexpr std::string_view Letters = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    std::random_device source;
    std::string part;
    for (std::size_t i = 0; i < RandomPartLength; ++i) part += Letters[source() % Letters.size()];
    return part;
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

// The permission bits given, as far as the process's umask lets them.
mode_t ModeForNewFile(mode_t permissions) {
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return permissions & 0777 & ~mask;
}

}  // namespace

// The game, running as its own user, must still read a file that root saved
// for it. Where the owner cannot be kept (an ordinary user), the group is
// kept if it can be; the mode is set last, as a change of owner clears the
// set-id bits. Those bits are never carried over: a set-uid program planted
// under the name would otherwise come back as one whose bytes are the new
// file's. A file system without owners (FAT) refuses all this, and the file
// is still good.
void TakeOverOwnership(int descriptor, const struct stat& old) {
    if (::fchown(descriptor, old.st_uid, old.st_gid) != 0 &&
        ::fchown(descriptor, static_cast<uid_t>(-1), old.st_gid) != 0) {
        // Neither owner nor group kept: the file is still good.
    }
    ::fchmod(descriptor, old.st_mode & 0777);
}

int PutTemporaryInPlace(int directory, const std::string& temporary, const std::string& name) {
    if (const int fault = InjectedFault()) return fault;
    if (::renameat(directory, temporary.c_str(), directory, name.c_str()) != 0) return DosErrorFromErrno(errno);
    NoteFileStep(FileStep::Rename, name);
    return DosOk;
}

// Root makes a file in a directory of the game's user for that user: the
// game, running as its owner, must be able to update it.
void GiveToDirectoryOwner(int descriptor, int directory) {
    struct stat folder {};
    if (::geteuid() != 0 || ::fstat(directory, &folder) != 0) return;
    if (::fchown(descriptor, folder.st_uid, folder.st_gid) != 0) {
        // A file system without owners: the file is still good.
    }
}

int CreateTemporaryIn(int directory, const std::string& name, std::string& temporary) {
    RemoveStaleTemporaries(directory, name);
    const std::string prefix = TemporaryPrefix(name) + std::to_string(::getpid()) + "-";
    for (int attempt = 0; attempt < 100; ++attempt) {
        temporary = prefix + RandomPart();
        const int made = RetryInterrupted([&] {
            return ::openat(directory, temporary.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
        });
        if (made >= 0 || errno != EEXIST) return made;
    }
    return -1;
}

FileReplacement::~FileReplacement() { Abandon(); }

int FileReplacement::Begin(const std::string& name, const NewFileRule& rule) {
    if (const int fault = InjectedFault()) return fault;
    Abandon();
    const std::string resolved = ResolveDosName(name);
    if (resolved.empty()) return DosFileNotFound;
    rule_ = rule;

    // Looked at through a descriptor that cannot do anything to a device or
    // a FIFO (O_PATH), and then opened for writing only if it is a file.
    TrustedPlace place;
    const int looked = OpenTrustedIn(resolved, O_PATH, 0, place);
    if (looked < 0 && (errno != ENOENT || !place.directory.IsOpen())) return DosOpenError(place.path, errno);
    oldExists_ = looked >= 0;
    if (oldExists_) {
        struct stat seen {};
        const bool regular = ::fstat(looked, &seen) == 0 && S_ISREG(seen.st_mode);
        ::close(looked);
        // Only a file that could have been written is replaced, as DOS would
        // refuse a read-only one, whoever asks: root included.
        if (!regular || (seen.st_mode & 0222) == 0) return DosAccessDenied;
        // The same file must be there still.
        const int opened = RetryInterrupted([&] {
            return ::openat(place.directory.Get(), place.name.c_str(),
                            O_RDWR | O_NOFOLLOW | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
        });
        if (opened < 0) return DosOpenError(place.path, errno);
        if (::fstat(opened, &old_) != 0 || old_.st_dev != seen.st_dev || old_.st_ino != seen.st_ino) {
            ::close(opened);
            return DosAccessDenied;
        }
        oldDescriptor_ = opened;
    }

    std::string temporary;
    const int descriptor = CreateTemporaryIn(place.directory.Get(), place.name, temporary);
    const int error = errno;
    target_ = place.path;
    name_ = place.name;
    directory_ = std::move(place.directory);
    if (descriptor >= 0) {
        temporary_ = temporary;
        descriptor_ = descriptor;
        return DosOk;
    }
    // DOS had no directory that refuses new files, so where one does, a
    // file in it that may be written is saved by rewriting it in place.
    if ((error == EACCES || error == EPERM) && oldExists_) {
        inPlace_ = true;
        return DosOk;
    }
    Abandon();
    return DosOpenError(place.path, error);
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
            if (rule_.forDirectoryOwner) GiveToDirectoryOwner(descriptor_, directory_.Get());
            ::fchmod(descriptor_, ModeForNewFile(rule_.permissions));
        }
        error = SyncDescriptor(descriptor_);
    }
    if (error == DosOk && ::close(std::exchange(descriptor_, -1)) != 0 && errno != EINTR) {
        error = DosErrorFromErrno(errno);
    }
    if (error == DosOk) error = PutTemporaryInPlace(directory_.Get(), temporary_, name_);
    if (error != DosOk) return error;
    temporary_.clear();  // it is the file now
    // Makes the rename itself durable. The new file is in place already and
    // what the old one held is gone from the name, so a failure here is not
    // one the caller could act on.
    SyncDirectory(directory_.Get());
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
    if (!temporary_.empty()) ::unlinkat(directory_.Get(), temporary_.c_str(), 0);
    directory_.Close();
    target_.clear();
    name_.clear();
    temporary_.clear();
    pending_.clear();
    inPlace_ = false;
    oldExists_ = false;
    failure_ = DosOk;
    damaged_ = false;
}

void RemoveStaleTemporariesOf(const std::string& name) {
    TrustedPlace place;
    const int looked = OpenTrustedIn(ResolveDosName(name), O_PATH, 0, place);
    if (looked >= 0) ::close(looked);
    if (place.directory.IsOpen()) RemoveStaleTemporaries(place.directory.Get(), place.name);
}

int FileReplacement::BackUpOldFile() {
    // Counted as MakeBackup's open of the file is.
    if (const int fault = InjectedFault()) return fault;
    if (!oldExists_ || oldDescriptor_ < 0) return DosErrorFromErrno(EBADF);
    return MakeBackupOf(oldDescriptor_, directory_.Get(), name_, target_);
}

int ReplaceWholeFile(const std::string& name, std::string_view content, const NewFileRule& rule) {
    FileReplacement replacement;
    if (const int error = replacement.Begin(name, rule)) return error;
    if (const int error = replacement.Append(content)) return error;
    return replacement.Commit();
}

}  // namespace platform
