#include "platform/backup_file.h"

#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <utility>
#include <vector>

#include "platform/dos_error.h"
#include "platform/dos_file.h"
#include "platform/durable_steps.h"
#include "platform/file_replacement.h"
#include "platform/retry_interrupted.h"
#include "platform/trusted_open.h"

namespace platform {

namespace {

constexpr std::size_t CopyChunk = 1024 * 1024;

class Descriptor {
public:
    explicit Descriptor(int descriptor) : descriptor_(descriptor) {}
    ~Descriptor() { Close(); }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;

    int Get() const { return descriptor_; }
    // The error number of the close, 0 when it went well.
    int Close() {
        if (descriptor_ < 0) return DosOk;
        const int result = ::close(std::exchange(descriptor_, -1));
        return result != 0 && errno != EINTR ? DosErrorFromErrno(errno) : DosOk;
    }

private:
    int descriptor_;
};

int WriteAll(int descriptor, const char* bytes, std::size_t count) {
    std::size_t done = 0;
    while (done < count) {
        const ssize_t moved = RetryInterrupted([&] { return ::write(descriptor, bytes + done, count - done); });
        if (moved < 0) return DosErrorFromErrno(errno);
        if (moved == 0) return DosShortWrite;
        done += static_cast<std::size_t>(moved);
    }
    return DosOk;
}

// A clone shares the file's blocks until one of the two changes: no time and
// no room, where the file system offers it. Elsewhere the bytes are copied.
int CopyContent(int from, int to) {
    if (const int fault = InjectedFault()) return fault;
    NoteFileStep(FileStep::Write, to);
    if (::ioctl(to, FICLONE, from) == 0) return DosOk;
    std::vector<char> buffer(CopyChunk);
    for (;;) {
        const ssize_t moved = RetryInterrupted([&] { return ::read(from, buffer.data(), buffer.size()); });
        if (moved < 0) return DosErrorFromErrno(errno);
        if (moved == 0) return DosOk;
        if (const int error = WriteAll(to, buffer.data(), static_cast<std::size_t>(moved))) return error;
    }
}

// The backup must be on the disk, name and all, before the step that
// follows changes the file it keeps.
int RenameIntoPlace(const std::string& temporary, const std::string& backup) {
    if (const int error = PutTemporaryInPlace(temporary, backup)) return error;
    return SyncDirectoryOf(backup);
}

}  // namespace

std::string BackupName(const std::string& path) { return path + "~"; }

int MakeBackup(const std::string& path) {
    if (const int fault = InjectedFault()) return fault;
    // Non-blocking, so that a FIFO put under the name cannot hold up the
    // open; a link is followed only by the rule of trusted_open.h.
    Descriptor source(RetryInterrupted([&] { return OpenTrusted(path, O_RDONLY | O_NOCTTY | O_NONBLOCK); }));
    if (source.Get() < 0) return DosOpenError(path, errno);
    struct stat original {};
    if (::fstat(source.Get(), &original) != 0) return DosErrorFromErrno(errno);
    if (!S_ISREG(original.st_mode)) return DosAccessDenied;

    const std::string backup = BackupName(path);
    std::string temporary;
    if (const int fault = InjectedFault()) return fault;
    Descriptor copy(CreateTemporaryBeside(backup, temporary));
    if (copy.Get() < 0) return DosOpenError(backup, errno);

    int error = CopyContent(source.Get(), copy.Get());
    if (error == DosOk) {
        TakeOverOwnership(copy.Get(), original);
        error = SyncDescriptor(copy.Get());
    }
    if (const int closed = copy.Close(); error == DosOk) error = closed;
    if (error == DosOk) error = RenameIntoPlace(temporary, backup);
    if (error != DosOk) ::unlink(temporary.c_str());
    return error;
}

}  // namespace platform
