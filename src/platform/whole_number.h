// Whole numbers read from text: typed into fields and read from the lines
// of text files alike.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace platform {

// Whole-number conversion of a text: leading blanks, an optional sign, then
// decimal digits (below 2^31) or, when hexAllowed, "$" and at most eight
// hexadecimal digits; the number must use the whole rest of the text.
// Anything else is no number.
std::optional<std::int32_t> ParseWholeNumber(std::string_view text, bool hexAllowed = true);

}  // namespace platform
