// A foreground and background colour of the PC's sixteen, and the attribute
// byte the two make together.
#pragma once

#include <cstdint>

namespace console {

struct ColorPair {
    std::uint8_t Fore = 7;
    std::uint8_t Back = 0;
};

constexpr std::uint8_t Attribute(ColorPair pair) {
    return static_cast<std::uint8_t>(pair.Fore + 16 * pair.Back);
}

}  // namespace console
