// The double-line framed box with its drop shadow, and box titles.
#pragma once

#include <cstdint>
#include <string_view>

namespace console {

void DrawFrame(int left, int top, int right, int bottom, std::uint8_t fore, std::uint8_t back);
// "[" title "]" at (column, row): brackets in NormalColors, the title in TitleColors.
void DrawFrameTitle(int column, int row, std::string_view title);

}  // namespace console
