#include "platform/dos_file.h"

#include <dirent.h>
#include <fcntl.h>
#include <langinfo.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <memory>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/cp437.h"
#include "platform/dos_error.h"
#include "platform/durable_steps.h"
#include "platform/file_replacement.h"
#include "platform/retry_interrupted.h"
#include "platform/trusted_open.h"

namespace platform {

namespace {

// DOS names compare without regard to the case of the letters A..Z.
unsigned char FoldCase(char c) {
    const auto byte = static_cast<unsigned char>(c);
    return byte >= 'a' && byte <= 'z' ? static_cast<unsigned char>(byte - 'a' + 'A') : byte;
}

bool SameIgnoringCase(const std::string& a, const std::string& b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (FoldCase(a[i]) != FoldCase(b[i])) return false;
    }
    return true;
}

struct DirectoryCloser {
    void operator()(DIR* directory) const { closedir(directory); }
};

// Beyond the last byte of the largest file of records a 32-bit position
// can reach, yet well inside what a lock may name.
constexpr off_t EditorLockOffset = off_t{1} << 62;
constexpr off_t WorkLockOffset = EditorLockOffset + 1;

// A write cut short past the end of the file (a full disk) would leave part
// of a record there; the file is cut back to the length it had.
bool CutBackTo(int descriptor, off_t length) {
    struct stat status {};
    if (::fstat(descriptor, &status) != 0) return false;
    return status.st_size <= length || RetryInterrupted([&] { return ::ftruncate(descriptor, length); }) == 0;
}

ssize_t PositionedWrite(int descriptor, const std::uint8_t* bytes, std::size_t count, off_t offset) {
    return ::pwrite(descriptor, bytes, count, offset);
}

// Moves the bytes at offset with pread or pwrite, going on after a part
// moved until all are moved or the call fails; the count moved. errno is 0
// when the file (or the disk) took no more without an error.
template <typename Byte, typename Call>
std::size_t MoveAt(int descriptor, std::int64_t offset, std::span<Byte> bytes, Call call) {
    std::size_t done = 0;
    errno = 0;
    while (done < bytes.size()) {
        const ssize_t moved = RetryInterrupted([&] {
            return call(descriptor, bytes.data() + done, bytes.size() - done,
                        static_cast<off_t>(offset + static_cast<std::int64_t>(done)));
        });
        if (moved <= 0) {
            if (moved == 0) errno = 0;
            break;
        }
        done += static_cast<std::size_t>(moved);
    }
    return done;
}

}  // namespace

std::string ResolveDosName(const std::string& written) {
    // DOS ignores blanks at the end of a file name.
    const std::string name = written.substr(0, written.find_last_not_of(' ') + 1);
    struct stat status {};
    if (name.empty() || ::lstat(name.c_str(), &status) == 0) return name;

    const std::string directory = DirectoryOf(name);
    const std::string base = name.substr(directory.size());
    if (base.empty()) return name;

    const std::unique_ptr<DIR, DirectoryCloser> listing(::opendir(directory.empty() ? "." : directory.c_str()));
    if (!listing) return name;
    std::optional<std::string> match;
    while (const dirent* entry = ::readdir(listing.get())) {
        const std::string candidate = entry->d_name;
        if (SameIgnoringCase(candidate, base) && (!match || candidate < *match)) match = candidate;
    }
    return match ? directory + *match : name;
}

std::string TypedFileName(const std::string& typed) {
    const std::string_view codeset = ::nl_langinfo(CODESET);
    return codeset == "UTF-8" ? Cp437TextToUtf8(typed) : typed;
}

bool SameFile(const std::string& name, const std::string& other) {
    struct stat first {};
    struct stat second {};
    return ::stat(ResolveDosName(name).c_str(), &first) == 0 && ::stat(ResolveDosName(other).c_str(), &second) == 0 &&
           first.st_dev == second.st_dev && first.st_ino == second.st_ino;
}

std::string DirectoryOf(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? "" : path.substr(0, slash + 1);
}

bool IsOnReadOnlyFileSystem(const std::string& name) {
    const std::string path = ResolveDosName(name);
    const std::string directory = DirectoryOf(path);
    struct statvfs status {};
    if (::statvfs(path.c_str(), &status) != 0 && ::statvfs(directory.empty() ? "." : directory.c_str(), &status) != 0) {
        return false;
    }
    return (status.f_flag & ST_RDONLY) != 0;
}

bool IsPlainFile(const std::string& name) {
    struct stat status {};
    return ::lstat(ResolveDosName(name).c_str(), &status) == 0 && S_ISREG(status.st_mode);
}

int DosOpenError(const std::string& path, int error) {
    const std::string directory = DirectoryOf(path);
    if (error == ENOENT && !directory.empty()) {
        struct stat status {};
        if (::stat(directory.c_str(), &status) != 0 || !S_ISDIR(status.st_mode)) return DosPathNotFound;
    }
    return DosErrorFromErrno(error);
}

FileIdentity IdentityOf(int descriptor) {
    struct stat status {};
    if (descriptor < 0 || ::fstat(descriptor, &status) != 0) return {};
    return {static_cast<std::uint64_t>(status.st_dev), static_cast<std::uint64_t>(status.st_ino), true};
}

FileIdentity IdentityOf(const std::string& name) {
    struct stat status {};
    if (::stat(ResolveDosName(name).c_str(), &status) != 0) return {};
    return {static_cast<std::uint64_t>(status.st_dev), static_cast<std::uint64_t>(status.st_ino), true};
}

int RemoveFile(const std::string& name) {
    if (::unlink(name.c_str()) != 0) return DosOpenError(name, errno);
    NoteFileStep(FileStep::Remove, name);
    return DosOk;
}

int RenameFile(const std::string& from, const std::string& to) {
    if (const int fault = InjectedFault()) return fault;
    if (::rename(from.c_str(), to.c_str()) != 0) return DosOpenError(from, errno);
    NoteFileStep(FileStep::Rename, to);
    return DosOk;
}

DosFile::~DosFile() {
    if (descriptor_ >= 0) ::close(descriptor_);
}

DosFile::DosFile(DosFile&& other) noexcept : descriptor_(std::exchange(other.descriptor_, -1)) {}

DosFile& DosFile::operator=(DosFile&& other) noexcept {
    if (this != &other) {
        if (descriptor_ >= 0) ::close(descriptor_);
        descriptor_ = std::exchange(other.descriptor_, -1);
    }
    return *this;
}

int DosFile::OpenReadWrite(const std::string& name) { return Open(name, O_RDWR); }

int DosFile::OpenReadOnly(const std::string& name) { return Open(name, O_RDONLY); }

int DosFile::OpenReadOnlyWithoutLinks(const std::string& name) { return Open(name, O_RDONLY, false); }

int DosFile::Create(const std::string& name) { return Open(name, O_RDWR | O_CREAT | O_TRUNC); }

// O_EXCL: a file or a link already under the name is not opened.
int DosFile::CreateNew(const std::string& name) { return Open(name, O_RDWR | O_CREAT | O_EXCL, true, 0666, true); }

int DosFile::CreatePrivate(const std::string& name) { return Open(name, O_RDWR | O_CREAT | O_EXCL, false, 0600); }

mode_t DosFile::Permissions() const {
    struct stat status {};
    return descriptor_ >= 0 && ::fstat(descriptor_, &status) == 0 ? status.st_mode & 0777 : 0666;
}

bool DosFile::IsPrivate() const {
    struct stat status {};
    return descriptor_ >= 0 && ::fstat(descriptor_, &status) == 0 &&
           (status.st_uid == 0 || status.st_uid == ::geteuid()) && status.st_nlink == 1 &&
           (status.st_mode & (S_IWGRP | S_IWOTH)) == 0;
}

int DosFile::Open(const std::string& name, int flags, bool followLinks, mode_t mode, bool giveToDirectoryOwner) {
    if (const int fault = InjectedFault()) return fault;
    // Non-blocking and without taking a terminal, so that a FIFO or a
    // device under the name can do nothing before it is refused below.
    flags |= O_NONBLOCK | O_NOCTTY;
    std::string target = ResolveDosName(name);
    TrustedPlace place;
    const int opened = followLinks ? OpenTrustedIn(target, flags, mode, place)
                                   : RetryInterrupted([&] { return ::open(target.c_str(), flags | O_NOFOLLOW | O_CLOEXEC, mode); });
    if (followLinks) target = place.path;
    if (opened < 0) return errno == ELOOP && !followLinks ? DosAccessDenied : DosOpenError(target, errno);
    if (giveToDirectoryOwner) GiveToDirectoryOwner(opened, place.directory.Get());

    struct stat status {};
    if (::fstat(opened, &status) != 0) {
        const int error = errno;
        ::close(opened);
        return DosErrorFromErrno(error);
    }
    if (!S_ISREG(status.st_mode)) {
        ::close(opened);
        return DosAccessDenied;
    }
    *this = DosFile();
    descriptor_ = opened;
    return DosOk;
}

int DosFile::ReadAt(std::int64_t offset, std::span<std::uint8_t> data) {
    std::size_t wanted = data.size();
    const int fault = InjectedFault(wanted);
    if (fault != DosOk && wanted == 0) return fault;
    const std::size_t done = MoveAt(descriptor_, offset, data.first(wanted), ::pread);
    if (fault != DosOk) return fault;
    if (done < data.size()) return errno != 0 ? DosErrorFromErrno(errno) : DosShortRead;
    return DosOk;
}

int DosFile::ReadUpTo(std::int64_t offset, std::span<std::uint8_t> data, std::size_t& moved) {
    moved = MoveAt(descriptor_, offset, data, ::pread);
    return moved < data.size() && errno != 0 ? DosErrorFromErrno(errno) : DosOk;
}

// The bytes are read first, so that a write the disk breaks off can put
// them back: a record is then its old self or its new one, never half of
// each. Only when that too fails is it said to be damaged.
int DosFile::WriteAt(std::int64_t offset, std::span<const std::uint8_t> data) {
    std::size_t wanted = data.size();
    const int fault = InjectedFault(wanted);
    return WriteDrawn(offset, data, fault, wanted);
}

int DosFile::WriteDrawn(std::int64_t offset, std::span<const std::uint8_t> data, int fault, std::size_t wanted) {
    lastWriteDamaged_ = false;
    if (fault != DosOk && wanted == 0) return fault;
    struct stat before {};
    if (::fstat(descriptor_, &before) != 0) return DosErrorFromErrno(errno);
    std::vector<std::uint8_t> old(data.size());
    const std::int64_t existing = std::clamp<std::int64_t>(before.st_size - offset, 0, static_cast<std::int64_t>(old.size()));
    old.resize(static_cast<std::size_t>(existing));
    if (MoveAt(descriptor_, offset, std::span<std::uint8_t>(old), ::pread) < old.size()) {
        return errno != 0 ? DosErrorFromErrno(errno) : DosShortRead;
    }
    const int error = WriteOrPutBack(offset, data, fault, wanted, old);
    // A write that went past the end is cut back to the length the file had.
    if (error != DosOk && !lastWriteDamaged_) lastWriteDamaged_ = !CutBackTo(descriptor_, before.st_size);
    return error;
}

int DosFile::WriteOver(std::int64_t offset, std::span<const std::uint8_t> data, std::span<const std::uint8_t> old) {
    std::size_t wanted = data.size();
    const int fault = InjectedFault(wanted);
    lastWriteDamaged_ = false;
    if (fault != DosOk && wanted == 0) return fault;
    return WriteOrPutBack(offset, data, fault, wanted, old);
}

int DosFile::WriteOrPutBack(std::int64_t offset, std::span<const std::uint8_t> data, int fault, std::size_t wanted,
                            std::span<const std::uint8_t> old) {
    NoteFileStep(FileStep::Write, descriptor_);
    const std::size_t done = MoveAt(descriptor_, offset, data.first(wanted), PositionedWrite);
    int error = fault;
    if (error == DosOk && done < data.size()) error = errno != 0 ? DosErrorFromErrno(errno) : DosShortWrite;
    if (error == DosOk || done == 0) return error;
    // Putting the old bytes back is a write of its own, which a disk that
    // is failing may refuse as well.
    std::size_t back = old.size();
    const int refused = InjectedFault(back);
    const std::size_t restored = MoveAt(descriptor_, offset, old.first(back), PositionedWrite);
    lastWriteDamaged_ = refused != DosOk || restored != old.size();
    return error;
}

FileStamp DosFile::Stamp() const {
    struct stat status {};
    if (descriptor_ < 0 || ::fstat(descriptor_, &status) != 0) return {};
    return {status.st_size, status.st_mtim.tv_sec, status.st_mtim.tv_nsec, true};
}

int DosFile::Size(std::int64_t& size) {
    if (const int fault = InjectedFault()) return fault;
    struct stat status {};
    if (::fstat(descriptor_, &status) != 0) return DosErrorFromErrno(errno);
    size = status.st_size;
    return DosOk;
}

int DosFile::Truncate(std::int64_t size) {
    if (const int fault = InjectedFault()) return fault;
    NoteFileStep(FileStep::Cut, descriptor_);
    const int result = RetryInterrupted([&] { return ::ftruncate(descriptor_, static_cast<off_t>(size)); });
    return result == 0 ? DosOk : DosErrorFromErrno(errno);
}

namespace {

// Sets (F_WRLCK, F_RDLCK) or drops (F_UNLCK) this open's lock on the one
// byte at offset; false only when another open holds it against this one.
bool SetByteLock(int descriptor, short type, off_t offset) {
    struct flock lock {};
    lock.l_type = type;
    lock.l_whence = SEEK_SET;
    lock.l_start = offset;
    lock.l_len = 1;
    if (RetryInterrupted([&] { return ::fcntl(descriptor, F_OFD_SETLK, &lock); }) == 0) return true;
    return errno != EAGAIN && errno != EACCES;
}

}  // namespace

bool DosFile::LockAgainstOtherEditors() { return SetByteLock(descriptor_, F_WRLCK, EditorLockOffset); }

bool DosFile::LockForWork(WorkLock kind, int waitMilliseconds) {
    constexpr int StepMilliseconds = 50;
    for (int waited = 0;; waited += StepMilliseconds) {
        if (SetByteLock(descriptor_, kind == WorkLock::Work ? F_WRLCK : F_RDLCK, WorkLockOffset)) return true;
        if (waited >= waitMilliseconds) return false;
        ::usleep(StepMilliseconds * 1000);
    }
}

void DosFile::UnlockWork() { SetByteLock(descriptor_, F_UNLCK, WorkLockOffset); }

bool DosFile::IsFile(const std::string& name) const {
    struct stat open {};
    struct stat named {};
    return descriptor_ >= 0 && ::fstat(descriptor_, &open) == 0 &&
           ::stat(ResolveDosName(name).c_str(), &named) == 0 && open.st_dev == named.st_dev &&
           open.st_ino == named.st_ino;
}

int DosFile::Sync() { return SyncDescriptor(descriptor_); }

int DosFile::Close() {
    if (const int fault = InjectedFault()) return fault;
    if (descriptor_ < 0) return DosErrorFromErrno(EBADF);
    // The descriptor is gone after close() whatever it reports, EINTR included.
    if (::close(std::exchange(descriptor_, -1)) != 0 && errno != EINTR) return DosErrorFromErrno(errno);
    return DosOk;
}

}  // namespace platform
