// String helpers of the toolkit.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace console {

std::string PadRight(std::string_view text, std::size_t width);
std::string CapitalizeWords(std::string_view text);

// Whole-number conversion of a text: leading blanks, an optional sign, then
// decimal digits (below 2^31) or, when hexAllowed, "$" and at most eight
// hexadecimal digits; the number must use the whole rest of the text.
// Anything else is no number.
std::optional<std::int32_t> ParseWholeNumber(std::string_view text, bool hexAllowed = true);

// Decimal text of a number, shortest form.
std::string NumberText(std::int64_t value);
// Right-aligned in width columns; a wider number takes the room it needs.
std::string RightAligned(std::int64_t value, std::size_t width);

}  // namespace console
