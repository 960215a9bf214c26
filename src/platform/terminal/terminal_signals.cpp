#include "platform/terminal/terminal_signals.h"

#include <fcntl.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <csignal>
#include <cstring>

namespace platform {

namespace {

// ---- State shared with the signal handlers: plain data only. ----

volatile std::sig_atomic_t endSignal = 0;
volatile std::sig_atomic_t resizeSignal = 0;
volatile std::sig_atomic_t stopSignal = 0;
volatile std::sig_atomic_t continueSignal = 0;
// Set while the terminal is taken; the crash handler restores only then.
volatile std::sig_atomic_t terminalTaken = 0;
int wakeReadFd = -1;
int wakeWriteFd = -1;
termios savedTermios{};
// Written as it stands by the crash handler, so it is built beforehand.
char resetSequence[512];
std::size_t resetLength = 0;

// Every signal whose default action ends the program and that someone may
// send it (kill, a timer, a CPU limit): each ends it as SIGTERM does, with
// the files closed and the terminal given back.
constexpr std::array EndSignals = {SIGTERM, SIGHUP,    SIGINT,  SIGQUIT, SIGUSR1,
                                   SIGUSR2, SIGALRM, SIGXCPU, SIGVTALRM, SIGPROF};
// A write to a reader that has gone, or past the file size limit, fails as
// that write's own error (101 for a file that may grow no further) instead of
// ending the program.
constexpr std::array IgnoredSignals = {SIGPIPE, SIGXFSZ};
constexpr std::array CrashSignals = {SIGSEGV, SIGABRT, SIGBUS, SIGFPE};
struct sigaction previousActions[NSIG];

void WakeWaitingLoop() {
    const int savedErrno = errno;
    const char byte = 0;
    // A full pipe already wakes the loop; nothing is lost by a failed write.
    [[maybe_unused]] const ssize_t written = write(wakeWriteFd, &byte, 1);
    errno = savedErrno;
}

extern "C" void OnEndSignal(int signal) {
    endSignal = signal;
    WakeWaitingLoop();
}

extern "C" void OnResizeSignal(int) {
    resizeSignal = 1;
    WakeWaitingLoop();
}

extern "C" void OnStopSignal(int) {
    stopSignal = 1;
    WakeWaitingLoop();
}

extern "C" void OnContinueSignal(int) {
    continueSignal = 1;
    WakeWaitingLoop();
}

extern "C" void OnCrashSignal(int signal) {
    if (terminalTaken != 0) {
        terminalTaken = 0;
        [[maybe_unused]] const ssize_t written = write(STDOUT_FILENO, resetSequence, resetLength);
        tcsetattr(STDIN_FILENO, TCSANOW, &savedTermios);
    }
    // Hand the signal on: to a handler that was there before (a sanitizer's),
    // else to the default action, which ends the process as the crash would have.
    struct sigaction next = previousActions[signal];
    if (next.sa_handler == SIG_IGN || next.sa_handler == OnCrashSignal) {
        next.sa_handler = SIG_DFL;
        next.sa_flags = 0;
    }
    sigaction(signal, &next, nullptr);
    raise(signal);
}

void Catch(int signal, void (*handler)(int)) {
    struct sigaction action {};
    action.sa_handler = handler;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    sigaction(signal, &action, &previousActions[signal]);
}

}  // namespace

bool OpenWakePipe() {
    int fds[2];
    if (pipe2(fds, O_CLOEXEC | O_NONBLOCK) != 0) {
        return false;
    }
    wakeReadFd = fds[0];
    wakeWriteFd = fds[1];
    return true;
}

void CloseWakePipe() {
    if (wakeReadFd >= 0) {
        close(wakeReadFd);
        close(wakeWriteFd);
    }
    wakeReadFd = -1;
    wakeWriteFd = -1;
}

void DrainWakePipe() {
    char bytes[64];
    while (read(wakeReadFd, bytes, sizeof bytes) > 0) {
    }
}

int WakePipeReadEnd() { return wakeReadFd; }

void InstallSignalHandlers() {
    endSignal = 0;
    resizeSignal = 0;
    stopSignal = 0;
    continueSignal = 0;
    for (const int signal : EndSignals) {
        Catch(signal, OnEndSignal);
    }
    Catch(SIGWINCH, OnResizeSignal);
    Catch(SIGTSTP, OnStopSignal);
    Catch(SIGCONT, OnContinueSignal);
    for (const int signal : CrashSignals) {
        Catch(signal, OnCrashSignal);
    }
    for (const int signal : IgnoredSignals) {
        Catch(signal, SIG_IGN);
    }
}

void RemoveSignalHandlers() {
    for (const int signal : EndSignals) {
        sigaction(signal, &previousActions[signal], nullptr);
    }
    for (const int signal : {SIGWINCH, SIGTSTP, SIGCONT}) {
        sigaction(signal, &previousActions[signal], nullptr);
    }
    for (const int signal : CrashSignals) {
        sigaction(signal, &previousActions[signal], nullptr);
    }
    for (const int signal : IgnoredSignals) {
        sigaction(signal, &previousActions[signal], nullptr);
    }
}

int EndSignalReceived() { return endSignal; }

bool ResizePending() { return resizeSignal != 0; }

namespace {

bool TakeFlag(volatile std::sig_atomic_t& flag) {
    if (flag == 0) {
        return false;
    }
    flag = 0;
    return true;
}

}  // namespace

bool TakeResize() { return TakeFlag(resizeSignal); }

bool TakeStopRequest() { return TakeFlag(stopSignal); }

bool TakeContinued() { return TakeFlag(continueSignal); }

void StopUntilContinued() {
    continueSignal = 0;
    struct sigaction standard {};
    standard.sa_handler = SIG_DFL;
    sigemptyset(&standard.sa_mask);
    struct sigaction ours {};
    sigaction(SIGTSTP, &standard, &ours);
    // A stop that a shell can see and continue with fg.
    raise(SIGTSTP);
    // The kernel discards it where no job-control shell is above the process
    // (started straight in a tmux pane or by setsid); there only SIGSTOP
    // stops it, until someone sends SIGCONT.
    if (continueSignal == 0) {
        raise(SIGSTOP);
    }
    sigaction(SIGTSTP, &ours, nullptr);
    continueSignal = 0;
}

bool SaveTerminalModes() { return tcgetattr(STDIN_FILENO, &savedTermios) == 0; }

void RestoreTerminalModes() { tcsetattr(STDIN_FILENO, TCSANOW, &savedTermios); }

void ArmCrashRestore(std::string_view sequence) {
    resetLength = std::min(sequence.size(), sizeof resetSequence);
    std::memcpy(resetSequence, sequence.data(), resetLength);
    terminalTaken = 1;
}

void DisarmCrashRestore() { terminalTaken = 0; }

}  // namespace platform
