#include "platform/terminal/terminfo.h"

#define NCURSES_NOMACROS
#include <curses.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace platform {

std::string TerminfoString(const char* capability) {
    const char* value = tigetstr(capability);
    if (value == nullptr || value == reinterpret_cast<const char*>(-1)) {
        return {};
    }
    std::string text;
    for (const char* p = value; *p != '\0'; ++p) {
        if (p[0] == '$' && p[1] == '<') {
            const char* close = std::strchr(p, '>');
            if (close != nullptr) {
                p = close;
                continue;
            }
        }
        text.push_back(*p);
    }
    return text;
}

void WriteToTerminal(std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t written = write(STDOUT_FILENO, bytes.data(), bytes.size());
        if (written < 0 && errno == EINTR) {
            continue;
        }
        if (written <= 0) {
            return;
        }
        bytes.remove_prefix(static_cast<std::size_t>(written));
    }
}

}  // namespace platform
