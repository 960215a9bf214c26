// The PC keyboard as the BIOS offers it: a type-ahead buffer of codes (an
// extended key is code 0 followed by its scan code), the Insert toggle that the
// keyboard flips itself on every Ins, and a mark on keys that came from a paste.
#pragma once

#include <cstdint>

namespace platform {

// Never blocks.
bool KeyPressed();
// Waits (through IdleWait) until a code is there, then takes it.
std::uint8_t ReadKey();
// The next waiting code came from a bracketed paste (false when none is waiting).
bool NextKeyIsPasted();
bool InsertToggleOn();

}  // namespace platform
