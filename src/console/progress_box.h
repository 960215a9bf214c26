// The progress box with its percentage and 69-cell bar.
#pragma once

#include <cstdint>
#include <string_view>

namespace console {

void ProgressOpen(int row, std::string_view title);
void ProgressStep(int row, std::int32_t done, std::int32_t total);
void ProgressClose(int row);

}  // namespace console
