// Signals and giving the terminal back. The handlers only set flags and wake
// the waiting loop through a pipe; the loop acts on them. A crash cannot wait
// for the loop, so its handler writes a reset sequence built beforehand and
// puts back the terminal modes saved at the start.
#pragma once

#include <string_view>

namespace platform {

// The pipe a signal writes to so that a wait on the terminal ends at once.
bool OpenWakePipe();
void CloseWakePipe();
void DrainWakePipe();
int WakePipeReadEnd();

// Clears the flags of an earlier run, catches the end, resize, stop,
// continue and crash signals and ignores SIGPIPE and SIGXFSZ;
// RemoveSignalHandlers puts the previous handlers back.
void InstallSignalHandlers();
void RemoveSignalHandlers();

// The ending signal that came (SIGTERM, SIGHUP, SIGINT, SIGQUIT, ...), or 0.
int EndSignalReceived();
// A resize came and has not been taken yet.
bool ResizePending();
// True once per resize that came.
bool TakeResize();

// True once per SIGTSTP that came: the program is to give the terminal back
// and stop.
bool TakeStopRequest();
// True once per SIGCONT that came and StopUntilContinued has not taken: the
// program was stopped from outside (SIGSTOP) and goes on.
bool TakeContinued();
// Stops the process as a job-control stop does, and returns once it has been
// continued.
void StopUntilContinued();

// Saves the terminal modes that Start changes, and puts them back.
bool SaveTerminalModes();
void RestoreTerminalModes();

// From ArmCrashRestore until DisarmCrashRestore, a crash writes resetSequence
// (cut to a fixed room) and restores the saved terminal modes.
void ArmCrashRestore(std::string_view resetSequence);
void DisarmCrashRestore();

}  // namespace platform
