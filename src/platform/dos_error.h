// DOS error numbers as the file services leave them.
#pragma once

#include <string>
#include <string_view>

#include <cstddef>
#include <functional>

namespace platform {

constexpr int DosOk = 0;
constexpr int DosFileNotFound = 2;
constexpr int DosPathNotFound = 3;
constexpr int DosTooManyOpenFiles = 4;
constexpr int DosAccessDenied = 5;
// Not enough memory, as DOS said of a file too large to take in.
constexpr int DosFileTooLarge = 8;
constexpr int DosInvalidData = 13;
constexpr int DosShortRead = 100;
constexpr int DosShortWrite = 101;

// The one table from errno to a DOS error number.
int DosErrorFromErrno(int error);

// What a DOS error number means, in a few words ("access denied").
const char* DosErrorText(int dosError);
// A failure as messages show it: "FILE: access denied (DOS error 5)".
std::string DosFailureText(std::string_view name, int dosError);

// Fault hook for tests: the k-th file operation from now (k = 1 is the next one)
// fails with the given DOS error number and does nothing else. k = 0 clears it.
void FailFileOperation(int k, int dosError);

// How an injected fault shows, as the disk or the kernel could show it.
enum class FaultKind {
    Refused,     // the k-th operation does nothing and fails
    Short,       // the k-th operation moves half of its bytes, then fails
    FromThenOn,  // the k-th operation and every one after it fail
    ShortThenOn, // the k-th moves half of its bytes and fails, and every one after it fails
};
void InjectFileFault(int k, int dosError, FaultKind kind);

// Test hook: called on every file operation, so that a virtual clock can let
// file work take time. An empty function clears it.
void WatchFileOperations(std::function<void()> watcher);

// Called by every file operation; returns the injected error for this one, or 0.
int InjectedFault();
// The same for an operation that moves bytes: on a fault, bytes is cut to
// the part the operation moves before it fails (0 unless the fault is short).
int InjectedFault(std::size_t& bytes);

// How many file operations have consulted the hook, to count those of a run.
long FileOperationCount();

}  // namespace platform
