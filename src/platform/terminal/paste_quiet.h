// When an unfinished bracketed paste is given up: a paste arrives in one
// burst, so a paste start whose end never came (a cut-off paste, a broken
// link) must not leave every later key taken as pasted text.
#pragma once

#include <chrono>

namespace platform {

using PasteClock = std::chrono::steady_clock;

// How long a paste may go without a byte before it counts as ended.
constexpr std::chrono::milliseconds PasteQuietLimit{1000};

// True when a paste that is open has gone quiet since its last byte and is
// to be ended; false when no paste is open.
bool PasteHasGoneQuiet(bool inPaste, PasteClock::time_point lastByte, PasteClock::time_point now);

}  // namespace platform
