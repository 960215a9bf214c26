// Replacing a whole file (the question text file, SPARKIT.CFG, a backup)
// so that a failure or a kill at any moment leaves the old file or the new
// one, never a torn one. The new bytes go to a temporary file (mode 0600)
// beside the old one, which takes the old file's owner, group and mode (never
// its set-uid or set-gid bit) and is then renamed over it. The directory is
// found once, when the replacement begins, and every step after (the
// temporary, the rename, the backup) is taken in it, never by the path
// again. The temporary's name says whose it is:
//     .<file name>.sparked-<process id>-<six characters>
// and those a killed run left of the same file are removed when the next
// replacement of it begins. Only a regular file or a new name is replaced: a
// device, a FIFO, a socket or a directory under that name is refused (5),
// and links are followed by the rule of trusted_open.h; a file that no one
// may write (no write bit) is refused too. Where the directory
// takes no new files, a file that may be written is rewritten in place, and
// a failure there puts its old bytes back.
#pragma once

#include <sys/stat.h>

#include <string>
#include <string_view>

#include "platform/descriptor.h"

namespace platform {

// How a file that is not there yet is made (an old file's owner, group and
// mode are kept).
struct NewFileRule {
    mode_t permissions = 0666;  // as far as the process's umask lets them
    // Made by root, it goes to the owner and group of its directory: a file
    // the game, running as that user, must update (SPARKIT.CFG).
    bool forDirectoryOwner = false;
};

class FileReplacement {
public:
    FileReplacement() = default;
    ~FileReplacement();
    FileReplacement(const FileReplacement&) = delete;
    FileReplacement& operator=(const FileReplacement&) = delete;

    // Checks the name (a DOS name, see dos_file.h) and makes the temporary;
    // a file new under the name is made by the rule.
    int Begin(const std::string& name, const NewFileRule& rule = {});
    // A file was there under the name, which Commit replaces.
    bool Replacing() const { return oldExists_; }
    // Keeps the old file, the very one Begin found, as its backup in the
    // same directory (backup_file.h); the DOS error number, or 0.
    int BackUpOldFile();
    // The next bytes of the new file; the first error sticks, and Commit
    // then refuses.
    int Append(std::string_view bytes);
    // Writes what is gathered and puts the temporary on the disk, so that
    // what the caller does next (rotating a backup) waits until the new file
    // is whole; in place nothing may be written before Commit. The first
    // error, which Commit then gives too.
    int Complete();
    // Puts the new file in place. On any failure the old file stays as it
    // was (or, in place, is written back) and no temporary is left.
    int Commit();
    // Drops the new file; the old one stays as it was.
    void Abandon();

    // After a failed Commit in place: the old bytes could not all be put
    // back, so the file may be damaged.
    bool LeftDamaged() const { return damaged_; }

private:
    int CommitThroughTemporary();
    // Writes bytes over the old file; failAfterWrite stands for a write
    // that the disk refused after those bytes.
    int CommitInPlace(std::string_view bytes, int failAfterWrite);

    std::string target_;     // the path, for messages
    Descriptor directory_;   // where the file is, found once
    std::string name_;       // its name there
    std::string temporary_;  // the temporary's name there
    NewFileRule rule_;
    int descriptor_ = -1;     // the temporary
    int oldDescriptor_ = -1;  // the old file, read and written in place
    struct stat old_ {};      // its owner, group and mode
    bool inPlace_ = false;
    bool oldExists_ = false;
    std::string pending_;  // bytes not yet written
    int failure_ = 0;      // the first error; once set, Commit refuses
    bool damaged_ = false;
};

// The file holds exactly content afterwards, or (on an error) what it held.
int ReplaceWholeFile(const std::string& name, std::string_view content, const NewFileRule& rule = {});

// Removes what killed replacements of the DOS name left (see above), as the
// next replacement of it would; start-up calls it for the files it knows.
void RemoveStaleTemporariesOf(const std::string& name);

// The pieces of a replacement, for other units that put a file in place
// (the backups of backup_file.h):
// A new, empty temporary (mode 0600) beside the file name in directory,
// named by the rule above, once the temporaries a killed run left of it are
// gone. Its descriptor, with its name in temporary; -1 with errno set on
// failure.
int CreateTemporaryIn(int directory, const std::string& name, std::string& temporary);
// Renames the temporary in directory, whose bytes are on the disk, over name.
int PutTemporaryInPlace(int directory, const std::string& temporary, const std::string& name);
// The new file takes the old one's owner, group and mode, as far as this
// user may give them; never the set-uid or set-gid bit.
void TakeOverOwnership(int descriptor, const struct stat& old);
// A file root makes goes to the owner and group of its directory (the
// game's user, who must be able to update it); anyone else keeps it.
void GiveToDirectoryOwner(int descriptor, int directory);

}  // namespace platform
