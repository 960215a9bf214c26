// Mouse reports as terminals send them: the SGR form ESC [ < b ; x ; y M
// (press) or m (release), and the older X10 form ESC [ M b x y, whose three
// bytes are each 32 more than the number, which some terminals send
// whatever was asked. A report is always taken whole, so that none of it
// ever acts as Esc and letters; what the program has no use for (releases,
// the middle and right buttons, a sideways wheel) is dropped.
#pragma once

#include <cstddef>
#include <optional>
#include <string_view>

#include "platform/mouse.h"

namespace platform {

struct MouseReport {
    // Bytes the report takes; 0 while more of it is still to come.
    std::size_t Length = 0;
    std::optional<MouseEvent> Event;
};

// The report at the front of bytes; nothing when they do not begin one. Once
// the escape delay has expired, an unfinished report is dropped whole.
std::optional<MouseReport> DecodeMouseReport(std::string_view bytes, bool escapeDelayExpired);

}  // namespace platform
