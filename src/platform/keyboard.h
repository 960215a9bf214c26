// The PC keyboard as the BIOS offers it: a type-ahead buffer of codes (an
// extended key is code 0 followed by its scan code), the Insert toggle that the
// keyboard flips itself on every Ins, and a mark on keys that came from a paste.
#pragma once

#include <cstdint>

#include "platform/mouse.h"

namespace platform {

// Scan codes of the extended keys in use (F1..F10 are 59..68).
constexpr std::uint8_t ScanShiftTab = 15;
constexpr std::uint8_t ScanF1 = 59;
constexpr std::uint8_t ScanF2 = 60;
constexpr std::uint8_t ScanF6 = 64;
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

// Never blocks.
bool KeyPressed();
// Waits (through IdleWait) until a code is there, then takes it.
std::uint8_t ReadKey();
// The next waiting code came from a bracketed paste (false when none is waiting).
bool NextKeyIsPasted();
bool InsertToggleOn();
// The event of the last mouse key (ScanMouse) ReadKey took.
MouseEvent TakenMouseEvent();

// The program has been busy (a beep, file work, a long redraw) for more than
// this since it last took a key or came back from waiting for one.
constexpr int BusyLimitMilliseconds = 50;
bool BusySinceLastKey();
// Puts the input that has already arrived into the key buffer, without
// waiting, for the caller to drop as typed ahead; a key of which only the
// first bytes have arrived is dropped by itself once it is complete.
void TakeArrivedInput();

}  // namespace platform
