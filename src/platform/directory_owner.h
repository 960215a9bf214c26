// Whether the user who owns a file's directory may write the file. In a
// board directory that user is the game's, which must be able to update
// the data files it plays from.
#pragma once

#include <sys/types.h>

#include <string>

namespace platform {

struct DirectoryOwnerAccess {
    bool known = false;     // the file and its directory could be looked at
    bool canWrite = true;
    uid_t owner = 0;        // the directory's owner
    std::string ownerName;  // that user's name, or the number when it has none
};

DirectoryOwnerAccess AccessOfDirectoryOwner(const std::string& name);

}  // namespace platform
