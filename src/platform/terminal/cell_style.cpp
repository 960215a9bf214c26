#include "platform/terminal/cell_style.h"

#include <array>

namespace platform {

namespace {

// Curses orders the colours by their RGB bits (red = 1, blue = 4); the PC by
// its IRGB bits with blue lowest.
constexpr std::array<int, 8> CursesOfPcColour = {0, 4, 2, 6, 1, 5, 3, 7};

constexpr std::uint8_t BrightBit = 0x08;
constexpr std::uint8_t BlinkBit = 0x80;
constexpr int LightGrey = 7;

}  // namespace

int CursesColour(int pcColour) {
    const int base = CursesOfPcColour[pcColour & 7];
    return (pcColour & BrightBit) != 0 ? base + 8 : base;
}

CellStyle StyleForAttribute(std::uint8_t attribute, ColourDepth depth) {
    const int foreground = attribute & 0x0F;
    const int background = (attribute >> 4) & 0x07;
    CellStyle style;
    style.Blink = (attribute & BlinkBit) != 0;
    switch (depth) {
        case ColourDepth::SixteenColours:
            style.Foreground = CursesColour(foreground);
            style.Background = CursesColour(background);
            break;
        case ColourDepth::EightColours:
            style.Foreground = CursesColour(foreground & 7);
            style.Background = CursesColour(background);
            style.Bold = (foreground & BrightBit) != 0;
            break;
        case ColourDepth::Monochrome:
            // As a monochrome adapter shows colour attributes: only a light
            // grey background is reverse video; any other background is dark,
            // so that a coloured box stays apart from the bar drawn on it.
            style.Reverse = background == LightGrey;
            style.Bold = (foreground & BrightBit) != 0;
            break;
    }
    return style;
}

}  // namespace platform
