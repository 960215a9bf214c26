/*
 * Turns text into a signed 32-bit number, or gives no value when any part of it does not fit the
 * form. Leading spaces and one sign may come first; then the rest must be digits to the very end,
 * so a trailing space fails.
 */
#include "platform/whole_number.h"

#include <limits>

namespace platform {

namespace {

int HexDigit(char character) {
    if (character >= '0' && character <= '9') return character - '0';
    if (character >= 'a' && character <= 'f') return character - 'a' + 10;
    if (character >= 'A' && character <= 'F') return character - 'A' + 10;
    return -1;
}

}  // namespace

std::optional<std::int32_t> ParseWholeNumber(std::string_view text, bool hexAllowed) {
    std::size_t at = 0;
    while (at < text.size() && text[at] == ' ') {
        ++at;
    }
    bool negative = false;
    if (at < text.size() && (text[at] == '+' || text[at] == '-')) {
        negative = text[at] == '-';
        ++at;
    }
    if (hexAllowed && at < text.size() && text[at] == '$') {
        ++at;
        const std::size_t digits = text.size() - at;
        // Eight digits fill 32 bits exactly, so the loop below cannot overflow. Leading zeros
        // count towards the eight.
        if (digits == 0 || digits > 8) {
            return std::nullopt;
        }
        std::uint32_t value = 0;
        for (; at < text.size(); ++at) {
            const int digit = HexDigit(text[at]);
            if (digit < 0) {
                return std::nullopt;
            }
            value = value * 16 + static_cast<std::uint32_t>(digit);
        }
        // A hexadecimal number gives its 32 bits as they are.
        if (negative) {
            // Unsigned subtraction wraps, so -$1 becomes FFFFFFFFh, which is returned as -1, just
            // as $FFFFFFFF is.
            value = 0u - value;
        }
        return static_cast<std::int32_t>(value);
    }
    if (at == text.size()) {
        return std::nullopt;
    }
    std::int64_t value = 0;
    for (; at < text.size(); ++at) {
        const char character = text[at];
        if (character < '0' || character > '9') {
            return std::nullopt;
        }
        value = value * 10 + (character - '0');
        // Tested after every digit, so value stays far below the 64-bit limit however long the
        // text is.
        if (value > std::numeric_limits<std::int32_t>::max()) {
            return std::nullopt;
        }
    }
    return static_cast<std::int32_t>(negative ? -value : value);
}

}  // namespace platform
