#include "platform/terminal/terminfo.h"

#define NCURSES_NOMACROS
#include <curses.h>
#include <term.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <string_view>

#include "platform/keyboard.h"

namespace platform {

std::string TerminfoString(const char* capability) {
    const char* value = tigetstr(capability);
    // tigetstr gives null for a capability the entry lacks and -1 for a name that is no string
    // capability.
    if (value == nullptr || value == reinterpret_cast<const char*>(-1)) {
        return {};
    }
    std::string text;
    for (const char* p = value; *p != '\0'; ++p) {
        if (p[0] == '$' && p[1] == '<') {
            const char* close = std::strchr(p, '>');
            if (close != nullptr) {
                // Stops on the '>' so that the loop's own step passes it: "A$<5>B" becomes "AB". A
                // "$<" that is never closed stays as text.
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
    // With an error pointer given, setupterm returns its failure instead of printing a message and
    // exiting.
    if (setupterm(nullptr, STDOUT_FILENO, &error) != OK) {
        // 1 is a hardcopy terminal, which curses itself refuses.
        return error == 1 ? TerminalDescription::Usable : TerminalDescription::NotFound;
    }
    // Must come before del_curterm, since the lookups read the current terminal.
    const bool able = !TerminfoString("cup").empty() && !TerminfoString("clear").empty();
    del_curterm(cur_term);
    return able ? TerminalDescription::Usable : TerminalDescription::CannotAddressTheScreen;
}

namespace {

// The terminal's entry is named family or family-variant (st-256color).
bool TerminalIs(std::string_view family) {
    const char* terminal = termname();
    const std::string_view name = terminal != nullptr ? terminal : "";
    return name == family || (name.starts_with(family) && name.substr(family.size()).starts_with('-'));
}

// st sends its Ins and Del as the sequences its entry names only in
// keypad-transmit mode (ESC [ 4 h and ESC [ P otherwise). Elsewhere that mode
// changes nothing of the editing keys, only the numeric keypad, which then
// sends ESC O p .. y whatever NumLock says (PuTTY), so it is left alone.
bool EditingKeysNeedKeypadMode() { return TerminalIs("st") || TerminalIs("stterm"); }

}  // namespace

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
    return sequences;
}

std::string KeypadTransmitOn() { return EditingKeysNeedKeypadMode() ? TerminfoString("smkx") : std::string(); }

std::string KeypadTransmitOff() { return EditingKeysNeedKeypadMode() ? TerminfoString("rmkx") : std::string(); }

std::string CursorShapeSequence(int shape) {
    std::string capability = TerminfoString("Ss");
    // rxvt-unicode takes it from 9.22 on; its entry has never said so.
    if (capability.empty() && TerminalIs("rxvt-unicode")) {
        capability = "\033[%p1%d q";
    }
    if (capability.empty()) {
        return {};
    }
    const char* sequence = tiparm(capability.c_str(), shape);
    return sequence != nullptr ? sequence : std::string();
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
        // A write may take only part: after 4 of 10 bytes, the next round sends the other 6.
        bytes.remove_prefix(static_cast<std::size_t>(written));
    }
}

}  // namespace platform
