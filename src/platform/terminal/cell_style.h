// How a PC attribute byte is shown on a terminal: the 16 PC colours on a
// 16-colour terminal, bright as bold on an 8-colour one, and the monochrome
// adapter's looks (reverse, bold) on a terminal without colours.
#pragma once

#include <cstdint>

namespace platform {

enum class ColourDepth { Monochrome, EightColours, SixteenColours };

struct CellStyle {
    // Curses colour numbers; unused on a monochrome terminal.
    int Foreground = 0;
    int Background = 0;
    bool Bold = false;
    bool Blink = false;
    bool Reverse = false;
    bool operator==(const CellStyle&) const = default;
};

// PC colour 0..15 (black, blue, green, cyan, red, magenta, brown, light grey,
// then their bright forms) to the curses colour that shows it.
int CursesColour(int pcColour);

CellStyle StyleForAttribute(std::uint8_t attribute, ColourDepth depth);

}  // namespace platform
