#include "platform/terminal/terminfo.h"

#define NCURSES_NOMACROS
#include <curses.h>
#include <term.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <string_view>
#include <utility>

#include "platform/keyboard.h"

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

int TerminfoNumber(const char* capability) {
    const int value = tigetnum(capability);
    return value >= 0 ? value : -1;
}

TerminalDescription CheckTerminalDescription() {
    int error = 0;
    if (setupterm(nullptr, STDOUT_FILENO, &error) != OK) {
        // 1 is a hardcopy terminal, which curses itself refuses.
        return error == 1 ? TerminalDescription::Usable : TerminalDescription::NotFound;
    }
    const bool able = !TerminfoString("cup").empty() && !TerminfoString("clear").empty();
    del_curterm(cur_term);
    return able ? TerminalDescription::Usable : TerminalDescription::CannotAddressTheScreen;
}

KeySequences TerminfoKeySequences() {
    struct Named {
        const char* capability;
        std::uint8_t scanCode;
    };
    static constexpr Named Keys[] = {
        {"kich1", ScanIns},  {"kdch1", ScanDel},       {"khome", ScanHome},  {"kend", ScanEnd},
        {"kpp", ScanPgUp},   {"knp", ScanPgDn},        {"kcbt", ScanShiftTab}, {"kcuu1", ScanUp},
        {"kcud1", ScanDown}, {"kcub1", ScanLeft},      {"kcuf1", ScanRight},
    };
    KeySequences sequences;
    const auto add = [&sequences](const char* capability, std::uint8_t scanCode) {
        std::string bytes = TerminfoString(capability);
        if (bytes.size() >= 2 && bytes.front() == '\033') {
            sequences.push_back(KeySequence{std::move(bytes), DecodedKey{true, scanCode, false, std::nullopt}});
        }
    };
    for (const Named& key : Keys) {
        add(key.capability, key.scanCode);
    }
    for (int number = 1; number <= 10; ++number) {
        add(("kf" + std::to_string(number)).c_str(), static_cast<std::uint8_t>(ScanF1 + number - 1));
    }
    // st's keypad, in the keypad-transmit mode its other keys need, sends its
    // cursor keys (NumLock off) as ESC O x, r, t and v, which elsewhere are
    // the digits 8, 2, 4 and 6; its entry does not name them.
    const char* terminal = termname();
    const std::string_view name = terminal != nullptr ? terminal : "";
    if (name == "st" || name.starts_with("st-")) {
        for (const auto& [bytes, scanCode] : {std::pair{"\033Ox", ScanUp}, std::pair{"\033Or", ScanDown},
                                              std::pair{"\033Ot", ScanLeft}, std::pair{"\033Ov", ScanRight}}) {
            sequences.push_back(KeySequence{bytes, DecodedKey{true, scanCode, false, std::nullopt}});
        }
    }
    return sequences;
}

std::string KeypadTransmitOn() {
    constexpr std::string_view ApplicationKeypadOnly = "\033=";
    std::string on = TerminfoString("smkx");
    return on == ApplicationKeypadOnly ? std::string() : on;
}

MouseReporting MouseReportingSequences() {
    const char* toggle = tigetstr("XM");
    if (toggle != nullptr && toggle != reinterpret_cast<const char*>(-1)) {
        const char* on = tiparm(toggle, 1);
        std::string onBytes = on != nullptr ? on : "";
        const char* off = tiparm(toggle, 0);
        std::string offBytes = off != nullptr ? off : "";
        if (!onBytes.empty() && !offBytes.empty()) return MouseReporting{std::move(onBytes), std::move(offBytes)};
    }
    if (TerminfoString("kmous").empty()) return {};
    return MouseReporting{"\033[?1000h\033[?1006h", "\033[?1006l\033[?1000l"};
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
