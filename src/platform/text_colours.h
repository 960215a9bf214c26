// The colours of ordinary text that the program writes to the terminal once
// its full-screen display has gone (the closing screen): for each PC
// attribute byte, what sets the terminal's colours to show it.
#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace platform {

struct TextColours {
    // Empty for every attribute when the terminal shows no colours.
    std::array<std::string, 256> ForAttribute;
    // Gives the terminal back its own colours.
    std::string Reset;
};

}  // namespace platform
