// String helpers of the toolkit.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace console {

std::string PadRight(std::string_view text, std::size_t width);
std::string CapitalizeWords(std::string_view text);

// Decimal text of a number, shortest form.
std::string NumberText(std::int64_t value);
// Right-aligned in width columns; a wider number takes the room it needs.
std::string RightAligned(std::int64_t value, std::size_t width);

}  // namespace console
