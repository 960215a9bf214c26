#include "data/shown_text.h"

#include <cstdint>

namespace data {

std::string ShownSafely(std::string_view text) {
    static constexpr char Digits[] = "0123456789abcdef";
    std::string shown;
    shown.reserve(text.size());
    for (const char c : text) {
        const auto code = static_cast<std::uint8_t>(c);
        if (c == '\\') {
            shown += "\\\\";
        } else if (code >= 32 && code < 127) {
            shown += c;
        } else {
            shown += "\\x";
            shown += Digits[code >> 4];
            shown += Digits[code & 15];
        }
    }
    return shown;
}

}  // namespace data
