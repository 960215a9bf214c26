// Clicks and the wheel as the screens take them. The mouse comes through the
// key reader as an extended key of its own, KeyMouse, so that it follows
// every rule keys follow (dropped when typed ahead, waking the blanker); its
// event says what happened where.
#pragma once

#include <cstdint>

#include "platform/mouse.h"

namespace console {

constexpr std::uint8_t KeyMouse = platform::ScanMouse;
// The wheel moves a list or the help page by this many lines a notch.
constexpr int WheelLines = 3;

// A part of the screen, in 1-based columns and rows.
struct ScreenArea {
    int Column = 0;
    int Row = 0;
    int Width = 0;
    int Height = 0;
    bool Contains(int column, int row) const {
        return column >= Column && column < Column + Width && row >= Row && row < Row + Height;
    }
};

// The key just read (ExtendedKey as the reader left it) is the mouse.
bool IsMouseKey(std::uint8_t key);
// What the mouse did, for the last KeyMouse read.
platform::MouseEvent LastMouseEvent();
// That event is a left click inside area.
bool ClickedIn(const ScreenArea& area);

}  // namespace console
