// Key codes: characters, and the scan codes of extended keys (ExtendedKey set).
#pragma once

#include <cstdint>

namespace console {

constexpr std::uint8_t NoKey = 1;  // no key has arrived yet; never reaches a caller
constexpr std::uint8_t KeyBackspace = 8;
constexpr std::uint8_t KeyTab = 9;
constexpr std::uint8_t KeyEnter = 13;
constexpr std::uint8_t KeyShiftTab = 15;
constexpr std::uint8_t KeyEsc = 27;

constexpr std::uint8_t ScanF1 = 59;
constexpr std::uint8_t ScanF2 = 60;
constexpr std::uint8_t ScanF10 = 68;
constexpr std::uint8_t ScanHome = 71;
constexpr std::uint8_t ScanUp = 72;
constexpr std::uint8_t ScanPgUp = 73;
constexpr std::uint8_t ScanLeft = 75;
constexpr std::uint8_t ScanRight = 77;
constexpr std::uint8_t ScanEnd = 79;
constexpr std::uint8_t ScanDown = 80;
constexpr std::uint8_t ScanPgDn = 81;
constexpr std::uint8_t ScanIns = 82;
constexpr std::uint8_t ScanDel = 83;

// Letters a..z to upper case; every other code unchanged.
constexpr std::uint8_t UpCase(std::uint8_t code) {
    return code >= 'a' && code <= 'z' ? static_cast<std::uint8_t>(code - 32) : code;
}

}  // namespace console
