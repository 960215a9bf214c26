#include "platform/dos_error.h"

#include <cerrno>
#include <utility>

namespace platform {

namespace {

// Kept out of the header, yet callers can still receive 6, through EBADF.
constexpr int DosInvalidHandle = 6;

struct ErrnoMapping {
    int error;
    int dosError;
};

// Everything the callers tell apart; any other failure reads as access
// denied, the answer DOS gives for most refusals.
constexpr ErrnoMapping ErrnoTable[] = {
    {ENOENT, DosFileNotFound},
    {ENOTDIR, DosPathNotFound},
    {ENAMETOOLONG, DosPathNotFound},
    {ELOOP, DosPathNotFound},
    {EMFILE, DosTooManyOpenFiles},
    {ENFILE, DosTooManyOpenFiles},
    {EBADF, DosInvalidHandle},  // the file is not open
    {EACCES, DosAccessDenied},
    {EPERM, DosAccessDenied},
    {EISDIR, DosAccessDenied},
    {EROFS, DosAccessDenied},
    {ETXTBSY, DosAccessDenied},
    {ENOSPC, DosShortWrite},
    {EDQUOT, DosShortWrite},
    {EFBIG, DosShortWrite},
    {EPIPE, DosShortWrite},  // the reader of a pipe went away: no refusal
};

struct ErrorText {
    int dosError;
    const char* text;
};

constexpr ErrorText ErrorTexts[] = {
    {DosFileNotFound, "file not found"},
    {DosPathNotFound, "path not found"},
    {DosTooManyOpenFiles, "too many open files"},
    {DosAccessDenied, "access denied"},
    {DosFileTooLarge, "file too large"},
    {DosInvalidHandle, "file not open"},
    {DosInvalidData, "invalid data"},
    {DosShortRead, "read failed"},
    {DosShortWrite, "write failed or disk full"},
};

// Operations left until the fault strikes; 0 means none is armed, so a one-time fault disarms
// itself by reaching 0.
int faultCountdown = 0;
int faultError = 0;
FaultKind faultKind = FaultKind::Refused;
bool faultPersists = false;  // a FromThenOn fault has come due
long operationCount = 0;
std::function<void()> fileOperationWatcher;

}  // namespace

int DosErrorFromErrno(int error) {
    if (error == 0) return DosOk;
    for (const ErrnoMapping& mapping : ErrnoTable) {
        if (mapping.error == error) return mapping.dosError;
    }
    return DosAccessDenied;
}

const char* DosErrorText(int dosError) {
    for (const ErrorText& entry : ErrorTexts) {
        if (entry.dosError == dosError) return entry.text;
    }
    return "failed";
}

std::string DosFailureText(std::string_view name, int dosError) {
    return std::string(name) + ": " + DosErrorText(dosError) + " (DOS error " + std::to_string(dosError) + ")";
}

void FailFileOperation(int k, int dosError) { InjectFileFault(k, dosError, FaultKind::Refused); }

void InjectFileFault(int k, int dosError, FaultKind kind) {
    faultCountdown = k > 0 ? k : 0;
    faultError = dosError;
    faultKind = kind;
    // Without this reset, arming a new fault or clearing with k = 0 would not end a FromThenOn
    // fault already due.
    faultPersists = false;
}

int InjectedFault(std::size_t& bytes) {
    ++operationCount;
    if (fileOperationWatcher) fileOperationWatcher();
    if (faultPersists) {
        bytes = 0;
        return faultError;
    }
    if (faultCountdown == 0) return DosOk;
    if (--faultCountdown != 0) return DosOk;
    if (faultKind == FaultKind::FromThenOn || faultKind == FaultKind::ShortThenOn) faultPersists = true;
    bytes = faultKind == FaultKind::Short || faultKind == FaultKind::ShortThenOn ? bytes / 2 : 0;
    return faultError;
}

void WatchFileOperations(std::function<void()> watcher) { fileOperationWatcher = std::move(watcher); }

int InjectedFault() {
    std::size_t none = 0;
    return InjectedFault(none);
}

long FileOperationCount() { return operationCount; }

}  // namespace platform
