// Key codes: characters, and the scan codes of extended keys (ExtendedKey set).
#pragma once

#include <cstdint>

#include "platform/keyboard.h"

namespace console {

constexpr std::uint8_t NoKey = 1;  // no key has arrived yet; never reaches a caller
constexpr std::uint8_t KeyBackspace = 8;
constexpr std::uint8_t KeyTab = 9;
constexpr std::uint8_t KeyEnter = 13;
// Shift+Tab's scan code, compared as it arrives, with or without ExtendedKey.
constexpr std::uint8_t KeyShiftTab = platform::ScanShiftTab;
constexpr std::uint8_t KeyEsc = 27;
// Extended, from the key reader: what a waiting screen follows has changed.
constexpr std::uint8_t KeyWatchedChange = 253;

using platform::ScanDel;
using platform::ScanDown;
using platform::ScanEnd;
using platform::ScanF1;
using platform::ScanF10;
using platform::ScanF2;
using platform::ScanHome;
using platform::ScanIns;
using platform::ScanLeft;
using platform::ScanPgDn;
using platform::ScanPgUp;
using platform::ScanRight;
using platform::ScanUp;

// Letters a..z to upper case; every other code unchanged.
constexpr std::uint8_t UpCase(std::uint8_t code) {
    return code >= 'a' && code <= 'z' ? static_cast<std::uint8_t>(code - 32) : code;
}

}  // namespace console
