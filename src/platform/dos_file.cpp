#include "platform/dos_file.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <memory>
#include <optional>
#include <utility>

#include "platform/dos_error.h"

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

// Opens path as DOS opens a file: a directory is refused even where Linux
// would hand out a descriptor for it (read-only opens).
int OpenDescriptor(const std::string& name, int flags, int& descriptor) {
    const std::string path = ResolveDosName(name);
    int opened;
    do {
        opened = ::open(path.c_str(), flags | O_CLOEXEC, 0666);
    } while (opened < 0 && errno == EINTR);
    if (opened < 0) return DosOpenError(path, errno);

    struct stat status {};
    if (::fstat(opened, &status) != 0) {
        const int error = errno;
        ::close(opened);
        return DosErrorFromErrno(error);
    }
    if (S_ISDIR(status.st_mode)) {
        ::close(opened);
        return DosAccessDenied;
    }
    descriptor = opened;
    return DosOk;
}

// Best effort: what it cannot undo stays as the failed write left it.
void CutBackTo(int descriptor, off_t length) {
    struct stat status {};
    if (::fstat(descriptor, &status) != 0 || status.st_size <= length) return;
    int result;
    do {
        result = ::ftruncate(descriptor, length);
    } while (result != 0 && errno == EINTR);
}

}  // namespace

std::string ResolveDosName(const std::string& written) {
    // DOS ignores blanks at the end of a file name.
    const std::string name = written.substr(0, written.find_last_not_of(' ') + 1);
    struct stat status {};
    if (name.empty() || ::lstat(name.c_str(), &status) == 0) return name;

    const std::size_t slash = name.rfind('/');
    const std::string directory = slash == std::string::npos ? "" : name.substr(0, slash + 1);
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

int DosOpenError(const std::string& path, int error) {
    const std::size_t slash = path.rfind('/');
    if (error == ENOENT && slash != std::string::npos) {
        const std::string directory = path.substr(0, slash == 0 ? 1 : slash);
        struct stat status {};
        if (::stat(directory.c_str(), &status) != 0 || !S_ISDIR(status.st_mode)) return DosPathNotFound;
    }
    return DosErrorFromErrno(error);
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

int DosFile::OpenReadWrite(const std::string& name) {
    if (const int fault = InjectedFault()) return fault;
    int opened = -1;
    if (const int error = OpenDescriptor(name, O_RDWR, opened)) return error;
    *this = DosFile();
    descriptor_ = opened;
    return DosOk;
}

int DosFile::OpenReadOnly(const std::string& name) {
    if (const int fault = InjectedFault()) return fault;
    int opened = -1;
    if (const int error = OpenDescriptor(name, O_RDONLY, opened)) return error;
    *this = DosFile();
    descriptor_ = opened;
    return DosOk;
}

int DosFile::Create(const std::string& name) {
    if (const int fault = InjectedFault()) return fault;
    int opened = -1;
    if (const int error = OpenDescriptor(name, O_RDWR | O_CREAT | O_TRUNC, opened)) return error;
    *this = DosFile();
    descriptor_ = opened;
    return DosOk;
}

int DosFile::ReadAt(std::int64_t offset, std::span<std::uint8_t> data) {
    if (const int fault = InjectedFault()) return fault;
    std::size_t done = 0;
    while (done < data.size()) {
        const ssize_t moved = ::pread(descriptor_, data.data() + done, data.size() - done,
                                      static_cast<off_t>(offset + static_cast<std::int64_t>(done)));
        if (moved < 0) {
            if (errno == EINTR) continue;
            return DosErrorFromErrno(errno);
        }
        if (moved == 0) return DosShortRead;
        done += static_cast<std::size_t>(moved);
    }
    return DosOk;
}

int DosFile::WriteAt(std::int64_t offset, std::span<const std::uint8_t> data) {
    if (const int fault = InjectedFault()) return fault;
    struct stat before {};
    const bool sizeKnown = ::fstat(descriptor_, &before) == 0;
    std::size_t done = 0;
    int error = DosOk;
    while (done < data.size() && error == DosOk) {
        const ssize_t moved = ::pwrite(descriptor_, data.data() + done, data.size() - done,
                                       static_cast<off_t>(offset + static_cast<std::int64_t>(done)));
        if (moved < 0 && errno == EINTR) continue;
        if (moved < 0) {
            error = DosErrorFromErrno(errno);
        } else if (moved == 0) {
            error = DosShortWrite;
        } else {
            done += static_cast<std::size_t>(moved);
        }
    }
    // A write cut short at the end of a file of records (a full disk) would
    // leave part of a record there; the file is cut back to the length it had,
    // if it can be. The write's own error is the one the caller needs.
    if (error != DosOk && done > 0 && sizeKnown) CutBackTo(descriptor_, before.st_size);
    return error;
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
    int result;
    do {
        result = ::ftruncate(descriptor_, static_cast<off_t>(size));
    } while (result != 0 && errno == EINTR);
    return result == 0 ? DosOk : DosErrorFromErrno(errno);
}

bool DosFile::IsFile(const std::string& name) const {
    struct stat open {};
    struct stat named {};
    return descriptor_ >= 0 && ::fstat(descriptor_, &open) == 0 &&
           ::stat(ResolveDosName(name).c_str(), &named) == 0 && open.st_dev == named.st_dev &&
           open.st_ino == named.st_ino;
}

int DosFile::Close() {
    if (const int fault = InjectedFault()) return fault;
    if (descriptor_ < 0) return DosErrorFromErrno(EBADF);
    // The descriptor is gone after close() whatever it reports, EINTR included.
    if (::close(std::exchange(descriptor_, -1)) != 0 && errno != EINTR) return DosErrorFromErrno(errno);
    return DosOk;
}

}  // namespace platform
