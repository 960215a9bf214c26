// Vertical light-bar menus over texts the caller has drawn.
#pragma once

#include <cstdint>

#include "console/mouse.h"

namespace console {

// What the mouse does in a menu. By default a click on an entry chooses it,
// as Enter on it would; in a list a click moves the bar there, a double
// click is Enter, and the wheel is three Up or Down.
struct MenuMouse {
    bool ClickChooses = true;
    // The columns a click on an entry's row takes; 0 wide: the bar's own.
    int ClickColumn = 0;
    int ClickWidth = 0;
    // A box that waits for Enter: a click anywhere in it, off the entries,
    // is Enter on the entry the bar is on.
    ScreenArea EnterArea;
};

// Reads one key: Up, Down, Home and End move Selection (wrapping), Esc sets it
// to 0. A mouse event comes back as the key it stands for (Enter, Up, Down)
// with Selection moved, or as KeyMouse when it stands for none.
void LightBarMenu(std::uint8_t& selection, std::uint8_t& key, int column, int row, int width, int count,
                  const MenuMouse& mouse = {});
// Until Enter (the chosen item) or Esc (0).
std::uint8_t MenuUntilChoice(std::uint8_t& selection, int column, int row, int width, int count,
                             const MenuMouse& mouse = {});

}  // namespace console
