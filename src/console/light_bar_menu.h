// Vertical light-bar menus over texts the caller has drawn.
#pragma once

#include <cstdint>

namespace console {

// Reads one key: Up, Down, Home and End move Selection (wrapping), Esc sets it to 0.
void LightBarMenu(std::uint8_t& selection, std::uint8_t& key, int column, int row, int width, int count);
// Until Enter (the chosen item) or Esc (0).
std::uint8_t MenuUntilChoice(std::uint8_t& selection, int column, int row, int width, int count);

}  // namespace console
