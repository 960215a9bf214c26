// The steps that make file work survive a power cut: a file's bytes to the
// disk, and a directory's names to the disk once a file was made or renamed
// in it. Each is a file operation of the fault hook (dos_error.h), so a disk
// that refuses it is tried like any other failure.
//
// Beside them, a recorder of the steps whose order durability hangs on
// (bytes written, synced, renamed, removed), for tests that pin that order:
// a replacement's bytes are on the disk before its name is; a journal is on
// the disk before the first record it guards moves; the records are on the
// disk before the journal goes.
#pragma once

#include <functional>
#include <string>

namespace platform {

// To the disk: the file open on descriptor, the directory open on
// directory, and the directory a path is in.
int SyncDescriptor(int descriptor);
int SyncDirectory(int directory);
int SyncDirectoryOf(const std::string& path);

enum class FileStep {
    Write,          // bytes written into a file
    Cut,            // a file cut to a length
    Sync,           // a file synced
    Rename,         // a file put under a name (the step carries the new name)
    SyncDirectory,  // a directory synced (the step carries its path, "." for the current one)
    Remove,         // a name removed
};

// Test hook: called with every step and the name of the file it was made on
// (its last part). An empty function clears it; without one, noting costs
// nothing.
void RecordFileSteps(std::function<void(FileStep, const std::string&)> recorder);

// For the units that make the steps.
void NoteFileStep(FileStep step, const std::string& path);
void NoteFileStep(FileStep step, int descriptor);

}  // namespace platform
