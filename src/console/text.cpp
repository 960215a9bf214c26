/*
 * Pads, capitalizes and formats text for display; the widths are minimums, so nothing is cut.
 */
#include "console/text.h"

#include "platform/word_case.h"

namespace console {

std::string PadRight(std::string_view text, std::size_t width) {
    std::string padded(text);
    if (padded.size() < width) {
        padded.append(width - padded.size(), ' ');
    }
    return padded;
}

std::string CapitalizeWords(std::string_view text) {
    // Sized beforehand because InWordCase fills it in place.
    std::string result(text.size(), ' ');
    platform::InWordCase(text, result);
    return result;
}

std::string NumberText(std::int64_t value) { return std::to_string(value); }

std::string RightAligned(std::int64_t value, std::size_t width) {
    const std::string digits = NumberText(value);
    // The comparison also keeps the unsigned subtraction from wrapping: 42 in width 5 gets three
    // blanks, 123456 comes back whole.
    return digits.size() >= width ? digits : std::string(width - digits.size(), ' ') + digits;
}

}  // namespace console
