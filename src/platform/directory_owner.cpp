#include "platform/directory_owner.h"

#include <grp.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <vector>

#include "platform/dos_file.h"

namespace platform {

namespace {

// The groups user is in, its own group first; none when it is unknown.
std::vector<gid_t> GroupsOf(const struct passwd& user) {
    int count = 64;
    std::vector<gid_t> groups(static_cast<std::size_t>(count));
    if (::getgrouplist(user.pw_name, user.pw_gid, groups.data(), &count) < 0) {
        groups.resize(static_cast<std::size_t>(count));
        if (::getgrouplist(user.pw_name, user.pw_gid, groups.data(), &count) < 0) return {user.pw_gid};
    }
    groups.resize(static_cast<std::size_t>(count));
    return groups;
}

}  // namespace

DirectoryOwnerAccess AccessOfDirectoryOwner(const std::string& name) {
    const std::string path = ResolveDosName(name);
    const std::string directory = DirectoryOf(path);
    struct stat file {};
    struct stat folder {};
    if (::stat(path.c_str(), &file) != 0 || ::stat(directory.empty() ? "." : directory.c_str(), &folder) != 0) {
        return {};
    }
    DirectoryOwnerAccess access;
    access.known = true;
    access.owner = folder.st_uid;
    access.ownerName = std::to_string(folder.st_uid);
    if (folder.st_uid == 0) return access;  // root may write anything
    std::vector<gid_t> groups;
    const struct passwd* user = ::getpwuid(folder.st_uid);
    if (user != nullptr) {
        access.ownerName = user->pw_name;
        groups = GroupsOf(*user);
    }
    if (file.st_uid == folder.st_uid) {
        access.canWrite = (file.st_mode & S_IWUSR) != 0;
    } else if (std::find(groups.begin(), groups.end(), file.st_gid) != groups.end()) {
        access.canWrite = (file.st_mode & S_IWGRP) != 0;
    } else {
        access.canWrite = (file.st_mode & S_IWOTH) != 0;
    }
    return access;
}

}  // namespace platform
