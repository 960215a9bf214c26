#include "platform/standard_output.h"

#include <unistd.h>

#include <cerrno>

#include "platform/dos_error.h"
#include "platform/retry_interrupted.h"

namespace platform {

namespace {

constexpr std::size_t WriteBlock = 64 * 1024;

}  // namespace

bool StandardOutputIsTerminal() { return ::isatty(STDOUT_FILENO) == 1; }

int StandardOutput::WriteLine(std::string_view line) {
    pending_ += line;
    pending_ += "\r\n";
    return pending_.size() >= WriteBlock ? Flush() : DosOk;
}

int StandardOutput::Flush() {
    std::size_t done = 0;
    int error = DosOk;
    while (done < pending_.size()) {
        const ssize_t moved = RetryInterrupted(
            [&] { return ::write(STDOUT_FILENO, pending_.data() + done, pending_.size() - done); });
        if (moved <= 0) {
            error = moved < 0 ? DosErrorFromErrno(errno) : DosShortWrite;
            break;
        }
        done += static_cast<std::size_t>(moved);
    }
    // Unwritten bytes are dropped after a failure too, so a later Flush can return DosOk; the
    // caller must keep the first error.
    pending_.clear();
    return error;
}

}  // namespace platform
