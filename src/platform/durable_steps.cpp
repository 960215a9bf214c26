#include "platform/durable_steps.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <utility>

#include "platform/dos_error.h"
#include "platform/dos_file.h"
#include "platform/retry_interrupted.h"

namespace platform {

namespace {

std::function<void(FileStep, const std::string&)> stepRecorder;

std::string LastPart(const std::string& path) {
    const std::size_t slash = path.find_last_of('/');
    return slash == std::string::npos || slash + 1 == path.size() ? path : path.substr(slash + 1);
}

// The name the descriptor is open on now, as the kernel knows it.
std::string NameOf(int descriptor) {
    const std::string link = "/proc/self/fd/" + std::to_string(descriptor);
    std::string target(4096, '\0');
    const ssize_t length = ::readlink(link.c_str(), target.data(), target.size());
    if (length < 0) return "(descriptor " + std::to_string(descriptor) + ")";
    target.resize(static_cast<std::size_t>(length));
    return LastPart(target);
}

}  // namespace

int SyncDescriptor(int descriptor) {
    if (const int fault = InjectedFault()) return fault;
    NoteFileStep(FileStep::Sync, descriptor);
    return RetryInterrupted([&] { return ::fsync(descriptor); }) == 0 ? DosOk : DosErrorFromErrno(errno);
}

int SyncDirectory(int directory) {
    if (const int fault = InjectedFault()) return fault;
    NoteFileStep(FileStep::SyncDirectory, directory);
    return RetryInterrupted([&] { return ::fsync(directory); }) == 0 ? DosOk : DosErrorFromErrno(errno);
}

int SyncDirectoryOf(const std::string& path) {
    const std::string directory = DirectoryOf(path).empty() ? std::string(".") : DirectoryOf(path);
    const int descriptor = RetryInterrupted(
        [&] { return ::open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC); });
    if (descriptor < 0) return DosErrorFromErrno(errno);
    const int error = SyncDirectory(descriptor);
    ::close(descriptor);
    return error;
}

void RecordFileSteps(std::function<void(FileStep, const std::string&)> recorder) {
    stepRecorder = std::move(recorder);
}

void NoteFileStep(FileStep step, const std::string& path) {
    if (stepRecorder) stepRecorder(step, LastPart(path));
}

void NoteFileStep(FileStep step, int descriptor) {
    if (stepRecorder) stepRecorder(step, NameOf(descriptor));
}

}  // namespace platform
