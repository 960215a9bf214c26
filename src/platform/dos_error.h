// DOS error numbers as the file services leave them.
#pragma once

namespace platform {

constexpr int DosOk = 0;
constexpr int DosFileNotFound = 2;
constexpr int DosPathNotFound = 3;
constexpr int DosTooManyOpenFiles = 4;
constexpr int DosAccessDenied = 5;
constexpr int DosShortRead = 100;
constexpr int DosShortWrite = 101;

// The one table from errno to a DOS error number.
int DosErrorFromErrno(int error);

// Fault hook for tests: the k-th file operation from now (k = 1 is the next one)
// fails with the given DOS error number and does nothing else. k = 0 clears it.
void FailFileOperation(int k, int dosError);

// Called by every file operation; returns the injected error for this one, or 0.
int InjectedFault();

}  // namespace platform
