// Hard links made for real by the game's user (user 65534), as an attacker
// would make them. The kernel refuses such a link to a file that user may
// not write where fs.protected_hardlinks is 1, so it is set to 0 for the
// moment of the link and put back at once; a lock keeps tests running side
// by side from putting back one another's value.
#pragma once

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <fstream>
#include <string>

#include "support/child_process.h"

namespace testing_support {

constexpr const char* ProtectedHardLinks = "/proc/sys/fs/protected_hardlinks";

inline std::string ReadSetting(const char* path) {
    std::ifstream in(path);
    std::string value;
    in >> value;
    return value;
}

inline bool WriteSetting(const char* path, const std::string& value) {
    std::ofstream out(path);
    out << value << '\n';
    out.close();
    return static_cast<bool>(out);
}

// Makes to a second name of from (a link as a link), as user 65534 with
// protected_hardlinks off. 0, or the errno of the failed link.
inline int LinkAsNobody(const std::string& from, const std::string& to) {
    const int lock = ::open("/tmp/sparked-tests-protected-hardlinks.lock", O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (lock < 0 || ::flock(lock, LOCK_EX) != 0) return EPERM;
    const std::string before = ReadSetting(ProtectedHardLinks);
    const bool unprotected = WriteSetting(ProtectedHardLinks, "0");
    const int error = RunAsNobody([&] { return ::linkat(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), 0) == 0 ? 0 : errno; });
    if (unprotected) WriteSetting(ProtectedHardLinks, before);
    ::close(lock);
    return error;
}

}  // namespace testing_support
