// The F1 help viewer and its scroll bar.
#pragma once

#include <cstdint>
#include <string>

namespace console {

void ShowHelp(const std::string& topic);
void DrawScrollBar(int column, int row, int length, std::int32_t position, std::int32_t total);

}  // namespace console
