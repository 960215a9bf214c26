// The mouse as the program sees it: a left-button press or a turn of the
// wheel at a cell of the 80 x 25 screen. It travels in the keyboard buffer as
// an extended key of its own (ScanMouse), so it is taken, and dropped as
// typed ahead, exactly as keys are.
#pragma once

#include <cstdint>

namespace platform {

enum class MouseAction { LeftPress, WheelUp, WheelDown };

struct MouseEvent {
    MouseAction Action = MouseAction::LeftPress;
    int Column = 1;  // 1-based, as the cursor
    int Row = 1;
    // A second left press on the same cell soon after the first.
    bool DoubleClick = false;
    bool operator==(const MouseEvent&) const = default;
};

// The scan code the mouse travels under: no PC key has it, and as a code it
// is no letter or key any screen compares with.
constexpr std::uint8_t ScanMouse = 254;

// Two presses on one cell at most this far apart are a double click.
constexpr int DoubleClickMilliseconds = 400;

}  // namespace platform
