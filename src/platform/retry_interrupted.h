// Linux calls that a signal can interrupt (EINTR) before they have done
// anything; the file services make them again, as a DOS call could not be
// interrupted that way. For the platform's own sources only.
#pragma once

#include <cerrno>

namespace platform {

// Makes the call until it ends other than by an interruption; returns what the
// last one returned, with errno as that one left it.
template <typename Call>
auto RetryInterrupted(Call call) {
    auto result = call();
    while (result < 0 && errno == EINTR) result = call();
    return result;
}

}  // namespace platform
