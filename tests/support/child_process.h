// Runs a piece of a test in a child process, so that it may change what the
// process is (its user, its limits) without touching the test program. The
// body's result (a DOS error number) comes back as the child's exit status.
#pragma once

#include <grp.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>

namespace testing_support {

constexpr uid_t Nobody = 65534;
constexpr int PrivilegeDropFailed = 250;

inline int RunInChild(const std::function<int()>& body) {
    const pid_t child = ::fork();
    if (child == 0) ::_exit(body());
    int status = 0;
    if (child < 0 || ::waitpid(child, &status, 0) != child || !WIFEXITED(status)) return -1;
    return WEXITSTATUS(status);
}

// Root is refused nothing by file modes; user 65534 is.
inline bool CanBecomeNobody() { return ::geteuid() == 0; }

inline int RunAsNobody(const std::function<int()>& body) {
    return RunInChild([&body] {
        if (::setgroups(0, nullptr) != 0 || ::setresgid(Nobody, Nobody, Nobody) != 0 ||
            ::setresuid(Nobody, Nobody, Nobody) != 0) {
            return PrivilegeDropFailed;
        }
        return body();
    });
}

}  // namespace testing_support
