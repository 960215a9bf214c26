#include "platform/text_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <utility>

#include "platform/dos_error.h"
#include "platform/dos_file.h"
#include "platform/retry_interrupted.h"

namespace platform {

namespace {

constexpr std::uint8_t CarriageReturn = 13;
constexpr std::uint8_t LineFeed = 10;
constexpr std::uint8_t CtrlZ = 26;

constexpr std::size_t ReadChunk = 64 * 1024;
// Lines are gathered and written in blocks of about this size: an export
// of a full bank is some ten megabytes of short lines.
constexpr std::size_t WriteBlock = 64 * 1024;

// Only a regular file is read: a FIFO or a device typed as the name (say
// /dev/zero) would wait for ever or never end, so it is refused like a
// directory, as DOS refuses a name that is no file.
int LoadWholeFile(int descriptor, std::vector<std::uint8_t>& content) {
    struct stat status {};
    if (::fstat(descriptor, &status) != 0) return DosErrorFromErrno(errno);
    if (!S_ISREG(status.st_mode)) return DosAccessDenied;
    content.reserve(static_cast<std::size_t>(status.st_size) + ReadChunk);

    for (;;) {
        const std::size_t filled = content.size();
        content.resize(filled + ReadChunk);
        const ssize_t moved = RetryInterrupted([&] { return ::read(descriptor, content.data() + filled, ReadChunk); });
        const int error = errno;
        content.resize(filled + static_cast<std::size_t>(moved > 0 ? moved : 0));
        if (moved == 0) return DosOk;
        if (moved < 0) return DosErrorFromErrno(error);
    }
}

int WriteAll(int descriptor, const std::string& bytes) {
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

// A hidden name beside the target, so that the rename stays within one
// file system and a directory listing does not show it.
std::string TemporaryPattern(const std::string& target) {
    const std::string directory = DirectoryOf(target);
    return directory + "." + target.substr(directory.size()) + ".XXXXXX";
}

// The replacement can go in place only where the old file could have been
// written: a read-only or busy target is refused as DOS would refuse it.
// A file kept as a link (say into the game's own directory) is written where
// the link points, so the link stays and the game sees the new file.
std::string FollowLinks(const std::string& path) {
    std::error_code error;
    if (!std::filesystem::is_symlink(path, error)) return path;
    const std::filesystem::path real = std::filesystem::weakly_canonical(path, error);
    return error ? path : real.string();
}

int CheckReplaceable(const std::string& target) {
    const int probe =
        RetryInterrupted([&] { return ::open(target.c_str(), O_WRONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK); });
    if (probe >= 0) {
        ::close(probe);
        return DosOk;
    }
    if (errno == ENOENT) return DosOk;  // a new file; a missing directory shows when the temporary is made
    return DosOpenError(target, errno);
}

// A file that is there and, as CheckReplaceable has shown, may be written:
// it can be rewritten in place where its directory takes no new files.
bool WritableInPlace(const std::string& target) {
    struct stat status {};
    return ::stat(target.c_str(), &status) == 0 && S_ISREG(status.st_mode);
}

mode_t ModeForReplacement(const std::string& target) {
    struct stat status {};
    if (::stat(target.c_str(), &status) == 0) return status.st_mode & 07777;
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return 0666 & ~mask;
}

int SyncDescriptor(int descriptor) {
    const int result = RetryInterrupted([&] { return ::fsync(descriptor); });
    return result == 0 ? DosOk : DosErrorFromErrno(errno);
}

// Makes the rename itself durable; the new file is in place already, so a
// failure here is not one the caller could act on.
void SyncDirectoryOf(const std::string& target) {
    const std::string directory = DirectoryOf(target);
    const int descriptor = ::open(directory.empty() ? "." : directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (descriptor < 0) return;
    SyncDescriptor(descriptor);
    ::close(descriptor);
}

}  // namespace

int TextReader::Open(const std::string& name) {
    if (const int fault = InjectedFault()) return fault;
    const std::string path = ResolveDosName(name);
    // Non-blocking, so that a FIFO without a writer cannot hold up the open;
    // a regular file, the only kind read, reads the same either way.
    const int descriptor =
        RetryInterrupted([&] { return ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK); });
    if (descriptor < 0) return DosOpenError(path, errno);

    std::vector<std::uint8_t> content;
    const int error = LoadWholeFile(descriptor, content);
    ::close(descriptor);
    if (error != DosOk) return error;

    content_ = std::move(content);
    position_ = 0;
    open_ = true;
    return DosOk;
}

int TextReader::ReadLine(std::string& line) {
    if (const int fault = InjectedFault()) return fault;
    if (!open_) return DosErrorFromErrno(EBADF);
    line.clear();
    while (position_ < content_.size()) {
        const std::uint8_t byte = content_[position_];
        if (byte == CtrlZ) break;  // stays unread: everything after it is not part of the file
        ++position_;
        if (byte == CarriageReturn) {
            if (position_ < content_.size() && content_[position_] == LineFeed) ++position_;
            break;
        }
        // Files written by editors that end lines with LF alone read line by
        // line too, instead of as one long line cut at 255 characters.
        if (byte == LineFeed) break;
        if (line.size() < MaxLineLength) line.push_back(static_cast<char>(byte));
    }
    return DosOk;
}

bool TextReader::AtEnd() const {
    return !open_ || position_ >= content_.size() || content_[position_] == CtrlZ;
}

int TextReader::Close() {
    if (const int fault = InjectedFault()) return fault;
    if (!open_) return DosErrorFromErrno(EBADF);
    content_ = {};
    position_ = 0;
    open_ = false;
    return DosOk;
}

TextWriter::~TextWriter() { Abandon(); }

int TextWriter::Create(const std::string& name) {
    if (const int fault = InjectedFault()) return fault;
    Abandon();
    const std::string resolved = ResolveDosName(name);
    if (resolved.empty()) return DosFileNotFound;
    const std::string target = FollowLinks(resolved);
    if (const int error = CheckReplaceable(target)) return error;

    std::string temporary = TemporaryPattern(target);
    const int descriptor = RetryInterrupted([&] { return ::mkostemp(temporary.data(), O_CLOEXEC); });
    if (descriptor < 0) {
        const int error = errno;
        // DOS had no directory that refuses new files, so where one does, a
        // file in it that may be written is saved by rewriting it in place.
        if ((error == EACCES || error == EPERM) && WritableInPlace(target)) {
            target_ = target;
            inPlace_ = true;
            return DosOk;
        }
        return DosOpenError(target, error);
    }

    target_ = target;
    temporary_ = temporary;
    descriptor_ = descriptor;
    return DosOk;
}

int TextWriter::WriteLine(const std::string& line) {
    if (const int fault = InjectedFault()) {
        // The line is lost as it would be by a failed write, so the file
        // must not be put in place.
        if (failure_ == DosOk) failure_ = fault;
        return fault;
    }
    if (descriptor_ < 0 && !inPlace_) return DosErrorFromErrno(EBADF);
    if (failure_ != DosOk) return failure_;
    pending_ += line;
    pending_ += "\r\n";
    // In place, nothing may touch the old file before Commit.
    if (inPlace_ || pending_.size() < WriteBlock) return DosOk;
    failure_ = WriteAll(descriptor_, pending_);
    pending_.clear();
    return failure_;
}

int TextWriter::Commit() {
    if (const int fault = InjectedFault()) {
        Abandon();
        return fault;
    }
    if (inPlace_) return CommitInPlace();
    if (descriptor_ < 0) return DosErrorFromErrno(EBADF);

    int error = failure_;
    if (error == DosOk) error = WriteAll(descriptor_, pending_);
    // A file system without modes (FAT) refuses this; the file is still good.
    if (error == DosOk) ::fchmod(descriptor_, ModeForReplacement(target_));
    if (error == DosOk) error = SyncDescriptor(descriptor_);
    if (error == DosOk && ::close(std::exchange(descriptor_, -1)) != 0 && errno != EINTR) {
        error = DosErrorFromErrno(errno);
    }
    if (error == DosOk && ::rename(temporary_.c_str(), target_.c_str()) != 0) error = DosErrorFromErrno(errno);
    if (error != DosOk) {
        Abandon();
        return error;
    }

    SyncDirectoryOf(target_);
    target_.clear();
    temporary_.clear();
    pending_.clear();
    return DosOk;
}

// The old file is emptied before the new lines are in it: a failure from
// here on leaves it cut short, which no temporary file can spare the user
// where the directory takes none.
int TextWriter::CommitInPlace() {
    int error = failure_;
    int descriptor = -1;
    if (error == DosOk) {
        descriptor =
            RetryInterrupted([&] { return ::open(target_.c_str(), O_WRONLY | O_TRUNC | O_CLOEXEC | O_NOCTTY); });
        if (descriptor < 0) error = DosOpenError(target_, errno);
    }
    if (error == DosOk) error = WriteAll(descriptor, pending_);
    if (error == DosOk) error = SyncDescriptor(descriptor);
    if (descriptor >= 0 && ::close(descriptor) != 0 && errno != EINTR && error == DosOk) {
        error = DosErrorFromErrno(errno);
    }
    Abandon();
    return error;
}

void TextWriter::Abandon() {
    if (descriptor_ >= 0) ::close(std::exchange(descriptor_, -1));
    if (!temporary_.empty()) ::unlink(temporary_.c_str());
    target_.clear();
    temporary_.clear();
    pending_.clear();
    inPlace_ = false;
    failure_ = DosOk;
}

}  // namespace platform
