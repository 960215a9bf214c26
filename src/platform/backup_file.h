// The backup kept before a bulk step replaces or cuts a file: a copy of the
// file beside it, under its name with "~" appended (the convention of GNU
// cp --backup and of text editors). One generation: the next backup of the
// same file replaces the last. The copy is a clone where the file system
// offers one (else a copy of its data, its holes kept as holes), keeps the
// file's mode (without set-uid and set-gid), owner and group, and is on disk
// when the call returns, so a crash in the step that follows cannot cost it.
#pragma once

#include <cstdint>
#include <string>

namespace platform {

// Far above any file the game can use (a full bank's export is some 16 MB):
// a larger one is no data of SparkEd's, and copying it could fill the disk.
constexpr std::int64_t LargestFileBackedUp = std::int64_t{256} * 1024 * 1024;

// path with "~" appended.
std::string BackupName(const std::string& path);

// Copies the regular file at path to BackupName(path). The DOS error number
// (0 when the backup is made): a missing file is 2, anything but a regular
// file 5, one larger than LargestFileBackedUp 8, a directory that takes
// no new file 5, a full disk 101. On failure
// the older backup, if any, stays as it was and no partial copy is left.
int MakeBackup(const std::string& path);
// The same for the file open as source, named name in the directory open as
// directory (path names it in messages): the backup goes beside it there.
int MakeBackupOf(int source, int directory, const std::string& name, const std::string& path);

}  // namespace platform
