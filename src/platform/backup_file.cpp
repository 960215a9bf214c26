#include "platform/backup_file.h"

#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <vector>

#include "platform/descriptor.h"
#include "platform/dos_error.h"
#include "platform/dos_file.h"
#include "platform/durable_steps.h"
#include "platform/file_replacement.h"
#include "platform/retry_interrupted.h"
#include "platform/trusted_open.h"

namespace platform {

namespace {

constexpr std::size_t CopyChunk = 1024 * 1024;

int WriteAllAt(int descriptor, const char* bytes, std::size_t count, off_t offset) {
    std::size_t done = 0;
    while (done < count) {
        const ssize_t moved = RetryInterrupted([&] {
            return ::pwrite(descriptor, bytes + done, count - done, offset + static_cast<off_t>(done));
        });
        if (moved < 0) return DosErrorFromErrno(errno);
        if (moved == 0) return DosShortWrite;
        done += static_cast<std::size_t>(moved);
    }
    return DosOk;
}

// The bytes of from in [start, end) copied to the same place in to.
int CopyRange(int from, int to, off_t start, off_t end, std::vector<char>& buffer) {
    while (start < end) {
        const std::size_t wanted = static_cast<std::size_t>(std::min<off_t>(end - start, static_cast<off_t>(buffer.size())));
        const ssize_t moved = RetryInterrupted([&] { return ::pread(from, buffer.data(), wanted, start); });
        if (moved < 0) return DosErrorFromErrno(errno);
        if (moved == 0) return DosShortRead;
        if (const int error = WriteAllAt(to, buffer.data(), static_cast<std::size_t>(moved), start)) return error;
        start += moved;
    }
    return DosOk;
}

// A clone shares the file's blocks until one of the two changes: no time and
// no room, where the file system offers it. Elsewhere only the file's data
// is copied, and its holes stay holes: a file of a few blocks that reads as
// gigabytes of zeros (truncate -s 5G) costs no more room than it takes.
int CopyContent(int from, int to, off_t size) {
    if (const int fault = InjectedFault()) return fault;
    NoteFileStep(FileStep::Write, to);
    if (::ioctl(to, FICLONE, from) == 0) return DosOk;
    std::vector<char> buffer(CopyChunk);
    off_t data = 0;
    while (data < size) {
        data = ::lseek(from, data, SEEK_DATA);
        if (data < 0) break;  // no data after this: the rest is a hole
        off_t hole = ::lseek(from, data, SEEK_HOLE);
        if (hole < 0) hole = size;
        if (const int error = CopyRange(from, to, data, std::min(hole, size), buffer)) return error;
        data = hole;
    }
    if (data < 0 && errno != ENXIO) return DosErrorFromErrno(errno);
    return RetryInterrupted([&] { return ::ftruncate(to, size); }) == 0 ? DosOk : DosErrorFromErrno(errno);
}

// The backup must be on the disk, name and all, before the step that
// follows changes the file it keeps.
int RenameIntoPlace(int directory, const std::string& temporary, const std::string& backup) {
    if (const int error = PutTemporaryInPlace(directory, temporary, backup)) return error;
    return SyncDirectory(directory);
}

}  // namespace

std::string BackupName(const std::string& path) { return path + "~"; }

int MakeBackup(const std::string& path) {
    if (const int fault = InjectedFault()) return fault;
    // Non-blocking, so that a FIFO put under the name cannot hold up the
    // open; a link is followed only by the rule of trusted_open.h.
    TrustedPlace place;
    const Descriptor source(
        RetryInterrupted([&] { return OpenTrustedIn(path, O_RDONLY | O_NOCTTY | O_NONBLOCK, 0, place); }));
    if (!source.IsOpen()) return DosOpenError(place.path, errno);
    return MakeBackupOf(source.Get(), place.directory.Get(), place.name, place.path);
}

int MakeBackupOf(int source, int directory, const std::string& name, const std::string& path) {
    struct stat original {};
    if (::fstat(source, &original) != 0) return DosErrorFromErrno(errno);
    if (!S_ISREG(original.st_mode)) return DosAccessDenied;
    if (original.st_size > LargestFileBackedUp) return DosFileTooLarge;

    const std::string backup = BackupName(name);
    std::string temporary;
    if (const int fault = InjectedFault()) return fault;
    Descriptor copy(CreateTemporaryIn(directory, backup, temporary));
    if (!copy.IsOpen()) return DosOpenError(BackupName(path), errno);

    int error = CopyContent(source, copy.Get(), original.st_size);
    if (error == DosOk) {
        TakeOverOwnership(copy.Get(), original);
        error = SyncDescriptor(copy.Get());
    }
    if (const int closed = copy.Close(); error == DosOk) error = closed;
    if (error == DosOk) error = RenameIntoPlace(directory, temporary, backup);
    if (error != DosOk) ::unlinkat(directory, temporary.c_str(), 0);
    return error;
}

}  // namespace platform
